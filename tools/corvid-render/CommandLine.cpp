/*
 * Turns the argument list into a CommandLine in one left-to-right pass, after a first look for the
 * help and version requests. Each option is found in a table whose member-function pointer checks
 * and stores its value; other arguments are collected and become input and output only at the end.
 * A mistake does not stop the pass: the first message stays in the result's error, which the
 * caller has to test before using the options. The cursor and the result live in the parser, so
 * one parser serves one command line.
 */
#include "CommandLine.h"

#include "tools/common/NumberText.h"

namespace crvd::render
{
namespace
{
std::string quoted (std::string_view text) { return "'" + std::string (text) + "'"; }

struct Parser
{
    explicit Parser (const std::vector<std::string_view>& args) : arguments (args) {}

    // Refers to the caller's vector, which must outlive the parser; parseCommandLine() keeps to
    // this by using a temporary within one expression.
    const std::vector<std::string_view>& arguments;
    // Index of the next unread argument. parseOption() also moves it when it takes a separate
    // value, so run() does not see that value again as a file name.
    std::size_t next = 0;
    CommandLine result;
    std::vector<std::string_view> positional;
    // These two options have defaults, so their stored values cannot show whether they were given;
    // the optional ones (preset, state files) can.
    bool blockSizeGiven = false, bitDepthGiven = false;

    void fail (std::string message)
    {
        // Later messages are dropped because they often follow from the first mistake: for
        // `--bogus` alone the user reads "unknown option", not "missing INPUT and OUTPUT files".
        if (result.error.empty())
            result.error = std::move (message);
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

    void parseSet (std::string_view value)
    {
        // Splits at the first '=', so the value may hold more of them: `a=b=c` gives the ID `a`
        // and the value `b=c`. An empty ID is refused here, while an empty value is passed on.
        const auto equals = value.find ('=');
        if (equals == std::string_view::npos || equals == 0)
        {
            fail ("--set expects ID=VALUE, got " + quoted (value));
            return;
        }
        // Kept in the order given, with repeated IDs, so that a later value can override an
        // earlier one when they are applied.
        result.options.settings.push_back (
            { std::string (value.substr (0, equals)), std::string (value.substr (equals + 1)) });
    }

    void parseBlockSize (std::string_view value)
    {
        if (! once (blockSizeGiven, "--block-size"))
            return;
        const auto n = tools::parseInteger (value);
        // The range is checked on the parsed number before it is narrowed to int, so 65537 is
        // refused rather than converted.
        if (! n || *n < kMinBlockSize || *n > kMaxBlockSize)
        {
            fail ("--block-size must be a whole number from " + std::to_string (kMinBlockSize) + " to "
                  + std::to_string (kMaxBlockSize) + ", got " + quoted (value));
            return;
        }
        result.options.blockSize = static_cast<int> (*n);
    }

    void parseBitDepth (std::string_view value)
    {
        if (! once (bitDepthGiven, "--bit-depth"))
            return;
        const auto n = tools::parseInteger (value);
        if (! n || (*n != 16 && *n != 24 && *n != 32))
        {
            fail ("--bit-depth must be 16, 24 or 32, got " + quoted (value));
            return;
        }
        result.options.bitDepth = static_cast<int> (*n);
    }

    // The optional itself records that the option was given, so no separate flag is needed. An
    // empty value, as from `--state-in=`, is refused and leaves it unset.
    void parseFile (std::string_view option, std::string_view value, std::optional<std::string>& target)
    {
        if (target)
        {
            fail (std::string (option) + " is given more than once");
            return;
        }
        if (value.empty())
        {
            fail (std::string (option) + " needs a file name");
            return;
        }
        target = std::string (value);
    }

    void parseStateIn (std::string_view value) { parseFile ("--state-in", value, result.options.stateIn); }
    void parseStateOut (std::string_view value) { parseFile ("--state-out", value, result.options.stateOut); }

    void parsePreset (std::string_view value)
    {
        if (result.options.preset)
            fail ("--preset is given more than once");
        else if (value.empty())
            fail ("--preset needs a preset's name (corvid-render --list-presets shows them)");
        else
            result.options.preset = std::string (value);
    }
    // The handlers of options without a value still take one, which they ignore, to fit the
    // signature of Option::handle.
    void setQuiet (std::string_view) { result.options.quiet = true; }
    void requestList (std::string_view) { result.request = Request::list; }
    void requestPresetList (std::string_view) { result.request = Request::listPresets; }
    void requestHelp (std::string_view) { result.request = Request::help; }
    void requestVersion (std::string_view) { result.request = Request::version; }

    struct Option
    {
        std::string_view name;
        std::string_view shortName; // empty when there is none
        bool takesValue;
        void (Parser::*handle) (std::string_view value);
    };

    // Every option, once: how each is spelled and whether it takes a value are decided here
    // for all of them, so `--name=value` and `--name value` cannot drift apart.
    static constexpr Option kOptions[] = {
        { "--set", {}, true, &Parser::parseSet },
        { "--block-size", {}, true, &Parser::parseBlockSize },
        { "--state-in", {}, true, &Parser::parseStateIn },
        { "--state-out", {}, true, &Parser::parseStateOut },
        { "--preset", {}, true, &Parser::parsePreset },
        { "--bit-depth", {}, true, &Parser::parseBitDepth },
        { "--quiet", "-q", false, &Parser::setQuiet },
        { "--list", {}, false, &Parser::requestList },
        { "--list-presets", {}, false, &Parser::requestPresetList },
        // Answered before parsing (see run()); listed so that a value given to them is refused.
        { "--help", "-h", false, &Parser::requestHelp },
        { "--version", {}, false, &Parser::requestVersion },
    };

    // Matches whole names only, so neither an abbreviation such as `--block` nor joined short
    // options are found. The pointer leads into the static table and stays valid.
    static const Option* findOption (std::string_view name)
    {
        for (const auto& option : kOptions)
            if (name == option.name || (! option.shortName.empty() && name == option.shortName))
                return &option;
        return nullptr;
    }

    // A long option's value is either joined to it with '=' or the next argument.
    void parseOption (std::string_view argument)
    {
        const bool isLong = argument.substr (0, 2) == "--";
        // Only long options are split at '='; `-q=1` is looked up as a whole and reported as
        // unknown. With npos, the substr below takes the entire argument.
        const auto equals = isLong ? argument.find ('=') : std::string_view::npos;
        const auto name = argument.substr (0, equals);
        const auto* option = findOption (name);
        if (option == nullptr)
        {
            fail ("unknown option " + quoted (argument));
            return;
        }

        if (! option->takesValue)
        {
            if (equals != std::string_view::npos)
                fail (std::string (name) + " takes no value, got " + quoted (argument));
            else
                (this->*option->handle) ({});
            return;
        }

        // A joined value is used even when empty: `--set=` passes an empty string instead of
        // taking the next argument. For `--set=cutoff=1000` the first '=' ends the name and
        // `cutoff=1000` goes to the handler.
        if (equals != std::string_view::npos)
            (this->*option->handle) (argument.substr (equals + 1));
        else if (next < arguments.size())
            (this->*option->handle) (arguments[next++]);
        else
            fail (std::string (name) + " needs a value");
    }

    CommandLine run()
    {
        // Asking for help, then for the version, beats any mistake elsewhere on the line.
        for (const auto argument : arguments)
            if (argument == "--help" || argument == "-h")
                return { Request::help, {}, {} };
        for (const auto argument : arguments)
            if (argument == "--version")
                return { Request::version, {}, {} };

        bool optionsEnded = false;
        while (next < arguments.size())
        {
            // A lone `-` and an empty argument fail the size test and count as positional; that
            // test also guards the access to argument[0]. Once `--` has been seen, everything
            // after it is positional, a second `--` included.
            const auto argument = arguments[next++];
            if (! optionsEnded && argument == "--")
                optionsEnded = true;
            else if (! optionsEnded && argument.size() > 1 && argument[0] == '-')
                parseOption (argument);
            else
                positional.push_back (argument);
        }

        // The lists need no files, so the checks below are skipped; an error already recorded
        // during the pass stays in the result.
        if (result.request == Request::list || result.request == Request::listPresets)
            return result;
        if (result.options.preset && result.options.stateIn)
            fail ("--preset and --state-in each set the whole state; give one of them");

        // The count is checked before the elements are read. An empty string still counts as an
        // argument, so `"" out.wav` gets past the first two tests and is refused for its empty
        // name.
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

CommandLine parseCommandLine (const std::vector<std::string_view>& arguments) { return Parser (arguments).run(); }

} // namespace crvd::render
