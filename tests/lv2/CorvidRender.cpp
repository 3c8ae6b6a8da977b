#include "CorvidRender.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lv2test
{
namespace
{
constexpr auto kTimeLimit = std::chrono::seconds (60);

std::string shortestText (float value)
{
    char text[32];
    const auto end = std::to_chars (text, text + sizeof (text), value).ptr;
    return std::string (text, end);
}

std::string contentsOf (const std::string& path)
{
    std::ifstream file (path);
    return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
}
} // namespace

std::string renderWithCorvidRender (const std::string& input, const std::string& output,
                                    const std::vector<Setting>& settings, int blockSize)
{
    std::vector<std::string> arguments { CORVID_RENDER_EXECUTABLE, "--quiet", "--block-size", std::to_string (blockSize) };
    for (const auto& s : settings)
    {
        arguments.push_back ("--set");
        arguments.push_back (std::string (s.id) + "=" + shortestText (s.value));
    }
    arguments.push_back ("--");
    arguments.push_back (input);
    arguments.push_back (output);

    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    // What it prints goes to a file beside the output, so a chatty run cannot block on a pipe.
    const std::string log = output + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return "cannot start " + arguments[0];

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            return "corvid-render did not finish within a minute";
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return "corvid-render failed (status " + std::to_string (status) + "): " + contentsOf (log);
    return {};
}
} // namespace lv2test
