#include "ToolMain.h"

#include "NumberText.h"

#include <cmath>
#include <limits>

namespace crvd::tools
{
juce::StringArray argumentsOf (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return args;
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
    if (! number || ! std::isfinite (static_cast<float> (*number)))
        return false;
    value = static_cast<float> (*number);
    return true;
}

bool readNumber (const juce::String& text, int& value)
{
    const auto number = parseInteger (text.toStdString());
    if (! number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int> (*number);
    return true;
}
} // namespace crvd::tools
