/*
 * Measures what a plug-in instance takes from the heap by walking one processor through
 * construction, preparation and two editor openings, with a fresh HeapMeter around each step. A
 * figure is read while its meter is alive and what the step made still exists, so the held bytes
 * include it.
 */
#include "InstanceMemory.h"

#include "BenchmarkSignal.h"
#include "HeapMeter.h"

#include "source/processor/CorvidAudioProcessor.h"

#include <memory>

namespace bench
{
std::vector<MemoryFigure> measureInstanceMemory()
{
    std::vector<MemoryFigure> figures;
    auto record = [&figures] (std::string what, const HeapMeter& meter)
    {
        figures.push_back ({ std::move (what), meter.allocatedBytes(), meter.heldBytes() });
    };

    std::unique_ptr<crvd::CorvidAudioProcessor> processor;
    {
        HeapMeter meter;
        processor = std::make_unique<crvd::CorvidAudioProcessor>();
        record ("constructing a processor (sizeof " + std::to_string (sizeof (crvd::CorvidAudioProcessor)) + ")",
                meter);
    }
    {
        HeapMeter meter;
        processor->setRateAndBufferSizeDetails (kSampleRate, kDefaultBlockSize);
        processor->prepareToPlay (kSampleRate, kDefaultBlockSize);
        record ("prepareToPlay (48 kHz, 512)", meter);
    }
    for (const char* what : { "opening the editor, first in the process", "opening the editor again" })
    {
        // Declared outside the meter's scope, so that the editor is destroyed after its figure is
        // taken and before the next pass, where createEditorIfNeeded then has to build a new one.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        {
            HeapMeter meter;
            editor.reset (processor->createEditorIfNeeded());
            record (what, meter);
        }
    }
    return figures;
}
} // namespace bench
