#include "ToolMain.h"

namespace crvd::tools
{
juce::StringArray argumentsOf (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return args;
}
} // namespace crvd::tools
