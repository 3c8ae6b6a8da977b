#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport
{
// How the server answers every request.
struct HttpAnswer
{
    HttpAnswer() = default;
    HttpAnswer (int statusCode, std::string bodyText, std::string headerLines = {})
        : status (statusCode),
          body (std::move (bodyText)),
          extraHeaders (std::move (headerLines))
    {}

    int status = 200;
    std::string body;
    std::string extraHeaders;              // complete header lines, each ending in "\r\n"
    std::chrono::milliseconds delay { 0 }; // before the answer is sent
    bool silent = false;                   // read the request, then send nothing and keep the connection open
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one connection at a time. It
// stops when destroyed, and by itself after kLifetime, so no test can leave it running.
class LoopbackHttpServer
{
public:
    static constexpr std::chrono::seconds kLifetime { 60 };

    explicit LoopbackHttpServer (HttpAnswer answer);
    ~LoopbackHttpServer();

    bool isListening() const { return port != 0; }
    std::string baseAddress() const; // "http://127.0.0.1:<port>"

    int requestCount() const;
    std::vector<std::string> requestLines() const; // "GET /path HTTP/1.1"
    std::chrono::steady_clock::time_point firstRequestTime() const;

    // Waits until `count` requests have arrived or the timeout has passed; true when they arrived.
    bool waitForRequests (int count, std::chrono::milliseconds timeout) const;

    LoopbackHttpServer (const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator= (const LoopbackHttpServer&) = delete;

private:
    void serve();
    void handleConnection (int connection);
    bool stopRequestedOrExpired() const;
    void pauseFor (std::chrono::milliseconds duration) const;

    const HttpAnswer answer;
    const std::chrono::steady_clock::time_point expiry;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopRequested { false };

    mutable std::mutex lock;
    mutable std::condition_variable requestArrived;
    std::vector<std::string> lines;
    std::chrono::steady_clock::time_point firstRequest {};

    std::thread thread;
};

// An address on which nothing listens, for as long as this lives: a loopback port bound but never
// listened on, so that a connection is refused. Held rather than released, so that another test
// process running at the same time cannot be given the port for a server of its own.
class RefusingAddress
{
public:
    RefusingAddress();
    ~RefusingAddress();

    const std::string& baseAddress() const { return address; }

    RefusingAddress (const RefusingAddress&) = delete;
    RefusingAddress& operator= (const RefusingAddress&) = delete;

private:
    int fd = -1;
    std::string address;
};
} // namespace testsupport
