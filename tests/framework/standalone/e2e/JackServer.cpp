/*
 * Starts a jackd with the dummy driver under a name of its own, and gives tests a client that
 * plays a signal on two outputs while recording two inputs. A server must be up before a probe can
 * open on it, and the name passed between them is what ties them together. The test's thread and
 * JACK's process callback meet in playAndRecord and render, where `active` hands the signal and
 * the recording from one to the other. Failures to start or open come back as a null pointer with
 * a text in `failure`.
 */
#include "JackServer.h"

#include <jack/jack.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <unistd.h>

namespace e2e
{
namespace
{
// The system's server; a cross build names one of its own architecture (and that server's drivers).
#ifdef CORVID_JACKD_EXECUTABLE
constexpr const char* kJackdPath = CORVID_JACKD_EXECUTABLE;
#else
constexpr const char* kJackdPath = "/usr/bin/jackd";
#endif

// Returns null when no client can be opened. JackNoStartServer keeps libjack from launching a
// server itself, and JackServerName makes it read the extra last argument. JackUseExactName turns
// a name clash into a failure; a silently renamed client would not match the port names built from
// kClientName.
jack_client_t* openClient (const std::string& clientName, const std::string& serverName)
{
    jack_status_t status {};
    return jack_client_open (clientName.c_str(),
                             static_cast<jack_options_t> (JackNoStartServer | JackServerName | JackUseExactName),
                             &status, serverName.c_str());
}

// libjack prints every failed attempt while the server is still starting; the test says what matters.
void quietJack (const char*) {}
} // namespace

// Returns once a client has really been able to connect, not merely once the process exists, so
// callers can open clients straight away.
std::unique_ptr<JackServer> JackServer::start (const std::string& workFolder, std::string& failure)
{
    if (::access (kJackdPath, X_OK) != 0)
    {
        failure = std::string ("jackd cannot start: ") + kJackdPath
                  + " is missing (Debian package jackd2, see tools/install-deps.sh;"
                    " a cross build unpacks its own, tools/arm64/unpack-jackd.sh)";
        return nullptr;
    }

    // The process id separates test programs running side by side, and the counter separates
    // servers within one: the first two in process 4200 are e2e-4200-0 and e2e-4200-1.
    static std::atomic<int> serial { 0 };
    std::unique_ptr<JackServer> server (new JackServer());
    server->name = "e2e-" + std::to_string (::getpid()) + "-" + std::to_string (serial++);

    testsupport::ChildProcess::Options options;
    // A loaded machine can keep the server from answering a client's open request within its
    // default half second; the program under test tries once (JUCE's device scan), so allow ten.
    options.arguments = { kJackdPath,  "--no-realtime",
                          "--name",    server->name,
                          "--timeout", "10000",
                          "-d",        "dummy",
                          "-r",        std::to_string (kSampleRate),
                          "-p",        "256",
                          "-w",        "5333",
                          "-C",        "2",
                          "-P",        "2" };
    options.environment = testsupport::baseEnvironment();
    options.environment->push_back ("JACK_NO_AUDIO_RESERVATION=1");
#ifdef CORVID_JACK_DRIVER_DIR
    options.environment->push_back (std::string ("JACK_DRIVER_DIR=") + CORVID_JACK_DRIVER_DIR);
#endif
    options.logFile = workFolder + "/jackd.log";
    server->process = std::make_unique<testsupport::ChildProcess> (options);

    // Both handlers apply to the whole process and stay in place after this method returns.
    jack_set_error_function (quietJack);
    jack_set_info_function (quietJack);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // A jackd that has exited ends the wait at once instead of using up the 15 seconds.
        if (! server->process->isRunning())
            break;
        if (auto* probe = openClient ("e2e-ready", server->name))
        {
            jack_client_close (probe);
            return server;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    // The text is put together while `server` still holds the process, since returning null
    // destroys it.
    failure = "jackd (dummy driver, server " + server->name + ") did not start (" + server->process->describeExit()
              + ")\n" + server->process->logTail();
    return nullptr;
}

JackServer::~JackServer() = default;

// The order matters: client, ports, callback, activation. On any failure after the client is open,
// the destructor of `probe` closes it.
std::unique_ptr<JackProbeClient> JackProbeClient::open (const std::string& serverName, std::string& failure)
{
    std::unique_ptr<JackProbeClient> probe (new JackProbeClient());
    // A loaded machine may still be settling the readiness probe's close: retry for a bounded time.
    auto* client = openClient (kClientName, serverName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (client == nullptr && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        client = openClient (kClientName, serverName);
    }
    if (client == nullptr)
    {
        failure = "cannot open a JACK client on server " + serverName;
        return nullptr;
    }
    // Stored before the first early return below, so the destructor has a client to close.
    probe->client = client;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto index = std::to_string (channel + 1);
        probe->outputs[static_cast<size_t> (channel)] = jack_port_register (
            client, ("out_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        probe->inputs[static_cast<size_t> (channel)] = jack_port_register (client, ("in_" + index).c_str(),
                                                                           JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    // render fetches all four buffers without checking the ports, so a missing one has to stop the
    // setup before activation.
    for (auto* port : { probe->outputs[0], probe->outputs[1], probe->inputs[0], probe->inputs[1] })
        if (port == nullptr)
        {
            failure = "cannot register the probe's JACK ports";
            return nullptr;
        }

    // JACK wants the callback set before activation. The raw pointer stays valid when the
    // unique_ptr is returned, because the object itself does not move.
    jack_set_process_callback (client, &JackProbeClient::processCallback, probe.get());
    if (jack_activate (client) != 0)
    {
        failure = "cannot activate the probe's JACK client";
        return nullptr;
    }
    return probe;
}

// Deactivating first stops the callback, which uses this object's members. `client` is null if
// open gave up before getting one.
JackProbeClient::~JackProbeClient()
{
    if (client != nullptr)
    {
        auto* c = static_cast<jack_client_t*> (client);
        jack_deactivate (c);
        jack_client_close (c);
    }
}

std::string JackProbeClient::outputPort (int channel)
{
    return std::string (kClientName) + ":out_" + std::to_string (channel + 1);
}
std::string JackProbeClient::inputPort (int channel)
{
    return std::string (kClientName) + ":in_" + std::to_string (channel + 1);
}

// Polls every 50 ms. The clock is checked before the port, so a timeout of zero returns false even
// if the port exists.
bool JackProbeClient::waitForPort (const std::string& fullName, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (jack_port_by_name (static_cast<jack_client_t*> (client), fullName.c_str()) != nullptr)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return false;
}

// An existing connection (EEXIST) counts as success, so repeating a call does no harm. JACK
// expects the output port first and the input port second.
bool JackProbeClient::connect (const std::string& source, const std::string& destination)
{
    const auto result = jack_connect (static_cast<jack_client_t*> (client), source.c_str(), destination.c_str());
    return result == 0 || result == EEXIST;
}

// An unknown port and a port without connections both give an empty list. JACK returns null for
// the latter, otherwise a null-terminated array that the caller must free; the names are copied
// out before that.
std::vector<std::string> JackProbeClient::connectionsOf (const std::string& fullName)
{
    auto* c = static_cast<jack_client_t*> (client);
    std::vector<std::string> names;
    if (auto* port = jack_port_by_name (c, fullName.c_str()))
        if (const char** connections = jack_port_get_all_connections (c, port))
        {
            for (auto** name = connections; *name != nullptr; ++name)
                names.emplace_back (*name);
            jack_free (connections);
        }
    return names;
}

// Blocks until the whole signal has been played or the timeout passes. Both recorded channels have
// the signal's length; after a timeout both are empty, and nothing partial is returned.
std::array<std::vector<float>, 2> JackProbeClient::playAndRecord (const std::vector<float>& signal,
                                                                  std::chrono::milliseconds timeout)
{
    // Sized here because render writes by index and must not allocate on JACK's thread.
    for (auto& channel : recording)
        channel.assign (signal.size(), 0.0f);
    // `active` is set last, with release order: a block that sees it true also sees the signal
    // pointer and the resized recording.
    playing.store (&signal, std::memory_order_release);
    position.store (0, std::memory_order_relaxed);
    active.store (true, std::memory_order_release);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (active.load (std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    // The old value tells the outcome: false means render reached the end and cleared it, even if
    // that happened just after the loop gave up. True means the time ran out, and the exchange
    // also stops the playback.
    const bool finished = ! active.exchange (false, std::memory_order_acq_rel);
    // The callback may be inside a block right now; one more period lets it leave.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    // The signal belongs to the caller and may be gone after the return, so no pointer to it is
    // kept.
    playing.store (nullptr, std::memory_order_release);
    if (! finished)
        return {};
    return recording;
}

double JackProbeClient::sampleRate() const { return jack_get_sample_rate (static_cast<jack_client_t*> (client)); }

int JackProbeClient::processCallback (unsigned int frames, void* self)
{
    static_cast<JackProbeClient*> (self)->render (frames);
    return 0;
}

// Runs on JACK's thread once per period. The same sample goes to both outputs, and each input
// sample is stored at the index being played. A delay on the way back therefore shows as an offset
// in the recording, and whatever arrives after the last played sample is not recorded.
void JackProbeClient::render (unsigned int frames)
{
    std::array<float*, 2> out {};
    std::array<const float*, 2> in {};
    for (size_t c = 0; c < 2; ++c)
    {
        out[c] = static_cast<float*> (jack_port_get_buffer (static_cast<jack_port_t*> (outputs[c]), frames));
        in[c] = static_cast<const float*> (jack_port_get_buffer (static_cast<jack_port_t*> (inputs[c]), frames));
    }

    const bool running = active.load (std::memory_order_acquire);
    auto pos = position.load (std::memory_order_relaxed);
    const auto* signal = playing.load (std::memory_order_acquire);
    // The signal may end inside a block. With 300 samples and blocks of 256, the second block
    // plays 44 and fills the other 212 frames with silence. Zeros are written when idle too,
    // because JACK does not clear output buffers.
    for (unsigned int i = 0; i < frames; ++i)
    {
        const bool sounding = running && signal != nullptr && pos < signal->size();
        for (size_t c = 0; c < 2; ++c)
        {
            out[c][i] = sounding ? (*signal)[pos] : 0.0f;
            if (sounding)
                recording[c][pos] = in[c][i];
        }
        if (sounding)
            ++pos;
    }
    position.store (pos, std::memory_order_relaxed);
    // Cleared after the last sample is stored, with release order, so that playAndRecord sees the
    // complete recording once it reads false. An empty signal ends here in its first block.
    if (running && signal != nullptr && pos >= signal->size())
        active.store (false, std::memory_order_release);
}
} // namespace e2e
