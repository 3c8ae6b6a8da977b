#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace crvd::tools
{
// The program's arguments after its name, as bytes: a file name need not be UTF-8.
std::vector<std::string> argumentsOf (int argc, char** argv);

// One "--name value" option: read takes the value, false when it is unusable.
struct Option
{
    const char* name;
    std::function<bool (const juce::String& value)> read;
};

// Reads the arguments as options of the table and one positional argument (a file name, kept as
// the bytes given; empty when none was given); false for an unknown option, an option without its
// value, a value it refuses or a second positional argument.
bool readArguments (const std::vector<std::string>& args, const std::vector<Option>& options, std::string& positional);

// Reads an option's value (NumberText's rules) into `value`; false, leaving it as it was, when
// the text is not a whole finite number that the type holds.
bool readNumber (const juce::String& text, double& value);
bool readNumber (const juce::String& text, float& value);
bool readNumber (const juce::String& text, int& value);

// How a drawing tool starts: --help or -h prints the usage and ends with 0, arguments that
// parse (args) rejects (an empty optional) print it to the error stream and end with 2; otherwise
// run (options) gives the exit code, with JUCE initialised (no display is needed).
template <typename Parse, typename Run>
int runTool (int argc, char** argv, const char* usage, Parse&& parse, Run&& run)
{
    const auto args = argumentsOf (argc, argv);
    const auto given = [&args] (const char* flag)
    {
        return std::find (args.begin(), args.end(), flag) != args.end();
    };
    if (given ("--help") || given ("-h"))
    {
        std::cout << usage;
        return 0;
    }
    const auto options = parse (args);
    if (! options)
    {
        std::cerr << usage;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return run (*options);
}
} // namespace crvd::tools
