/*
 * Sorts a command line into option values and one positional argument, and turns option text into
 * numbers. The readNumber overloads assign to the caller's variable only after every check has
 * passed.
 */
#include "ToolMain.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace crvd::tools
{
// With argc 0 the start is argv itself, so the range is empty rather than reversed.
std::vector<std::string> argumentsOf (int argc, char** argv) { return { argv + std::min (argc, 1), argv + argc }; }

bool readArguments (const std::vector<std::string>& args, const std::vector<Option>& options, std::string& positional)
{
    positional = {};
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const auto option = std::find_if (options.begin(), options.end(),
                                          [&] (const Option& o) { return a == o.name; });
        if (option != options.end())
        {
            // The next argument is taken as the value even if it begins with "--". Options read
            // before a failure keep their effect.
            if (i + 1 == args.size() || ! option->read (juce::String::fromUTF8 (args[++i].c_str())))
                return false;
        }
        else if (a.rfind ("--", 0) == 0 || ! positional.empty() || a.empty())
            return false;
        else
            positional = a;
    }
    return true;
}

bool readNumber (const juce::String& text, double& value)
{
    const auto number = parseNumber (text.toStdString());
    if (! number)
        return false;
    value = *number;
    return true;
}

bool readNumber (const juce::String& text, float& value)
{
    const auto number = parseNumber (text.toStdString());
    // "1e39" is a finite double but becomes infinite as a float, so it is refused.
    if (! number || ! std::isfinite (static_cast<float> (*number)))
        return false;
    value = static_cast<float> (*number);
    return true;
}

bool readNumber (const juce::String& text, int& value)
{
    const auto number = parseInteger (text.toStdString());
    // Checked before the cast, which would change a value such as 3000000000 where int has 32
    // bits.
    if (! number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int> (*number);
    return true;
}
} // namespace crvd::tools
