#pragma once

#include "support/ChildProcess.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace daw
{
// jalv's console front end (Debian's jalv 1.6.6) running Corvid on a JACK server, driven as a
// user types at its prompt: commands go to its standard input, its answers collect in its log.
class JalvConsole
{
public:
    // Starts `jalv <arguments> urn:quarrylane:corvid` with this environment; `problem` says why
    // when it cannot.
    static std::unique_ptr<JalvConsole> start (const std::vector<std::string>& arguments,
                                               const std::vector<std::string>& environment, const std::string& logFile,
                                               std::string& problem);
    ~JalvConsole();

    bool send (const std::string& command);

    // The control values jalv prints for "controls", by port symbol, once it has printed all
    // `expectedCount` (or what it printed within the time limit).
    std::map<std::string, float> controls (std::size_t expectedCount);

    // Waits until jalv has printed `text` since the last command; false after the time limit.
    bool waitForOutput (const std::string& text);

    std::string logText() const { return process->logText(); }
    std::string describeExit() const { return process->describeExit(); }

    JalvConsole (const JalvConsole&) = delete;
    JalvConsole& operator= (const JalvConsole&) = delete;

private:
    JalvConsole() = default;

    std::unique_ptr<testsupport::ChildProcess> process;
    int commandPipe = -1;
    std::size_t outputSeen = 0; // how much of the log came before the last command
};
} // namespace daw
