#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace crvd::render
{
namespace
{
std::string quoted (std::string_view text) { return "'" + std::string (text) + "'"; }

struct Parser
{
    explicit Parser (const std::vector<std::string_view>& args) : arguments (args) {}

    const std::vector<std::string_view>& arguments;
    std::size_t next = 0;
    CommandLine result;
    std::vector<std::string_view> positional;
    bool blockSizeGiven = false, bitDepthGiven = false;

    void fail (std::string message)
    {
        if (result.error.empty())
            result.error = std::move (message);
    }

    std::optional<std::string_view> valueFor (std::string_view option)
    {
        if (next >= arguments.size())
        {
            fail (std::string (option) + " needs a value");
            return std::nullopt;
        }
        return arguments[next++];
    }

    bool once (bool& given, std::string_view option)
    {
        if (given)
        {
            fail (std::string (option) + " is given more than once");
            return false;
        }
        given = true;
        return true;
    }

    void parseSet()
    {
        const auto value = valueFor ("--set");
        if (! value)
            return;
        const auto equals = value->find ('=');
        if (equals == std::string_view::npos || equals == 0)
        {
            fail ("--set expects ID=VALUE, got " + quoted (*value));
            return;
        }
        result.options.settings.push_back ({ std::string (value->substr (0, equals)),
                                             std::string (value->substr (equals + 1)) });
    }

    void parseBlockSize()
    {
        const auto value = valueFor ("--block-size");
        if (! value || ! once (blockSizeGiven, "--block-size"))
            return;
        const auto n = parseInteger (*value);
        if (! n || *n < kMinBlockSize || *n > kMaxBlockSize)
        {
            fail ("--block-size must be a whole number from " + std::to_string (kMinBlockSize) + " to "
                  + std::to_string (kMaxBlockSize) + ", got " + quoted (*value));
            return;
        }
        result.options.blockSize = static_cast<int> (*n);
    }

    void parseBitDepth()
    {
        const auto value = valueFor ("--bit-depth");
        if (! value || ! once (bitDepthGiven, "--bit-depth"))
            return;
        const auto n = parseInteger (*value);
        if (! n || (*n != 16 && *n != 24 && *n != 32))
        {
            fail ("--bit-depth must be 16, 24 or 32, got " + quoted (*value));
            return;
        }
        result.options.bitDepth = static_cast<int> (*n);
    }

    void parseFile (std::string_view option, std::optional<std::string>& target)
    {
        const auto value = valueFor (option);
        if (! value)
            return;
        if (target)
        {
            fail (std::string (option) + " is given more than once");
            return;
        }
        if (value->empty())
        {
            fail (std::string (option) + " needs a file name");
            return;
        }
        target = std::string (*value);
    }

    void parseOption (std::string_view argument)
    {
        if (argument == "--set")
            parseSet();
        else if (argument == "--block-size")
            parseBlockSize();
        else if (argument == "--state-in")
            parseFile (argument, result.options.stateIn);
        else if (argument == "--state-out")
            parseFile (argument, result.options.stateOut);
        else if (argument == "--bit-depth")
            parseBitDepth();
        else if (argument == "--quiet" || argument == "-q")
            result.options.quiet = true;
        else if (argument == "--list")
            result.request = Request::list;
        else
            fail ("unknown option " + quoted (argument));
    }

    CommandLine run()
    {
        for (const auto argument : arguments)
            if (argument == "--help" || argument == "-h")
                return { Request::help, {}, {} };

        bool optionsEnded = false;
        while (next < arguments.size())
        {
            const auto argument = arguments[next++];
            if (! optionsEnded && argument == "--")
                optionsEnded = true;
            else if (! optionsEnded && argument.size() > 1 && argument[0] == '-')
                parseOption (argument);
            else
                positional.push_back (argument);
        }

        if (result.request == Request::list)
            return result;

        if (positional.empty())
            fail ("missing INPUT and OUTPUT files");
        else if (positional.size() == 1)
            fail ("missing OUTPUT file");
        else if (positional.size() > 2)
            fail ("unexpected argument " + quoted (positional[2]));
        else if (positional[0].empty() || positional[1].empty())
            fail ("INPUT and OUTPUT must not be empty");
        else
        {
            result.options.input = std::string (positional[0]);
            result.options.output = std::string (positional[1]);
        }
        return result;
    }
};
} // namespace

CommandLine parseCommandLine (const std::vector<std::string_view>& arguments)
{
    return Parser (arguments).run();
}

std::optional<long long> parseInteger (std::string_view text)
{
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [last, status] = std::from_chars (text.data(), end, value);
    if (text.empty() || status != std::errc() || last != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber (std::string_view text)
{
    // from_chars takes no leading '+', but people write one.
    if (! text.empty() && text.front() == '+')
    {
        text.remove_prefix (1);
        if (! text.empty() && text.front() == '-')
            return std::nullopt;
    }

    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [last, status] = std::from_chars (text.data(), end, value, std::chars_format::general);
    if (status != std::errc() || last != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}
} // namespace crvd::render
