/*
 * Turns the program's arguments into one request and builds the texts that answer it. Reading the
 * arguments prints nothing and ends nothing: the caller acts on the returned action, and on the
 * refusal line when there is one. The help text takes its exit statuses from the same constants
 * the program returns, so the two agree.
 */
#include "CommandLine.h"

namespace qlk::standalone
{
namespace
{
// An argument as one line can show it: its control characters (a newline would start another) as '?'.
juce::String quotedOnOneLine (const juce::String& argument)
{
    juce::String shown;
    for (const auto c : argument)
        shown += c < 0x20 || c == 0x7f ? juce::juce_wchar ('?') : c;
    return "\"" + shown + "\"";
}
} // namespace

CommandLineRequest readCommandLine (const juce::StringArray& arguments, const juce::String& command)
{
    // The whole list is searched before any argument is refused, so "x --version" prints the
    // version and "--version --help" the help. Case matters: "--HELP" is refused.
    if (arguments.contains ("--help") || arguments.contains ("-h"))
        return { CommandLineRequest::Action::printHelp, {} };
    if (arguments.contains ("--version"))
        return { CommandLineRequest::Action::printVersion, {} };
    // No arguments gives the default action, run; this must come before arguments[0] is used.
    if (arguments.isEmpty())
        return {};

    const auto& first = arguments[0];
    // A lone "-" is too short to be an option, so it is an unexpected argument, while "-x" is an
    // unknown option. Just the first argument is named, however many follow.
    const auto what = first.length() > 1 && first.startsWithChar ('-') ? "unknown option " : "unexpected argument ";
    return { CommandLineRequest::Action::refuse, what + quotedOnOneLine (first) + " (see " + command + " --help)" };
}

// The platform branches must match what the program does there: the signals, XDG_CONFIG_HOME and
// DISPLAY are described for Linux and BSD alone.
juce::String helpText (const ApplicationIdentity& identity, const juce::String& settingsPath)
{
    juce::String text;
    text << "Usage: " << identity.command << " [--help | --version]\n\n"
         << identity.name << " " << identity.version << ": " << identity.summary << "\n\n"
         << "Options:\n"
         << "  -h, --help   Print this help and exit.\n"
         << "  --version    Print the program's name and version and exit.\n"
         << "It takes no other arguments.\n\n"
         << "The plug-in's state, the audio device setup and the window's position and size are kept in\n"
         << "  " << settingsPath << "\n"
#if JUCE_LINUX || JUCE_BSD
         << "(under $XDG_CONFIG_HOME instead of ~/.config when that is an absolute path) and saved when\n"
         << "the program quits: when its window is closed, on Ctrl+Q, and on SIGTERM, SIGINT (Ctrl-C) or\n"
         << "SIGHUP (its terminal closing).\n\n"
#else
         << "and saved when the program quits: when its window is closed or on Ctrl+Q.\n\n"
#endif
         << "Exit status:\n"
         << "  " << kExitQuit << "  the program quit, or printed this help or its version\n"
#if JUCE_LINUX || JUCE_BSD
         << "  " << kExitNoDisplay << "  there is no display to open the window on: DISPLAY is not set, or names one\n"
         << "     that cannot be opened\n"
#else
         << "  " << kExitNoDisplay << "  there is no display to open the window on\n"
#endif
         << "  " << kExitUsage << "  an unknown option, or an argument it does not take\n";
    return text;
}

juce::String versionText (const ApplicationIdentity& identity)
{
    return identity.command + " " + identity.version + "\n";
}
} // namespace qlk::standalone
