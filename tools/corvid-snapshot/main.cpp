// Renders the plug-in's real editor, over a real processor, into a PNG file.
#include "source/processor/CorvidAudioProcessor.h"
#include "source/update/UpdateSettings.h"
#include "source/update/UpdateStatus.h"
#include "tools/common/Interruption.h"
#include "tools/common/OutputFile.h"
#include "tools/common/PngFile.h"
#include "tools/common/ToolMain.h"
#include "tools/offline-host/OfflineHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Built as a std::string so that the shared output rules can be inserted between the two literals.
const std::string kUsage =
    std::string (
        R"(Usage: corvid-snapshot [--width N] [--meter-peak DB] [--envelope-lamp on|off] [--set ID=VALUE]... OUTPUT.png

Renders the Corvid editor, as a host would show it, into OUTPUT.png. No display is needed.
  --width N          editor width in pixels (460 to 920, default 920; the height follows the panel's aspect)
  --meter-peak DB    output peak shown by the meter, in dB (default: silence)
  --envelope-lamp on|off
                     on: the envelope lamp (TRIG) lit, as while an envelope runs (default: off)
  --set ID=VALUE     a parameter in its own units, e.g. --set cutoff=1200 --set bypass=1
  --update-notice V  show the update notice offering version V (nothing is fetched)
  --help             this text

OUTPUT.png is written under a hidden temporary name beside it and renamed when the picture is
complete, so a failed or interrupted run leaves no truncated file and an existing one untouched.
)") + crvd::tools::kOutputRulesHelp
    + R"(
Exit status: 0 written; 1 OUTPUT.png could not be written; 2 bad arguments or an unknown
parameter; ended by a signal, the shell reports it as usual (130 for Ctrl-C) and nothing was
replaced.
)";

struct Options
{
    int width = 920;
    // Matches the floor that render passes to decibelsToGain, where it becomes a gain of 0, which
    // is silence.
    float meterPeakDb = -100.0f;
    bool envelopeLampLit = false;
    juce::String noticeVersion;
    std::vector<std::pair<juce::String, float>> settings;
    std::string output; // bytes, as given
};

// Turns the arguments into Options, or nullopt when one is malformed, the output is missing or the
// width is out of range. Parameter IDs are not checked here, because that takes a processor;
// render does it.
std::optional<Options> parse (const std::vector<std::string>& args)
{
    using crvd::tools::readNumber;
    Options options;
    const auto setting = [&options] (const juce::String& s)
    {
        float value = 0.0f;
        // Splits at the first '=', so "cutoff=1200" gives the ID "cutoff" and the value 1200. Text
        // without '=' or with an unreadable number is rejected.
        if (! s.containsChar ('=') || ! readNumber (s.fromFirstOccurrenceOf ("=", false, false), value))
            return false;
        // The vector keeps the order given, and render applies it in that order, so the later of
        // two settings for one ID is applied last.
        options.settings.emplace_back (s.upToFirstOccurrenceOf ("=", false, false), value);
        return true;
    };
    const bool read = crvd::tools::readArguments (args,
                                                  { { "--width",
                                                      [&] (const juce::String& v)
                                                      {
                                                          return readNumber (v, options.width);
                                                      } },
                                                    { "--update-notice",
                                                      [&] (const juce::String& v)
                                                      {
                                                          options.noticeVersion = v;
                                                          return true;
                                                      } },
                                                    { "--meter-peak",
                                                      [&] (const juce::String& v)
                                                      {
                                                          return readNumber (v, options.meterPeakDb);
                                                      } },
                                                    { "--envelope-lamp",
                                                      [&] (const juce::String& v)
                                                      {
                                                          // Any word but "on" stores false, so it is the
                                                          // return value that tells "off" from a mistake.
                                                          options.envelopeLampLit = v == "on";
                                                          return v == "on" || v == "off";
                                                      } },
                                                    { "--set", setting } },
                                                  options.output);
    if (! read || options.output.empty() || options.width < 460 || options.width > 920)
        return std::nullopt;
    return options;
}

// Prepares the shared update state, the processor and then the editor, lets the message loop run
// so the editor can take up the values, and finally draws and writes the picture. Returns the
// process's exit status.
int render (const Options& options)
{
    crvd::tools::watchForInterruption();
    // A picture needs no network: the notice, when asked for, is published here as a check would.
    crvd::replaceFeedBaseAddressForNewWorkers ({});
    // Static because updateInfo keeps only a pointer to it, which must stay valid after this
    // function returns. It is initialised once, from the options of the first call.
    static const crvd::UpdateInfo offered { options.noticeVersion.toStdString(), "https://example.invalid/download" };
    if (options.noticeVersion.isNotEmpty())
    {
        // The information is stored before the state. With release ordering, a reader that
        // acquires the available state also finds the information it refers to.
        crvd::updateInfo.store (&offered, std::memory_order_release);
        crvd::updateState.store (crvd::kUpdateStateAvailable, std::memory_order_release);
    }

    // Created after the update globals are set, so neither the processor nor its editor starts
    // with the old values.
    crvd::CorvidAudioProcessor processor;
    for (const auto& [id, value] : options.settings)
    {
        // An unknown ID ends the run before an editor exists or the output is touched.
        if (! crvd::offline::setParameter (processor, id, value))
        {
            std::cerr << "corvid-snapshot: unknown parameter '" << id << "'\n";
            return 2;
        }
    }
    // Converts dB to linear gain: 0 dB gives 1, -20 dB gives 0.1, and -100 dB or less gives 0. It
    // is stored before the message loop runs, so the editor's timer can pick it up.
    processor.outputPeak.store (juce::Decibels::decibelsToGain (options.meterPeakDb, -100.0f));

    // The caller owns the returned editor. Being declared after the processor, it is also
    // destroyed before it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    // The panel is 24 units taller with the notice. At a width of 800 the height comes to 366
    // without it and 387 with it.
    const double designHeight = options.noticeVersion.isNotEmpty() ? 445.0 : 421.0;
    editor->setSize (options.width, juce::roundToInt (options.width * designHeight / 920.0));
    // Let the editor's meter timer run once.
    auto& messages = *juce::MessageManager::getInstance();
    // Timers fire only while messages are dispatched, and nothing else runs the loop in this tool.
    messages.runDispatchLoopUntil (100);
    if (options.envelopeLampLit)
    {
        // As the audio thread publishes a running envelope; the picture is taken as soon as a tick
        // has taken it and lit the lamp, before a tick could find nothing and put it out.
        processor.envelopeRan.store (true);
        // The flag turning false shows that a tick has consumed it. The loop gives up after 500
        // slices of 10 ms, about 5 seconds, and the picture is then taken regardless.
        for (int slice = 0; slice < 500 && processor.envelopeRan.load(); ++slice)
            messages.runDispatchLoopUntil (10);
    }

    // A scale of 1 makes one image pixel per editor unit, so --width is also the width of the PNG.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The processor must drop its reference to the active editor before the editor is destroyed.
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    if (const auto failure = crvd::tools::writePngFile (image, options.output))
    {
        std::cerr << "corvid-snapshot: " << failure->message << "\n";
        // After an interruption the process ends by that signal, so the shell sees it; other write
        // failures return 1.
        if (const int signal = crvd::tools::interruptingSignal(); signal != 0)
            crvd::tools::endWithSignal (signal);
        return 1;
    }
    std::cout << "Wrote " << options.output << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
} // namespace

// An empty result from parse stands for bad arguments, and render receives only options that
// passed its checks.
int main (int argc, char** argv) { return crvd::tools::runTool (argc, argv, kUsage.c_str(), parse, render); }
