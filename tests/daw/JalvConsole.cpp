/*
 * Runs jalv as a child process with a pipe for its standard input and a log file for its output,
 * and finds its answers by polling that log. Each command first marks the log's current length,
 * and the readers look only past that mark, so an earlier answer is not taken for a new one.
 * Closing the pipe is what ends the session.
 */
#include "JalvConsole.h"

#include <csignal>
#include <fcntl.h>
#include <regex>
#include <thread>
#include <unistd.h>

namespace daw
{
namespace
{
constexpr const char* kJalv = "/usr/bin/jalv";
constexpr auto kAnswerTime = std::chrono::seconds (20);

// "cutoff = 500.000000" lines, the prompt "> " before the first of a listing.
std::map<std::string, float> controlLines (const std::string& text)
{
    // The newline is matched before a name and not after a value, so neighbouring lines both
    // match: "> cutoff = 500.000000\nnoise = 1" gives cutoff 500 and noise 1.
    static const std::regex line (R"re((?:^|\n)(?:> )?([A-Za-z_]\w*) = (-?[0-9.]+(?:e[-+]?[0-9]+)?))re");
    std::map<std::string, float> values;
    for (auto it = std::sregex_iterator (text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof ((*it)[2]);
    return values;
}
} // namespace

std::unique_ptr<JalvConsole> JalvConsole::start (const std::vector<std::string>& arguments,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& logFile, std::string& problem)
{
    if (::access (kJalv, X_OK) != 0)
    {
        problem = std::string (kJalv) + " is missing: install jalv with tools/daw/install-deps.sh";
        return nullptr;
    }
    // A jalv that has ended must not end the test with SIGPIPE when it is sent a command.
    ::signal (SIGPIPE, SIG_IGN);
    int fds[2] = { -1, -1 };
    // Close-on-exec keeps the write end out of jalv, which would otherwise hold its own input open
    // and never see it end.
    if (::pipe2 (fds, O_CLOEXEC) != 0)
    {
        problem = "cannot make a pipe";
        return nullptr;
    }

    std::unique_ptr<JalvConsole> console (new JalvConsole());
    testsupport::ChildProcess::Options options;
    // Line-buffered, so that its answers reach the log as it prints them.
    options.arguments = { "/usr/bin/stdbuf", "-oL", kJalv };
    options.arguments.insert (options.arguments.end(), arguments.begin(), arguments.end());
    options.arguments.push_back ("urn:quarrylane:corvid");
    options.environment = environment;
    options.logFile = logFile;
    options.standardInput = fds[0];
    console->process = std::make_unique<testsupport::ChildProcess> (options);
    ::close (fds[0]);
    // From here the destructor closes the write end, also when the start has failed and returns
    // below.
    console->commandPipe = fds[1];
    if (! console->process->started())
    {
        problem = "cannot start " + std::string (kJalv);
        return nullptr;
    }
    return console;
}

JalvConsole::~JalvConsole()
{
    // End of input ends jalv's prompt, and jalv with it.
    if (commandPipe >= 0)
        ::close (commandPipe);
    if (process != nullptr && ! process->waitForExit (std::chrono::seconds (5)))
        process->stop();
}

bool JalvConsole::send (const std::string& command)
{
    // Marked before the write: jalv may answer at once, and a later mark could skip the start of
    // its answer.
    outputSeen = process->logText().size();
    const auto line = command + "\n";
    return ::write (commandPipe, line.data(), line.size()) == static_cast<ssize_t> (line.size());
}

bool JalvConsole::waitForOutput (const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    while (std::chrono::steady_clock::now() < deadline && process->isRunning())
    {
        if (process->logText().find (text, outputSeen) != std::string::npos)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    // One last look, for text that came during the final sleep or just before jalv ended.
    return process->logText().find (text, outputSeen) != std::string::npos;
}

std::map<std::string, float> JalvConsole::controls (std::size_t expectedCount)
{
    std::map<std::string, float> values;
    if (! send ("controls"))
        return values;
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    while (std::chrono::steady_clock::now() < deadline && process->isRunning())
    {
        // Parsed again from the mark each round, so a listing caught half printed is completed by
        // a later one.
        values = controlLines (process->logText().substr (outputSeen));
        if (values.size() >= expectedCount)
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return values;
}
} // namespace daw
