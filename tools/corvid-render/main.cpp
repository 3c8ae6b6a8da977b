/*
 * Command-line entry point that parses the arguments, answers the informational requests and
 * otherwise runs one render job. Help, version and usage errors are settled before the JUCE
 * framework starts; the parameter list and rendering need it running. Results go to stdout,
 * failures to stderr.
 */
#include "CommandLine.h"
#include "ExitCodes.h"
#include "HelpText.h"
#include "PresetChoice.h"
#include "ParameterCatalogue.h"
#include "Renderer.h"

#include "source/processor/CorvidAudioProcessor.h"
#include "source/update/UpdateSettings.h"
#include "tools/common/Interruption.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace
{
// Returns the code it was given, so a caller can report and exit in one statement.
int fail (int exitCode, const std::string& message, bool suggestHelp = false)
{
    std::fprintf (stderr, "corvid-render: %s%s\n", message.c_str(), suggestHelp ? " (see corvid-render --help)" : "");
    return exitCode;
}

// Copies the options field by field, so a new option takes effect only once it is added here too.
crvd::render::RenderJob jobFrom (const crvd::render::RenderOptions& options)
{
    crvd::render::RenderJob job;
    job.input = options.input;
    job.outputName = options.output;
    job.stateIn = options.stateIn;
    job.preset = options.preset;
    job.stateOut = options.stateOut;
    job.settings = options.settings;
    job.blockSize = options.blockSize;
    job.bitDepth = options.bitDepth;
    job.quiet = options.quiet;
    return job;
}
} // namespace

int main (int argc, char** argv)
{
    using namespace crvd::render;

    const std::vector<std::string_view> arguments (argv + 1, argv + argc);
    const auto commandLine = parseCommandLine (arguments);

    if (commandLine.request == Request::help)
    {
        std::fputs (helpText().c_str(), stdout);
        return kExitSuccess;
    }
    if (commandLine.request == Request::version)
    {
        std::fputs (versionText().c_str(), stdout);
        return kExitSuccess;
    }
    if (! commandLine.error.empty())
        return fail (kExitUsage, commandLine.error, true);

    // The parameter tree expects the framework and a message manager, as in a host.
    juce::ScopedJuceInitialiser_GUI framework;

    // The processor's update check only feeds the editor's notice; a batch tool has no editor
    // and stays offline.
    crvd::replaceFeedBaseAddressForNewWorkers ({});

    if (commandLine.request == Request::listPresets)
    {
        std::fputs (formatPresetList().c_str(), stdout);
        return kExitSuccess;
    }
    if (commandLine.request == Request::list)
    {
        // The list is read from a live processor, so it shows the parameters that processor really
        // has.
        crvd::CorvidAudioProcessor processor;
        std::fputs (formatParameterList (describeParameters (processor)).c_str(), stdout);
        return kExitSuccess;
    }

    // Set up before rendering starts, so that an interruption during the job can be seen
    // afterwards.
    crvd::tools::watchForInterruption();
    if (const auto failure = render (jobFrom (commandLine.options)))
    {
        // The message is printed first because ending by signal replaces the normal return. The
        // failure's own exit code is used only when no signal arrived.
        fail (failure->exitCode, failure->message, failure->exitCode == kExitUsage);
        if (const int signal = crvd::tools::interruptingSignal(); signal != 0)
            crvd::tools::endWithSignal (signal);
        return failure->exitCode;
    }
    return kExitSuccess;
}
