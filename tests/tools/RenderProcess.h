#pragma once

#include "support/ChildProcess.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace rendertest
{
struct ProcessResult
{
    int exitCode = -1; // 128 + n when ended by signal n
    std::string out;
    std::string err;
};

// One run of the corvid-render executable (or another tool's) with its standard output and error
// captured.
class RenderProcess
{
public:
    struct Options
    {
        Options (std::string folder = {}, bool onTerminal = false)
            : workingDirectory (std::move (folder)),
              stderrOnTerminal (onTerminal)
        {}

        std::string workingDirectory; // empty: the test's own
        bool stderrOnTerminal = false;
        std::string program; // empty: corvid-render
        // As the program starts (see testsupport::ChildProcess::Options).
        std::vector<testsupport::ChildProcess::Options::Limit> limits;
        std::vector<int> ignoredSignals;
        std::optional<std::pair<unsigned, unsigned>> user;
        int passAsFd3 = -1; // a descriptor the program finds as fd 3 (/dev/fd/3)
    };

    RenderProcess (const std::vector<std::string>& arguments, Options options);
    ~RenderProcess();

    pid_t pid() const;
    bool hasExited();

    // Waits (at most a minute, then kills the child) and returns what it printed.
    ProcessResult wait();

    RenderProcess (const RenderProcess&) = delete;
    RenderProcess& operator= (const RenderProcess&) = delete;

private:
    void drain();

    std::unique_ptr<testsupport::ChildProcess> child;
    int outPipe = -1, errPipe = -1;
    ProcessResult result;
};

ProcessResult runRender (const std::vector<std::string>& arguments, RenderProcess::Options options = {});
} // namespace rendertest
