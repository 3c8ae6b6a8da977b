/*
 * Checks the fetcher against real HTTP exchanges with a server inside the test process. Tests that
 * need a reply start a server with one fixed answer, assert that it is listening, fetch through
 * fetchFrom and compare the returned optional with what was served. The server's own request
 * records then show what the returned value alone would hide, such as a retry or a followed
 * redirect.
 */
#include "LoopbackHttpServer.h"
#include "source/update/JuceUpdateFetcher.h"
#include "source/update/UpdateCheckWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
using crvd::JuceUpdateFetcher;
using testsupport::HttpAnswer;
using testsupport::LoopbackHttpServer;
using namespace std::string_literals;

const std::string kPath = "/feeds/corvid/versions.json";

std::optional<std::string> fetchFrom (const LoopbackHttpServer& server, const std::string& path = kPath)
{
    JuceUpdateFetcher fetcher;
    return fetcher.fetch (server.baseAddress() + path);
}

TEST (JuceUpdateFetcher, ReturnsTheBodyOfA200AnswerByteForByte)
{
    // The s suffix keeps the full length, embedded zero byte included; a plain literal would end
    // at that byte. 0xFF and 0xFE are not valid UTF-8, so a detour through a text type could alter
    // them.
    const std::string body = "{\"sku\":\"corvid\"}\0\xFF\xFE tail"s;
    LoopbackHttpServer server ({ 200, body });
    ASSERT_TRUE (server.isListening());

    const auto fetched = fetchFrom (server);
    ASSERT_TRUE (fetched.has_value());
    EXPECT_EQ (*fetched, body);
}

TEST (JuceUpdateFetcher, SendsOneGetForThePath)
{
    LoopbackHttpServer server ({ 200, "{}" });
    ASSERT_TRUE (server.isListening());

    fetchFrom (server);
    EXPECT_EQ (server.requestLines(), std::vector<std::string> { "GET " + kPath + " HTTP/1.1" });
}

TEST (JuceUpdateFetcher, AnEmpty200BodyIsAnEmptyString)
{
    LoopbackHttpServer server ({ 200, "" });
    ASSERT_TRUE (server.isListening());

    const auto fetched = fetchFrom (server);
    // An empty body is a successful fetch, so it must stay distinct from the empty optional that
    // means failure.
    ASSERT_TRUE (fetched.has_value());
    EXPECT_EQ (*fetched, "");
}

TEST (JuceUpdateFetcher, AnyStatusButOkGivesNothing)
{
    for (const int status : { 201, 204, 206, 400, 403, 404, 410, 500, 503 })
    {
        // HTTP allows no body on a 204. The other answers carry one, so a fetcher that ignored the
        // status would return it and fail here.
        LoopbackHttpServer server ({ status, status == 204 ? "" : "{\"sku\":\"corvid\"}" });
        ASSERT_TRUE (server.isListening());
        EXPECT_FALSE (fetchFrom (server).has_value()) << status;
        EXPECT_EQ (server.requestCount(), 1) << status;
    }
}

TEST (JuceUpdateFetcher, RedirectsAreNeverFollowed)
{
    LoopbackHttpServer target ({ 200, "{\"sku\":\"corvid\"}" });
    ASSERT_TRUE (target.isListening());

    for (const int status : { 301, 302, 303, 307, 308 })
    {
        LoopbackHttpServer redirecting ({ status, "", "Location: " + target.baseAddress() + kPath + "\r\n" });
        ASSERT_TRUE (redirecting.isListening());
        EXPECT_FALSE (fetchFrom (redirecting).has_value()) << status;
        EXPECT_EQ (redirecting.requestCount(), 1) << status;
    }
    // Covers all five statuses at once, because target outlives the loop.
    EXPECT_EQ (target.requestCount(), 0);
}

TEST (JuceUpdateFetcher, ReadsAtMost65536Bytes)
{
    const struct
    {
        // 65537 is the first size over the limit: the extra byte is cut off and the fetch still
        // succeeds.
        std::size_t served, kept;
    } cases[] = { { 65535, 65535 }, { 65536, 65536 }, { 65537, 65536 }, { 70000, 65536 } };

    for (const auto& c : cases)
    {
        std::string body;
        // Varying letters let the comparison notice misplaced bytes as well as a wrong length.
        for (std::size_t i = 0; i < c.served; ++i)
            body += static_cast<char> ('a' + i % 26);
        LoopbackHttpServer server ({ 200, body });
        ASSERT_TRUE (server.isListening());

        const auto fetched = fetchFrom (server);
        ASSERT_TRUE (fetched.has_value()) << c.served;
        EXPECT_EQ (*fetched, body.substr (0, c.kept)) << c.served;
    }
}

// A server that accepts the request and never answers is given up on by the fetch itself, well
// before the worker's stop timeout would have to force its thread down. (JUCE's curl backend
// rounds the connection timeout up to whole seconds and also ends a stalled transfer after it.)
TEST (JuceUpdateFetcher, AServerThatNeverAnswersIsGivenUp)
{
    HttpAnswer silent;
    silent.silent = true;
    LoopbackHttpServer server (silent);
    ASSERT_TRUE (server.isListening());

    const auto start = std::chrono::steady_clock::now();
    const auto fetched = fetchFrom (server);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE (fetched.has_value());
    // The recorded request shows that the connection worked, so the empty result comes from the
    // silence.
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_LT (elapsed, std::chrono::milliseconds (crvd::UpdateCheckWorker::kStopTimeoutMs))
        << std::chrono::duration_cast<std::chrono::milliseconds> (elapsed).count() << " ms";
}

TEST (JuceUpdateFetcher, NobodyListeningGivesNothing)
{
    JuceUpdateFetcher fetcher;
    const testsupport::RefusingAddress nobody;
    EXPECT_FALSE (fetcher.fetch (nobody.baseAddress() + kPath).has_value());
}
} // namespace
