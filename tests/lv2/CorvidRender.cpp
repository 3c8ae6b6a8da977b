/*
 * Builds the renderer's command line, runs it as a child process and turns a failed run into an
 * error text. The argument list is filled first, then the child starts with its output going to a
 * log, and its exit is awaited under a time limit. The checks follow that order: a status to judge
 * exists once the child has started and ended in time.
 */
#include "CorvidRender.h"

#include "support/ChildProcess.h"

#include <charconv>
#include <chrono>

namespace lv2test
{
namespace
{
constexpr auto kTimeLimit = std::chrono::seconds (60);

// std::to_chars without a precision gives the shortest text that reads back as the same float, so
// 0.1f becomes "0.1", with a point in whatever locale. It writes no terminator, hence the end
// pointer.
std::string shortestText (float value)
{
    char text[32];
    const auto end = std::to_chars (text, text + sizeof (text), value).ptr;
    return std::string (text, end);
}
} // namespace

std::string renderWithCorvidRender (const std::string& input, const std::string& output,
                                    const std::vector<Setting>& settings, int blockSize, const std::string& preset)
{
    std::vector<std::string> arguments { CORVID_RENDER_EXECUTABLE, "--quiet", "--block-size",
                                         std::to_string (blockSize) };
    if (! preset.empty())
    {
        arguments.push_back ("--preset");
        arguments.push_back (preset);
    }
    for (const auto& s : settings)
    {
        arguments.push_back ("--set");
        arguments.push_back (std::string (s.id) + "=" + shortestText (s.value));
    }
    // By convention this ends the options, so a path starting with a dash is still taken as a
    // path.
    arguments.push_back ("--");
    arguments.push_back (input);
    arguments.push_back (output);

    // What it prints goes to a file beside the output, so a chatty run cannot block on a pipe.
    testsupport::ChildProcess::Options options;
    options.arguments = arguments;
    options.logFile = output + ".log";
    options.truncateLog = true;
    testsupport::ChildProcess render (options);
    if (! render.started())
        return "cannot start " + arguments[0];

    const auto status = render.waitForExit (kTimeLimit);
    if (! status)
        return "corvid-render did not finish within a minute";
    if (! testsupport::exitedCleanly (*status))
        return "corvid-render failed (" + testsupport::describeWaitStatus (*status) + "): " + render.logText();
    return {};
}
} // namespace lv2test
