/*
 * Serves one canned answer over POSIX sockets from a background thread, waiting in short polls so
 * that a stop request or the expiry is noticed. The constructor binds, listens and starts the
 * thread, which accepts a connection, records its request line under the mutex, wakes waiters and
 * then replies. Test threads read those records through accessors that take the same mutex.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport
{
namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kPollMs = 20;
// Checked before each read, so the text can pass it by almost one buffer: 16383 bytes plus 2048
// gives 18431.
constexpr std::size_t kMaxRequestBytes = 16384;
// Limits reading the whole request header, not each single read.
constexpr std::chrono::seconds kRequestReadTimeout { 3 };

// Binds a TCP socket to 127.0.0.1 on an ephemeral port; returns the socket and its port.
std::pair<int, int> bindLoopback()
{
    // Close-on-exec keeps a child process started by a test from inheriting the socket and holding
    // its port.
    const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return { -1, 0 };

    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    ::inet_pton (AF_INET, "127.0.0.1", &address.sin_addr);

    socklen_t length = sizeof (address);
    if (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        ::close (fd);
        return { -1, 0 };
    }
    return { fd, ntohs (address.sin_port) };
}

// Codes without a case, such as 403, get a placeholder phrase; clients go by the number.
const char* reasonPhrase (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Also true when the peer has closed or the socket has an error; the recv that follows then tells
// the caller.
bool waitReadable (int fd)
{
    pollfd entry { fd, POLLIN, 0 };
    return ::poll (&entry, 1, kPollMs) > 0;
}

void keepRequestsOffProxies()
{
    // A proxy configured on the machine must not see loopback requests.
    ::setenv ("no_proxy", "127.0.0.1", 1);
    ::setenv ("NO_PROXY", "127.0.0.1", 1);
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer (HttpAnswer answerToGive)
    : answer (std::move (answerToGive)),
      expiry (Clock::now() + kLifetime)
{
    keepRequestsOffProxies();

    const auto [fd, boundPort] = bindLoopback();
    if (fd < 0 || ::listen (fd, 16) != 0)
    {
        if (fd >= 0)
            ::close (fd);
        // The port stays 0, so isListening() reports the failure, and no thread is started.
        return;
    }
    // Both are set before the thread starts, since serve() reads the listener without the mutex.
    listener = fd;
    port = boundPort;
    thread = std::thread ([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: the thread must have ended before the listener is closed, or it could
    // poll a descriptor number already reused elsewhere.
    stopRequested = true;
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
        ::close (listener);
}

std::string LoopbackHttpServer::baseAddress() const { return "http://127.0.0.1:" + std::to_string (port); }

int LoopbackHttpServer::requestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return static_cast<int> (lines.size());
}

std::vector<std::string> LoopbackHttpServer::requestLines() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return lines;
}

Clock::time_point LoopbackHttpServer::firstRequestTime() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return firstRequest;
}

bool LoopbackHttpServer::waitForRequests (int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard (lock);
    // The condition is tested before waiting, so requests that arrived earlier count too.
    return requestArrived.wait_for (guard, timeout, [&] { return static_cast<int> (lines.size()) >= count; });
}

bool LoopbackHttpServer::stopRequestedOrExpired() const { return stopRequested || Clock::now() >= expiry; }

void LoopbackHttpServer::pauseFor (std::chrono::milliseconds duration) const
{
    // Sleeps in 20 ms steps, so a 50 ms delay takes three steps and ends at about 60 ms, while a
    // zero delay returns at once.
    const auto until = Clock::now() + duration;
    while (! stopRequestedOrExpired() && Clock::now() < until)
        std::this_thread::sleep_for (std::chrono::milliseconds (kPollMs));
}

void LoopbackHttpServer::serve()
{
    while (! stopRequestedOrExpired())
    {
        if (! waitReadable (listener))
            continue;
        const int connection = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        handleConnection (connection);
        ::close (connection);
    }
}

void LoopbackHttpServer::handleConnection (int connection)
{
    std::string request;
    const auto readDeadline = Clock::now() + kRequestReadTimeout;
    // Searches all the text so far, because the blank line ending the header may be split between
    // two reads.
    while (request.find ("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes)
    {
        // Returning here leaves an incomplete request unrecorded.
        if (stopRequestedOrExpired() || Clock::now() >= readDeadline)
            return;
        if (! waitReadable (connection))
            continue;
        char buffer[2048];
        const auto received = ::recv (connection, buffer, sizeof (buffer), 0);
        if (received <= 0)
            return;
        request.append (buffer, static_cast<std::size_t> (received));
    }

    {
        const std::lock_guard<std::mutex> guard (lock);
        if (lines.empty())
            firstRequest = Clock::now();
        // Recorded before the reply is sent, so a client that has its answer already finds its
        // request counted.
        lines.push_back (request.substr (0, request.find ("\r\n")));
    }
    requestArrived.notify_all();

    if (answer.silent)
    {
        // Hold the connection without a word until the client gives up or the server stops.
        while (! stopRequestedOrExpired())
        {
            if (! waitReadable (connection))
                continue;
            char buffer[256];
            // Zero means that the client closed the connection; further bytes from it are
            // discarded.
            if (::recv (connection, buffer, sizeof (buffer), 0) <= 0)
                return;
        }
        return;
    }

    pauseFor (answer.delay);

    std::string response = "HTTP/1.1 " + std::to_string (answer.status) + " " + reasonPhrase (answer.status) + "\r\n"
                           + "Content-Length: " + std::to_string (answer.body.size()) + "\r\n" + "Connection: close\r\n"
                           + answer.extraHeaders + "\r\n" + answer.body;

    std::size_t sent = 0;
    while (sent < response.size() && ! stopRequestedOrExpired())
    {
        pollfd entry { connection, POLLOUT, 0 };
        if (::poll (&entry, 1, kPollMs) <= 0)
            continue;
        // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return;
        // otherwise SIGPIPE could end the test process.
        const auto written = ::send (connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return;
        // One send may take only part of the response, so the next continues from this offset.
        sent += static_cast<std::size_t> (written);
    }
    ::shutdown (connection, SHUT_WR);
}

RefusingAddress::RefusingAddress()
{
    // Without a listen call the kernel refuses connections to this port while the descriptor stays
    // open.
    const auto [bound, port] = bindLoopback();
    fd = bound;
    address = "http://127.0.0.1:" + std::to_string (port);
}

RefusingAddress::~RefusingAddress()
{
    if (fd >= 0)
        ::close (fd);
}
} // namespace testsupport
