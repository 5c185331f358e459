// The measuring fetch's wait for its answer: quiet until the block is due, then
// the status byte polled in short slices until a message is available. A stop
// gives the query up (a device clear, everything given back, the block under way
// left to be fetched); the user's input leaves it in flight, so that the next
// wait reads its answer and any other exchange clears it first; a missing answer
// still ends in VISA's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TransferBench.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"
#include "platform/panel/Panel.h"
#include "platform/panel/SlicedWait.h"

namespace hm::test {
namespace {

using driver::ExchangeEnd;
using sys::ErrorRecord;

const panel::ControlId<bool> Press{"Press"};
// Three samples one second apart: the block is in 3 s after its ":INIT".
const char* const kStartBlock = ":TRIG:SOUR TIM;:TRIG:COUN 3;:TRIG:TIM 1 s;:INIT";
const char* const kFetch = ":FETC:ARR:X? 3,5;:FETC:TIM?";
constexpr uint32_t kTimeoutMs = 5000;

size_t CountCalls(const TransferBench& bench, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(bench.logged.calls.begin(), bench.logged.calls.end(),
                                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// A bench of its own with a block of three samples armed (in 3 s from
// `armedAt`), the probe answering `answerDelayMs` after a reply is formed, and
// a panel whose input the fetch's wait looks for.
struct ArmedBench {
    explicit ArmedBench(Backend backend, uint32_t answerDelayMs = 0) : bench(backend) {
        panel.add(Press, panel::Kind::Button, false);
        panel.registerEvents({"Press"});
        resource = bench.resource();
        EXPECT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
        bench.instrument().setAnswerDelayMs(answerDelayMs);
        armedAt = bench.clock.tickMs();  // the block begins as ":INIT" is written
        EXPECT_FALSE(driver::WriteAndRead(bench.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
        bench.logged.calls.clear();
    }
    uint32_t sinceArmed() const { return bench.clock.tickMs() - armedAt; }
    // The fetch with its answer awaited as the measuring pass awaits it.
    driver::WriteAndReadResult fetch(uint32_t quietMs = 0) {
        const driver::AnswerWait wait{[this] { return panel::InputWaiting(&panel); }, quietMs};
        driver::WriteAndReadInto(bench.io, 1024, kTimeoutMs, {}, kFetch, resource, out, text, &wait);
        return out;
    }

    TransferBench bench;
    panel::Panel panel{bench.runtime, "Main"};
    std::string resource, text;
    driver::WriteAndReadResult out;
    uint32_t armedAt = 0;
};

class AnswerWaitTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        resource = bench.resource();
        ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
        main.add(Press, panel::Kind::Button, false);
        main.registerEvents({"Press"});
    }
    driver::WriteAndReadResult fetch(uint32_t timeoutMs) {
        driver::WriteAndReadResult out;
        std::string text;
        const driver::AnswerWait wait{[this] { return panel::InputWaiting(&main); }};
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
    // Until the block is due (less 20 ms) the wait polls nothing, only looks
    // for a stop and for input in the input slices; from then on every 10 ms.
    struct Case {
        const char* name;
        uint32_t quietMs;
        size_t fewestPolls, mostPolls;
    } cases[] = {{"polled throughout", 0, 3000 / driver::kAnswerPollMs, SIZE_MAX},
                 {"quiet until the block is due", 2980, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmedBench a(GetParam());
        uint32_t lastPump = a.bench.clock.tickMs(), longestGap = 0;
        a.bench.runtime.setPumpHook([&] {
            longestGap = std::max(longestGap, a.bench.clock.tickMs() - lastPump);
            lastPump = a.bench.clock.tickMs();
        });

        const driver::WriteAndReadResult r = a.fetch(c.quietMs);

        EXPECT_EQ(r.end, ExchangeEnd::Done);
        EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
        EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 2) << r.response;  // three samples
        EXPECT_GE(a.sinceArmed(), 3000u);
        EXPECT_LE(a.sinceArmed(), 3000u + driver::kAnswerPollMs);
        EXPECT_LE(longestGap, 10u) << "the windows are pumped throughout";
        EXPECT_GE(CountCalls(a.bench, "readSTB"), c.fewestPolls);
        EXPECT_LE(CountCalls(a.bench, "readSTB"), c.mostPolls);
        EXPECT_EQ(CountCalls(a.bench, "read "), 1u) << "one read once the answer was there";
        EXPECT_EQ(CountCalls(a.bench, "clear"), 0u);
        EXPECT_EQ(a.bench.logged.calls.back(), "unlock");
    }
}

// A press or a stop at several points of the wait ends it within one slice: a
// stop gives the query up with a clear, a press leaves it in flight. The block
// under way is not lost: the next fetch (one that does not await this query
// again) clears a query left in flight first and gets the block when it is in,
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
        ArmedBench a(GetParam());
        TransferBench& fresh = a.bench;
        fresh.runtime.setPumpHook([&] {
            if (a.sinceArmed() < c.atMs || fresh.runtime.stopRequested() || a.panel.pendingEvents() > 0) return;
            if (c.stop)
                fresh.runtime.requestStop();
            else
                a.panel.userInput("Press", panel::Value{true});
        });

        const driver::WriteAndReadResult r = a.fetch();

        EXPECT_EQ(r.end, c.stop ? ExchangeEnd::Stopped : ExchangeEnd::Input);
        EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
        EXPECT_EQ(r.response, "");
        EXPECT_LE(a.sinceArmed(), c.atMs + driver::kAnswerPollMs);
        EXPECT_EQ(CountCalls(fresh, "clear"), c.stop ? 1u : 0u);
        EXPECT_EQ(fresh.io.queryInFlight.has_value(), !c.stop);
        EXPECT_EQ(CountCalls(fresh, "read "), 0u);
        EXPECT_EQ(fresh.logged.calls.back(), "unlock");
        EXPECT_FALSE(fresh.sim.anyLockHeld());
        EXPECT_EQ(fresh.semaphores.available(driver::kTransferSemaphore), 1);
        EXPECT_TRUE(fresh.instrument().acquisitionArmed()) << "the block under way goes on";

        // The same block, fetched again (by a caller that waits in one read).
        const driver::WriteAndReadResult again =
            driver::WriteAndRead(fresh.io, 1024, kTimeoutMs, {}, kFetch, a.resource);
        EXPECT_FALSE(again.errorOut.status) << again.errorOut.source;
        EXPECT_EQ(std::count(again.response.begin(), again.response.end(), ','), 2) << again.response;
        EXPECT_GE(a.sinceArmed(), 3000u);
        EXPECT_LE(a.sinceArmed(), 3000u + driver::kAnswerPollMs);
        EXPECT_EQ(fresh.instrument().samplesTaken(), 3u);
        EXPECT_EQ(CountCalls(fresh, "clear"), 1u);
        EXPECT_FALSE(fresh.io.queryInFlight);
    }
}

// A press after the probe has formed the answer, before it is readable (answer
// delays of 40 and 200 ms), or while it is read: the query stays in flight, and
// awaiting it again reads that answer without writing the query again. No
// block lost, no error, no clear.
TEST_P(AnswerWaitTest, APressLeavesTheQueryInFlightAndAwaitingItAgainReadsItsAnswer) {
    struct Case {
        uint32_t answerDelayMs, pressAtMs;
    } cases[] = {{0, 2990}, {40, 2995}, {40, 3000}, {40, 3025}, {200, 3000}, {200, 3150}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer delay " + std::to_string(c.answerDelayMs) + " ms, press at " +
                     std::to_string(c.pressAtMs) + " ms");
        ArmedBench a(GetParam(), c.answerDelayMs);
        bool pressed = false;
        a.bench.runtime.setPumpHook([&] {
            if (pressed || a.sinceArmed() < c.pressAtMs) return;
            pressed = true;
            a.panel.userInput("Press", panel::Value{true});
        });
        ASSERT_EQ(a.fetch().end, ExchangeEnd::Input);
        EXPECT_LE(a.sinceArmed(), c.pressAtMs + driver::kAnswerPollMs);
        ASSERT_TRUE(a.bench.io.queryInFlight);

        a.panel.discardEvents();  // the press handled
        const driver::WriteAndReadResult r = a.fetch();
        EXPECT_EQ(r.end, ExchangeEnd::Done);
        EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
        EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 2) << r.response;
        EXPECT_LE(a.sinceArmed(), std::max(c.pressAtMs, 3000 + c.answerDelayMs) + driver::kAnswerPollMs);
        EXPECT_EQ(CountCalls(a.bench, "write " + a.text), 1u);
        EXPECT_EQ(CountCalls(a.bench, "clear"), 0u);
        EXPECT_FALSE(a.bench.io.queryInFlight);
        EXPECT_TRUE(a.bench.instrument().errorQueue().empty());
    }
}

// Any other exchange clears a query left in flight before it writes, so that
// the late answer is not read as its own and the probe reports no interrupted query.
TEST_P(AnswerWaitTest, AnotherExchangeClearsTheQueryInFlightFirst) {
    ArmedBench a(GetParam());
    a.bench.runtime.setPumpHook([&] {
        if (a.panel.pendingEvents() == 0) a.panel.userInput("Press", panel::Value{true});
    });
    ASSERT_EQ(a.fetch().end, ExchangeEnd::Input);
    a.bench.runtime.setPumpHook({});
    a.panel.discardEvents();
    a.bench.logged.calls.clear();

    const driver::WriteAndReadResult r = driver::WriteAndRead(a.bench.io, 1024, 1000, {}, ":AVER:COUN?", a.resource);

    EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
    EXPECT_EQ(r.response, "1");
    const std::vector<std::string>& calls = a.bench.logged.calls;
    const auto clear = std::find(calls.begin(), calls.end(), "clear");
    ASSERT_NE(clear, calls.end());
    EXPECT_LT(clear, std::find(calls.begin(), calls.end(), "write :AVER:COUN?;*STB?"));
    EXPECT_FALSE(a.bench.io.queryInFlight);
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
    EXPECT_EQ(CountCalls(bench, "setTimeout " + std::to_string(driver::kLastReadMs)), 1u);
    EXPECT_EQ(CountCalls(bench, "clear"), 1u);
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
