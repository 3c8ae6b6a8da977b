// The real program started where it can open no window: it must say why and end, not run unseen.
#include "SessionSteps.h"
#include "StandaloneSession.h"

#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace e2e
{
namespace
{
// A loopback port nothing listens on while this lives: bound, never listening, so a connection to
// it is refused at once.
class RefusingPort
{
public:
    RefusingPort()
    {
        fd = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);
        if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), length) == 0
            && ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) == 0)
            portNumber = ntohs (address.sin_port);
    }
    ~RefusingPort()
    {
        if (fd >= 0)
            ::close (fd);
    }
    int port() const { return portNumber; }

private:
    int fd = -1;
    int portNumber = 0;
};

// A display number with no server's socket, well away from those the tests' own servers take.
int displayNumberWithoutServer()
{
    for (int number = 5000; number < 6000; ++number)
        if (::access (("/tmp/.X11-unix/X" + std::to_string (number)).c_str(), F_OK) != 0)
            return number;
    return 5999;
}

struct NoDisplayCase
{
    const char* name;
    // DISPLAY as the program gets it (none: not set), from the test's refusing port.
    std::optional<std::string> (*display) (const RefusingPort& port);
    const char* saying; // what its one line says
    friend void PrintTo (const NoDisplayCase& c, std::ostream* os) { *os << c.name; }
};

class NoDisplay : public testing::Test
{
protected:
    StandaloneSession session { currentTestName() };
    RefusingPort refusingPort;
};

using StandaloneWithoutDisplay = testsupport::ForEachCase<NoDisplay, NoDisplayCase>;

TEST_P (StandaloneWithoutDisplay, SaysWhyInOneLineAndEndsWithStatusOne)
{
    ASSERT_GT (refusingPort.port(), 6000) << "no loopback port to refuse connections";
    const auto display = GetParam().display (refusingPort);
    session.launch (display);

    const auto status = session.app().waitForExit (std::chrono::seconds (15));
    ASSERT_TRUE (status) << "the program still runs 15 s later, with DISPLAY " << display.value_or ("not set") << "\n"
                         << session.diagnostics();
    EXPECT_EQ (testsupport::describeWaitStatus (*status), "exited with code 1");

    const auto log = session.app().logText();
    EXPECT_EQ (std::count (log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ (log.rfind (kProgramName.toStdString() + ": ", 0), 0u) << log;
    EXPECT_NE (log.find (GetParam().saying), std::string::npos) << log;
    EXPECT_FALSE (session.settingsFile().getParentDirectory().exists())
        << "a run without a window touched its settings";
}

INSTANTIATE_TEST_SUITE_P (
    Displays, StandaloneWithoutDisplay,
    testing::Values (NoDisplayCase { "Unset", [] (const RefusingPort&) { return std::optional<std::string>(); },
                                     "DISPLAY is not set" },
                     NoDisplayCase { "Empty", [] (const RefusingPort&) { return std::optional<std::string> (""); },
                                     "DISPLAY is empty" },
                     NoDisplayCase { "NoServerOnTheLocalSocket",
                                     [] (const RefusingPort&) {
                                         return std::optional<std::string> (
                                             "unix:" + std::to_string (displayNumberWithoutServer()));
                                     },
                                     "cannot open display \"unix:" },
                     NoDisplayCase { "ConnectionRefused",
                                     [] (const RefusingPort& port) {
                                         return std::optional<std::string> ("127.0.0.1:"
                                                                            + std::to_string (port.port() - 6000));
                                     },
                                     "cannot open display \"127.0.0.1:" }),
    testsupport::CaseName());
} // namespace
} // namespace e2e
