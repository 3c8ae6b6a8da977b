#pragma once

#include "framework/standalone/ApplicationIdentity.h"

namespace qlk::standalone
{
inline constexpr int kExitQuit = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

// What the standalone program's arguments ask of it. It takes no arguments but --help (or -h) and
// --version, which answer on standard output without opening a window; a request for help wins
// over the version, and both over anything else on the line, as command-line tools commonly have it.
struct CommandLineRequest
{
    enum class Action
    {
        run,
        printHelp,
        printVersion,
        refuse,
    };
    Action action = Action::run;
    juce::String refusal; // for refuse: the line for standard error, without the program's name
};

CommandLineRequest readCommandLine (const juce::StringArray& arguments, const juce::String& command);

// --help's text: what the program is, its options, where its settings file lives (the path
// given) and its exit statuses. Ends in a newline.
juce::String helpText (const ApplicationIdentity& identity, const juce::String& settingsPath);
juce::String versionText (const ApplicationIdentity& identity);
} // namespace qlk::standalone
