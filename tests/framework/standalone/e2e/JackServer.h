#pragma once

#include "support/ChildProcess.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace e2e
{
// A JACK server on the dummy driver (no sound card needed) under a name of its own, so tests
// running side by side never share one. Programs reach it through JACK_DEFAULT_SERVER.
class JackServer
{
public:
    static constexpr int kSampleRate = 48000;

    static std::unique_ptr<JackServer> start (const std::string& workFolder, std::string& failure);
    ~JackServer();

    const std::string& serverName() const { return name; }
    // The end of the server's log, for a failure's diagnostics.
    std::string logTail() const { return process->logTail(); }

private:
    JackServer() = default;

    std::unique_ptr<testsupport::ChildProcess> process;
    std::string name;
};

// The test's own JACK client: two outputs that play a signal and two inputs that record what comes
// back, sample-aligned with what was played.
class JackProbeClient
{
public:
    static constexpr const char* kClientName = "e2e-probe";

    static std::unique_ptr<JackProbeClient> open (const std::string& serverName, std::string& failure);
    ~JackProbeClient();

    JackProbeClient (const JackProbeClient&) = delete;
    JackProbeClient& operator= (const JackProbeClient&) = delete;

    static std::string outputPort (int channel); // "e2e-probe:out_<channel + 1>"
    static std::string inputPort (int channel);

    bool waitForPort (const std::string& fullName, std::chrono::milliseconds timeout);
    bool connect (const std::string& source, const std::string& destination);
    std::vector<std::string> connectionsOf (const std::string& fullName);

    // Plays `signal` on both outputs and returns what both inputs received meanwhile; empty
    // channels if the server did not run the client within `timeout`.
    std::array<std::vector<float>, 2> playAndRecord (const std::vector<float>& signal,
                                                     std::chrono::milliseconds timeout);

    double sampleRate() const;

private:
    JackProbeClient() = default;
    static int processCallback (unsigned int frames, void* self);
    void render (unsigned int frames);

    void* client = nullptr; // jack_client_t*
    std::array<void*, 2> outputs {};
    std::array<void*, 2> inputs {};

    std::atomic<const std::vector<float>*> playing { nullptr };
    std::array<std::vector<float>, 2> recording;
    std::atomic<bool> active { false };
    std::atomic<size_t> position { 0 };
};
} // namespace e2e
