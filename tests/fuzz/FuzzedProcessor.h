#pragma once

#include "source/processor/CorvidAudioProcessor.h"

#include <string>

namespace fuzztargets
{
// One processor for the whole fuzzing run (creating one per input would spend the run on noise
// tables and worker threads), with the framework initialised and no update check.
crvd::CorvidAudioProcessor& fuzzedProcessor();

// Destroys the processors (and their update workers' threads) while the framework is still whole:
// left to the exit handlers, a worker thread that is only starting may find the framework's
// thread bookkeeping already gone. A later fuzzedProcessor() makes new ones.
void releaseFuzzedProcessors();

// Restores a fresh processor's state block, so that each input starts from the same tree.
void resetToDefaults (crvd::CorvidAudioProcessor& processor);

// The processor's saved state block as bytes.
std::string savedState (crvd::CorvidAudioProcessor& processor);

// The processor's own restore, as hosts and the standalone settings call it: whether it took the block.
bool restoreState (crvd::CorvidAudioProcessor& processor, const void* data, std::size_t size);

// Every parameter holds a finite value inside its range, and the processor's state block restores
// the same values in a second processor.
void requireSoundParameters (crvd::CorvidAudioProcessor& processor);
} // namespace fuzztargets
