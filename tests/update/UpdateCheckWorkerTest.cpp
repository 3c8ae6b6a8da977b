#include "FreshProcess.h"
#include "LoopbackHttpServer.h"
#include "framework/update/FeedDocuments.h" // the feed documents of tests/framework/update
#include "source/processor/CorvidAudioProcessor.h"
#include "source/update/UpdateCheckWorker.h"
#include "source/update/UpdateSettings.h"
#include "source/update/UpdateStatus.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::HttpAnswer;
using testsupport::LoopbackHttpServer;
using testsupport::RefusingAddress;

const std::string kFeedRequest = "GET /feeds/corvid/versions.json HTTP/1.1";
constexpr auto kResultTimeout = 20s;

// A feed that offers 1.0.2 on every platform, answered after `delay`.
HttpAnswer updateOfferedAfter (std::chrono::milliseconds delay)
{
    HttpAnswer answer { 200, feeds::everyPlatform ("1.0.2") };
    answer.delay = delay;
    return answer;
}

std::unique_ptr<crvd::CorvidAudioProcessor> makeProcessor() { return std::make_unique<crvd::CorvidAudioProcessor>(); }

// Polls the status the way an editor does, for a bounded time.
int waitForResult (std::chrono::milliseconds timeout = kResultTimeout)
{
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until)
    {
        if (const int state = crvd::updateState.load (std::memory_order_acquire); state != crvd::kUpdateStateNoResult)
            return state;
        std::this_thread::sleep_for (10ms);
    }
    return crvd::kUpdateStateNoResult;
}

void expectNothingClaimedOrPublished()
{
    EXPECT_FALSE (crvd::updateCheckClaimed.load());
    EXPECT_EQ (crvd::updateState.load(), crvd::kUpdateStateNoResult);
    EXPECT_EQ (crvd::updateInfo.load(), nullptr);
}

// Each scenario runs in a process of its own whose status nobody has touched yet.
class UpdateCheckWorkerScenario : public ::testing::Test
{
protected:
    bool startScenario()
    {
        if (! testsupport::runHereOrInFreshProcess())
            return false;
        expectNothingClaimedOrPublished();
        return ! HasFailure();
    }

    void checkAgainst (const LoopbackHttpServer& server)
    {
        ASSERT_TRUE (server.isListening());
        crvd::replaceFeedBaseAddressForNewWorkers (server.baseAddress());
    }
};

TEST_F (UpdateCheckWorkerScenario, ANewerFeedIsPublishedRecordFirstAfterTheStartDelay)
{
    if (! startScenario())
        return;
    LoopbackHttpServer server ({ 200, feeds::everyPlatform ("1.0.2") });
    checkAgainst (server);

    // A reader that sees a result must also see its record.
    std::atomic<bool> readerDone { false }, recordMissing { false };
    std::thread reader (
        [&]
        {
            const auto until = Clock::now() + kResultTimeout;
            while (! readerDone && Clock::now() < until)
                if (crvd::updateState.load (std::memory_order_acquire) != crvd::kUpdateStateNoResult)
                {
                    recordMissing = crvd::updateInfo.load (std::memory_order_acquire) == nullptr;
                    return;
                }
        });

    const auto created = Clock::now();
    auto processor = makeProcessor();
    const int state = waitForResult();
    readerDone = true;
    reader.join();

    EXPECT_EQ (state, crvd::kUpdateStateAvailable);
    EXPECT_FALSE (recordMissing);
    const auto* info = crvd::updateInfo.load (std::memory_order_acquire);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->latestVersion, "1.0.2");
    EXPECT_EQ (info->downloadUrl, feeds::anyPlatformLink);
    EXPECT_TRUE (crvd::updateCheckClaimed.load());
    EXPECT_EQ (server.requestLines(), std::vector<std::string> { kFeedRequest });
    EXPECT_GE (server.firstRequestTime() - created,
               std::chrono::milliseconds (crvd::UpdateCheckWorker::kStartDelayMs - 50));

    // The published result outlives the processor that found it.
    processor.reset();
    EXPECT_EQ (crvd::updateState.load(), crvd::kUpdateStateAvailable);
    EXPECT_EQ (crvd::updateInfo.load(), info);
}

struct NothingToOffer
{
    const char* name;
    HttpAnswer answer;
};

using UpdateCheckWorkerNothingToOffer = testsupport::ForEachCase<UpdateCheckWorkerScenario, NothingToOffer>;

TEST_P (UpdateCheckWorkerNothingToOffer, PublishesStateOneWithAnEmptyRecord)
{
    if (! startScenario())
        return;

    // A redirect points at a server that would offer an update; it must never be asked.
    LoopbackHttpServer redirectTarget ({ 200, feeds::everyPlatform ("1.0.2") });
    auto answer = GetParam().answer;
    if (answer.status / 100 == 3)
        answer.extraHeaders = "Location: " + redirectTarget.baseAddress() + "/feeds/corvid/versions.json\r\n";

    LoopbackHttpServer server (answer);
    checkAgainst (server);

    auto processor = makeProcessor();
    EXPECT_EQ (waitForResult(), crvd::kUpdateStateNothingToOffer);
    const auto* info = crvd::updateInfo.load (std::memory_order_acquire);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->latestVersion, "");
    EXPECT_EQ (info->downloadUrl, "");
    EXPECT_TRUE (crvd::updateCheckClaimed.load());
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (redirectTarget.requestCount(), 0);
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo (const NothingToOffer& c, std::ostream* out) { *out << c.name; }

HttpAnswer answer (int status, std::string body) { return { status, std::move (body) }; }

// A newer feed, padded with whitespace so that only its size rules it out.
std::string oversizeNewerFeed()
{
    const auto feed = feeds::everyPlatform ("1.0.2");
    return feed + std::string (70000 - feed.size(), ' ');
}

INSTANTIATE_TEST_SUITE_P (
    Answers, UpdateCheckWorkerNothingToOffer,
    ::testing::Values (NothingToOffer { "redirect", answer (302, "") }, NothingToOffer { "notFound", answer (404, "") },
                       NothingToOffer { "serverError", answer (500, feeds::everyPlatform ("1.0.2")) },
                       NothingToOffer { "emptyBody", answer (200, "") },
                       NothingToOffer { "body70000Bytes", answer (200, oversizeNewerFeed()) },
                       NothingToOffer { "sameVersion", answer (200, feeds::everyPlatform ("1.0.1")) },
                       NothingToOffer { "notJson", answer (200, "<html>hello</html>") }),
    testsupport::CaseName());

TEST_F (UpdateCheckWorkerScenario, NobodyListeningPublishesStateOne)
{
    if (! startScenario())
        return;
    const RefusingAddress nobody;
    crvd::replaceFeedBaseAddressForNewWorkers (nobody.baseAddress());

    auto processor = makeProcessor();
    EXPECT_EQ (waitForResult(), crvd::kUpdateStateNothingToOffer);
}

TEST_F (UpdateCheckWorkerScenario, TwoProcessorsMakeOneRequest)
{
    if (! startScenario())
        return;
    // The answer comes late, so that both workers are surely past their check step before it.
    LoopbackHttpServer server (updateOfferedAfter (500ms));
    checkAgainst (server);

    auto first = makeProcessor();
    auto second = makeProcessor();
    EXPECT_EQ (waitForResult(), crvd::kUpdateStateAvailable);
    std::this_thread::sleep_for (1s);
    first.reset();
    second.reset();

    EXPECT_EQ (server.requestCount(), 1);
}

TEST_F (UpdateCheckWorkerScenario, AProcessorGoneWithinTheStartDelayMakesNoRequestAndLeavesTheClaimFree)
{
    if (! startScenario())
        return;
    LoopbackHttpServer server ({ 200, feeds::everyPlatform ("1.0.2") });
    checkAgainst (server);

    auto shortLived = makeProcessor();
    std::this_thread::sleep_for (300ms);
    shortLived.reset();

    EXPECT_EQ (server.requestCount(), 0);
    expectNothingClaimedOrPublished();

    // The free claim lets the next processor check.
    auto next = makeProcessor();
    EXPECT_EQ (waitForResult(), crvd::kUpdateStateAvailable);
    EXPECT_EQ (server.requestCount(), 1);
}

TEST_F (UpdateCheckWorkerScenario, AProcessorGoneDuringItsRequestPublishesNothingAndReleasesTheClaim)
{
    if (! startScenario())
        return;
    LoopbackHttpServer server (updateOfferedAfter (1500ms));
    checkAgainst (server);

    auto first = makeProcessor();
    ASSERT_TRUE (server.waitForRequests (1, 15s));
    EXPECT_TRUE (crvd::updateCheckClaimed.load());

    // Destruction waits for the request to come back, then drops its result.
    first.reset();
    expectNothingClaimedOrPublished();

    auto later = makeProcessor();
    EXPECT_EQ (waitForResult(), crvd::kUpdateStateAvailable);
    EXPECT_EQ (server.requestCount(), 2);
    const auto* info = crvd::updateInfo.load (std::memory_order_acquire);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->latestVersion, "1.0.2");
}

int threadsOfThisProcess()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ++count;
    return count;
}

struct WorkerThreadCase
{
    const char* name;
    bool withFeedAddress;
    int threadsAdded;
};

using UpdateCheckWorkerThread = testsupport::ForEachCase<UpdateCheckWorkerScenario, WorkerThreadCase>;

// With no feed address the check is off: a processor costs the process no thread at all. With
// one, its worker thread waits out the start delay, so it is there right after construction.
TEST_P (UpdateCheckWorkerThread, AProcessorStartsAWorkerThreadOnlyWithAFeedAddress)
{
    if (! startScenario())
        return;
    const RefusingAddress nobody;
    crvd::replaceFeedBaseAddressForNewWorkers (GetParam().withFeedAddress ? nobody.baseAddress() : std::string());

    // ThreadSanitizer starts a thread of its own at the process's first thread creation: let that
    // happen before counting, so that only the processor's threads are counted.
    std::thread ([] {}).join();
    const int before = threadsOfThisProcess();
    auto processor = makeProcessor();
    EXPECT_EQ (threadsOfThisProcess() - before, GetParam().threadsAdded);
    processor.reset();

    crvd::UpdateCheckWorker worker;
    EXPECT_EQ (worker.isThreadRunning(), GetParam().withFeedAddress);
}

void PrintTo (const WorkerThreadCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P (FeedAddresses, UpdateCheckWorkerThread,
                          ::testing::Values (WorkerThreadCase { "none", false, 0 },
                                             WorkerThreadCase { "loopback", true, 1 }),
                          testsupport::CaseName());

TEST_F (UpdateCheckWorkerScenario, AnEmptyBaseAddressNeverClaimsTheCheck)
{
    if (! startScenario())
        return;
    crvd::replaceFeedBaseAddressForNewWorkers ("");

    auto processor = makeProcessor();
    std::this_thread::sleep_for (std::chrono::milliseconds (crvd::UpdateCheckWorker::kStartDelayMs) + 1s);
    processor.reset();

    expectNothingClaimedOrPublished();
}
} // namespace
