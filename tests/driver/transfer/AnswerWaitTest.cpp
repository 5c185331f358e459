// The measuring fetch's wait for its answer: the status byte polled in short
// slices until a message is available, so that a stop or the user's input gives
// the query up (a device clear, everything given back, the block under way left
// to be fetched), and a missing answer still ends in VISA's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TransferBench.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"
#include "platform/panel/Panel.h"

namespace hm::test {
namespace {

using driver::ExchangeEnd;
using sys::ErrorRecord;

const panel::ControlId<bool> Press{"Press"};
// Three samples one second apart: the block is in 3 s after its ":INIT".
const char* const kStartBlock = ":TRIG:SOUR TIM;:TRIG:COUN 3;:TRIG:TIM 1 s;:INIT";
const char* const kFetch = ":FETC:ARR:X? 3,5;:FETC:TIM?";
constexpr uint32_t kTimeoutMs = 5000;

class AnswerWaitTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        resource = bench.resource();
        ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
        main.add(Press, panel::Kind::Button, false);
        main.registerEvents({"Press"});
    }
    size_t countCalls(const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(bench.logged.calls.begin(), bench.logged.calls.end(),
                                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    driver::WriteAndReadResult fetch(uint32_t timeoutMs = kTimeoutMs) {
        driver::WriteAndReadResult out;
        std::string text;
        const driver::AnswerWait wait{&main};
        driver::WriteAndReadInto(bench.io, 1024, timeoutMs, {}, kFetch, resource, out, text, &wait);
        return out;
    }
    void expectEverythingGivenBack() {
        EXPECT_EQ(bench.logged.calls.back(), "unlock");
        EXPECT_FALSE(bench.sim.anyLockHeld());
        EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), 1);
    }

    TransferBench bench{GetParam()};
    panel::Panel main{bench.runtime, "Main"};
    std::string resource;
};

TEST_P(AnswerWaitTest, TheAnswerIsReadOnceTheStatusByteShowsItWithPollsInShortSlices) {
    ASSERT_FALSE(driver::WriteAndRead(bench.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
    bench.logged.calls.clear();
    uint32_t lastPump = bench.clock.tickMs(), longestGap = 0;
    bench.runtime.setPumpHook([&] {
        longestGap = std::max(longestGap, bench.clock.tickMs() - lastPump);
        lastPump = bench.clock.tickMs();
    });
    const uint32_t start = bench.clock.tickMs();

    const driver::WriteAndReadResult r = fetch();

    EXPECT_EQ(r.end, ExchangeEnd::Done);
    EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
    EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 2) << r.response;  // three samples
    const uint32_t took = bench.clock.tickMs() - start;
    EXPECT_GE(took, 3000u);
    EXPECT_LE(took, 3000u + driver::kAnswerPollMs);
    EXPECT_LE(longestGap, 10u) << "the windows are pumped throughout";
    // A poll at least every slice, and one read once the answer was there.
    EXPECT_GE(countCalls("readSTB"), took / driver::kAnswerPollMs);
    EXPECT_EQ(countCalls("read "), 1u);
    EXPECT_EQ(countCalls("clear"), 0u);
    expectEverythingGivenBack();
}

// A press or a stop at several points of the wait gives the query up within one
// slice; the block under way is not lost: the next fetch gets it when it is in,
// without an error (no interrupted query left in the instrument).
TEST_P(AnswerWaitTest, APressOrAStopGivesTheQueryUpAndTheBlockIsStillFetched) {
    struct Case {
        const char* name;
        uint32_t atMs;
        bool stop;
    } cases[] = {
        {"press at once", 0, false},
        {"press 1 s in", 1000, false},
        {"press just before the block is in", 2987, false},
        {"stop 1.5 s in", 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferBench fresh(GetParam());
        panel::Panel panel(fresh.runtime, "Main");
        panel.add(Press, panel::Kind::Button, false);
        panel.registerEvents({"Press"});
        ASSERT_FALSE(driver::VisaOpen(fresh.io, {}, resource).errorOut.status);
        ASSERT_FALSE(driver::WriteAndRead(fresh.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
        fresh.logged.calls.clear();
        const uint32_t armed = fresh.clock.tickMs();
        fresh.runtime.setPumpHook([&] {
            if (fresh.clock.tickMs() - armed < c.atMs || fresh.runtime.stopRequested() || panel.pendingEvents() > 0)
                return;
            if (c.stop)
                fresh.runtime.requestStop();
            else
                panel.userInput("Press", panel::Value{true});
        });

        driver::WriteAndReadResult r;
        std::string text;
        const driver::AnswerWait wait{&panel};
        driver::WriteAndReadInto(fresh.io, 1024, kTimeoutMs, {}, kFetch, resource, r, text, &wait);

        EXPECT_EQ(r.end, c.stop ? ExchangeEnd::Stopped : ExchangeEnd::Input);
        EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
        EXPECT_EQ(r.response, "");
        EXPECT_LE(fresh.clock.tickMs() - armed, c.atMs + driver::kAnswerPollMs);
        EXPECT_EQ(std::count(fresh.logged.calls.begin(), fresh.logged.calls.end(), "clear"), 1);
        EXPECT_EQ(std::count_if(fresh.logged.calls.begin(), fresh.logged.calls.end(),
                                [](const std::string& s) { return s.rfind("read ", 0) == 0; }),
                  0);
        EXPECT_EQ(fresh.logged.calls.back(), "unlock");
        EXPECT_FALSE(fresh.sim.anyLockHeld());
        EXPECT_EQ(fresh.semaphores.available(driver::kTransferSemaphore), 1);
        EXPECT_TRUE(fresh.instrument().acquisitionArmed()) << "the block under way goes on";

        // The same block, fetched again (by a caller that waits in one read).
        const driver::WriteAndReadResult again = driver::WriteAndRead(fresh.io, 1024, kTimeoutMs, {}, kFetch, resource);
        EXPECT_FALSE(again.errorOut.status) << again.errorOut.source;
        EXPECT_EQ(std::count(again.response.begin(), again.response.end(), ','), 2) << again.response;
        EXPECT_GE(fresh.clock.tickMs() - armed, 3000u);
        EXPECT_LE(fresh.clock.tickMs() - armed, 3000u + driver::kAnswerPollMs);
        EXPECT_EQ(fresh.instrument().samplesTaken(), 3u);
    }
}

// No answer at all: the time-out, one short read more, then VISA's time-out error and
// the device clear, as one read under the time-out gives them.
TEST_P(AnswerWaitTest, AMissingAnswerEndsInTheReadsTimeOutAShortReadLater) {
    bench.logged.calls.clear();
    const uint32_t start = bench.clock.tickMs();

    const driver::WriteAndReadResult r = fetch(1000);  // nothing is armed

    EXPECT_EQ(r.end, ExchangeEnd::Done);
    EXPECT_EQ(r.errorOut, (ErrorRecord{true, visa::kErrorTimeout, "VisaRead"}));
    EXPECT_EQ(r.response, "");
    EXPECT_EQ(bench.clock.tickMs() - start, 1000u + driver::kLastReadMs);
    EXPECT_EQ(countCalls("setTimeout " + std::to_string(driver::kLastReadMs)), 1u);
    EXPECT_EQ(countCalls("clear"), 1u);
    expectEverythingGivenBack();
    // The clear left nothing behind: the next exchange is clean.
    const driver::WriteAndReadResult next = driver::WriteAndRead(bench.io, 1024, 1000, {}, ":AVER:COUN?", resource);
    EXPECT_FALSE(next.errorOut.status);
    EXPECT_EQ(next.response, "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, AnswerWaitTest, testing::Values(Backend::Simulator, Backend::SystemLibrary),
                         BackendName);

}  // namespace
}  // namespace hm::test
