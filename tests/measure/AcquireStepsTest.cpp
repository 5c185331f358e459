/*
 * Tests the measurement steps: which error codes are cleared and which light the rate lamps, block
 * time-stamping, correction of fetched X, Y and Z by a rotation matrix kept per resource,
 * follow-up states, trigger starts and the planning of fetch waits. The correction tests hand
 * StraightenBlock the four vectors of a Block to fill, and read the simulator's sent messages to
 * see whether the matrix was fetched from the instrument. Most tests are tables, each failing row
 * streaming its input into the message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver/MeasureRecords.h"
#include "measure/AcquireSteps.h"
#include "support/SimFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::measure;
using S = mainroutine::UIState;

namespace {

// A set record with the given code and a fixed source text.
sys::ErrorRecord Error(int32_t code) { return sys::ErrorRecord{true, code, "source"}; }

struct Block {
    std::vector<double> bx, by, bz, b;
    // Hands out the four vectors so StraightenBlock writes into this block's storage; the reuse
    // test compares their data pointers.
    BlockArrays arrays() { return {bx, by, bz, b}; }
};

// An output with only the three axes set.
driver::Output Fetched(std::vector<double> x, std::vector<double> y, std::vector<double> z) {
    driver::Output o;
    o.X = std::move(x);
    o.Y = std::move(y);
    o.Z = std::move(z);
    return o;
}

// Swaps X and Y and doubles Z.
constexpr driver::RotationMatrix kSwapXY{{{0, 1, 0}, {1, 0, 0}, {0, 0, 2}}};

}  // namespace

// cleared means MeasureClearErrors returns a clean record and TriggerClearErrors drops the status;
// rate is StatusCodeCheck. 204, 206 and 207 are cleared and light the lamps, 0 and 205 are cleared
// without them, while 203, 208 and the large negative code pass through.
TEST(AcquireSteps, MeasurementWarningsAreClearedAndLightTheRateLampsExcept205) {
    struct Case {
        int32_t code;
        bool cleared, rate;
    } cases[] = {
        {0, true, false},  {203, false, false}, {204, true, true},   {205, true, false},
        {206, true, true}, {207, true, true},   {208, false, false}, {-1073807339, false, false},
    };
    for (const auto& c : cases) {
        // Code 0 stands for no error, so it uses the clean record rather than a set one.
        const sys::ErrorRecord e = c.code == 0 ? sys::ClearErrors() : Error(c.code);
        EXPECT_EQ(TriggerClearErrors(e).status, !c.cleared && e.status) << c.code;
        EXPECT_EQ(MeasureClearErrors(e), c.cleared ? sys::ClearErrors() : e) << c.code;
        EXPECT_EQ(StatusCodeCheck(c.code), c.rate) << c.code;
    }
}

TEST(AcquireSteps, StatusCodeIsTheFirstErrorOfTriggerAndFetch) {
    // The trigger's record wins when both are set, as 205 over -5 shows.
    EXPECT_EQ(StatusCode({}, {}), 0);
    EXPECT_EQ(StatusCode(Error(205), Error(-5)), 205);
    EXPECT_EQ(StatusCode({}, Error(206)), 206);
    // A record without its status set carries no code.
    EXPECT_EQ(StatusCode(sys::ErrorRecord{false, 7, ""}, {}), 0);
}

// The start is the instrument time less (samples - 1) periods: 12.5 - 9 x 0.01 = 12.41 and 0 -
// 4095 x 0.5 = -2047.5; with no sample the same rule gives 12.5 + 0.01 = 12.51.
TEST(AcquireSteps, BlockStartTimeIsThatOfTheFirstSample) {
    const sys::TimeStamp t0{3'900'000'000, 0};
    struct Case {
        double instrumentTime, period;
        size_t samples;
        double expected;  // seconds after t0
    } cases[] = {
        {12.5, 0.01, 10, 12.41},
        {12.5, 0.01, 1, 12.5},   // one sample: the instrument's time itself
        {12.5, 0.01, 0, 12.51},  // no sample: one period after it
        {0.0, 0.5, 4096, -2047.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sys::DiffSeconds(BlockStartTime(t0, c.instrumentTime, c.period, c.samples), t0), c.expected, 1e-9)
            << c.samples;
}

// Raw mode ignores the kept matrix, passes the axes through and adds the magnitude: sqrt(3^2 + 4^2
// + 12^2) = 13 and sqrt(1 + 4 + 4) = 3, with nothing sent.
TEST(AcquireSteps, RawBlockPassesAsFetchedWithItsMagnitude) {
    test::SimFixture f;
    driver::StraightenCache cache;
    cache.store(f.resource, kSwapXY);
    Block out;
    const sys::ErrorRecord e =
        StraightenBlock(f.io, cache, true, {}, Fetched({3, 1}, {4, 2}, {12, 2}), f.resource, out.arrays());
    EXPECT_FALSE(e.status);
    EXPECT_EQ(out.bx, (std::vector<double>{3, 1}));
    EXPECT_EQ(out.by, (std::vector<double>{4, 2}));
    EXPECT_EQ(out.bz, (std::vector<double>{12, 2}));
    EXPECT_EQ(out.b, (std::vector<double>{13, 3}));
    EXPECT_TRUE(f.sent().empty());
}

// The kept matrix swaps X and Y and doubles Z, so (3, 4, 6) becomes (4, 3, 12), whose magnitude is
// 13.
TEST(AcquireSteps, CorrectedBlockUsesTheKeptMatrix) {
    test::SimFixture f;
    driver::StraightenCache cache;
    cache.store(f.resource, kSwapXY);
    Block out;
    const sys::ErrorRecord e =
        StraightenBlock(f.io, cache, false, {}, Fetched({3, 1}, {4, 2}, {6, 1}), f.resource, out.arrays());
    EXPECT_FALSE(e.status);
    EXPECT_EQ(out.bx, (std::vector<double>{4, 2}));
    EXPECT_EQ(out.by, (std::vector<double>{3, 1}));
    EXPECT_EQ(out.bz, (std::vector<double>{12, 2}));
    EXPECT_EQ(out.b, (std::vector<double>{13, 3}));
    EXPECT_TRUE(f.sent().empty());  // no "cal.dat" read for a kept matrix
}

// Axes of 3, 2 and 3 samples give 2 outputs; the first call fetches the matrix with one message
// and keeps it, the second sends nothing more.
TEST(AcquireSteps, CorrectionReadsTheMatrixOnceAndTakesTheShortestAxis) {
    test::SimFixture f;
    driver::StraightenCache cache;
    Block out;
    StraightenBlock(f.io, cache, false, {}, Fetched({1000, 0, 5}, {0, 1000}, {0, 0, 0}), f.resource, out.arrays());
    ASSERT_EQ(f.sent().size(), 1u);
    EXPECT_FALSE(cache.empty());
    ASSERT_EQ(out.bx.size(), 2u);
    EXPECT_EQ(out.b.size(), 2u);
    // The simulated probe is tilted by a few tenths of a degree.
    EXPECT_NEAR(out.bx[0], 1000.0, 1.0);
    EXPECT_NEAR(out.b[0], 1000.0, 1e-3);  // a rotation, up to the stored digits
    StraightenBlock(f.io, cache, false, {}, Fetched({1}, {2}, {3}), f.resource, out.arrays());
    EXPECT_EQ(f.sent().size(), 1u);
}

// Even with a swap kept, an incoming error comes back unchanged and the outputs are still filled.
TEST(AcquireSteps, IncomingErrorCorrectsWithTheIdentityAndPassesOn) {
    test::SimFixture f;
    driver::StraightenCache cache;
    cache.store(f.resource, kSwapXY);
    Block out;
    const sys::ErrorRecord e =
        StraightenBlock(f.io, cache, false, Error(-1), Fetched({0}, {0}, {0}), f.resource, out.arrays());
    EXPECT_EQ(e, Error(-1));
    EXPECT_EQ(out.bx, std::vector<double>{0});
    EXPECT_EQ(out.b, std::vector<double>{0});
}

TEST(AcquireSteps, FailedMatrixReadIsAnErrorAndNothingIsKept) {
    test::SimFixture f;
    // Unplugging the probe makes the matrix read fail: the error comes back, nothing is cached,
    // and the outputs still get one value per sample.
    f.visa.unplug(f.instrument().config().serial);
    driver::StraightenCache cache;
    Block out;
    const sys::ErrorRecord e =
        StraightenBlock(f.io, cache, false, {}, Fetched({1, 2}, {1, 2}, {1, 2}), f.resource, out.arrays());
    EXPECT_TRUE(e.status);
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(out.bx.size(), 2u);
}

// Three more calls of the same length, raw and corrected, must leave every data pointer where the
// first call put it, so blocks of one size cause no reallocation.
TEST(AcquireSteps, BlocksOfOneSizeReuseTheArrays) {
    test::SimFixture f;
    driver::StraightenCache cache;
    cache.store(f.resource, kSwapXY);
    Block out;
    const driver::Output block =
        Fetched(std::vector<double>(4096, 1.0), std::vector<double>(4096, 2.0), std::vector<double>(4096, 3.0));
    StraightenBlock(f.io, cache, false, {}, block, f.resource, out.arrays());
    const double* kept[] = {out.bx.data(), out.by.data(), out.bz.data(), out.b.data()};
    for (int i = 0; i < 3; ++i) StraightenBlock(f.io, cache, i == 1, {}, block, f.resource, out.arrays());
    const double* now[] = {out.bx.data(), out.by.data(), out.bz.data(), out.b.data()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], kept[i]);
    EXPECT_EQ(out.b.size(), 4096u);
}

TEST(AcquireSteps, FullScreenFollowsOnlyTheBusDialog) {
    // Only value 2 yields FullScreen; 0, 1 and 3 yield an empty queue.
    EXPECT_EQ(MeasureFollowUp(0), mainroutine::StateQueue{});
    EXPECT_EQ(MeasureFollowUp(1), mainroutine::StateQueue{});
    EXPECT_EQ(MeasureFollowUp(2), mainroutine::StateQueue{S::FullScreen});
    EXPECT_EQ(MeasureFollowUp(3), mainroutine::StateQueue{});
}

TEST(AcquireSteps, ContinuousMeasurementSendsNoTriggerStart) {
    test::SimFixture f;
    // Continuous measurement sends nothing and holds no value; a single block sends the start with
    // a status query under the given time-out, and holds.
    const TriggerStart cont = AcquireBlock(f.io, f.resource, true, 1000, false);
    EXPECT_FALSE(cont.holdValue);
    EXPECT_FALSE(cont.triggerError.status);
    EXPECT_TRUE(f.sent().empty());
    const TriggerStart once = AcquireBlock(f.io, f.resource, false, 1234, false);
    EXPECT_TRUE(once.holdValue);
    ASSERT_EQ(f.sent().size(), 1u);
    EXPECT_EQ(f.sent()[0], (test::SimFixture::Sent{":INIT;*STB?", 1234}));
}

TEST(AcquireSteps, TriggerErrorReachesOnlyTheBusDialog) {
    test::SimFixture f;
    TriggerStart start;
    start.chainError = Error(-7);
    start.holdValue = true;
    start.session = f.resource;
    // The timer call drops the chained error and passes session and hold flag on; the bus call
    // keeps the error, sends no trigger and still opens the dialog once.
    const BusTriggerStep timer = BusTriggerWait(f.io, 1, 5, 1000, start, {});
    EXPECT_FALSE(timer.error.status);
    EXPECT_TRUE(timer.holdValue);
    EXPECT_EQ(timer.session, f.resource);

    test::DialogUser user(f);
    user.triggers(2);
    const BusTriggerStep bus = BusTriggerWait(f.io, 2, 2, 1000, start, {});
    EXPECT_EQ(bus.error, Error(-7));
    EXPECT_EQ(f.triggersReceived(), 0u);  // an incoming error sends no trigger
    EXPECT_EQ(user.dialogsOpened, 1);
}

// The fetch waits the block's time plus the time-out: the part beyond twice the
// time-out before the read, the read at least the time-out and at most twice
// it, and a time-out of 32 bits never turns into VISA's "no time-out". Of the
// read, the part until the block is due polls nothing.
TEST(AcquireSteps, FetchWaitCoversTheBlockAndTheTimeOut) {
    // FetchWait is the wait before the read, the read's time-out and the quiet start of the read.
    // A 250 s block with 5000 ms needs 255000 ms, the read takes at most 10000, so 245000 come
    // before it and the block is due 5000 ms in; with 400 ms of a 1 s block gone, 600 + 5000 =
    // 5600 read, 600 quiet.
    struct Case {
        const char* name;
        double blockSeconds;
        uint32_t timeoutMs;
        uint64_t sinceBlockBeganMs;
        FetchWait expected;
    } cases[] = {
        {"bus: the block is in", 0.0, 5000, 0, {0, 5000, 0}},
        {"a block shorter than the time-out", 1.0, 5000, 0, {0, 6000, 1000}},
        {"part of it gone already", 1.0, 5000, 400, {0, 5600, 600}},
        {"250 s block", 250.0, 5000, 0, {245000, 10000, 5000}},
        {"250 s block, 100 s of it gone", 250.0, 5000, 100000, {145000, 10000, 5000}},
        {"250 s block, nearly due", 250.0, 5000, 248000, {0, 7000, 2000}},
        {"250 s block, long overdue", 250.0, 5000, 900000, {0, 5000, 0}},
        {"no time-out at all", 2.5, 0, 0, {2500, 0, 0}},
        {"a part of a millisecond counts whole", 0.0001, 10, 0, {0, 11, 1}},
        {"due now", 1.0, 5000, 1000, {0, 5000, 0}},
        {"no number", std::nan(""), 5000, 0, {0, 5000, 0}},
        {"VISA's no time-out stays", 10.0, UINT32_MAX, 0, {0, UINT32_MAX, 10000}},
        {"a long time-out stays finite", 0.0, 3'000'000'000u, 0, {0, 3'000'000'000u, 0}},
        {"twice a long time-out stays finite", 3e6, 3'000'000'000u, 0, {0, UINT32_MAX - 1, 3'000'000'000u}},
        {"a block beyond any wait", INFINITY, 5000, 0, {1'000'000'000'000 - 5000, 10000, 5000}},
    };
    // 0.1 ms rounds up to 1, giving 10 + 1 = 11; twice 3e9 ms is capped at UINT32_MAX - 1 so it
    // never becomes "no time-out"; an infinite block counts as 1e12 ms, split into 1e12 - 5000
    // before the read and 5000 quiet.
    for (const Case& c : cases)
        EXPECT_EQ(PlanFetchWait(c.blockSeconds, c.timeoutMs, c.sinceBlockBeganMs), c.expected) << c.name;
}

// Measuring continuously, the next block began as the last sample of this one
// was taken, however late this one was read; never more than a block before
// now, nor after it.
TEST(AcquireSteps, TheNextBlockBeganAsThisOnesLastSampleWasTaken) {
    // Now is t0 + 100 s on the wall clock and tick 90000 ms.
    const sys::TimeStamp t0 = sys::FromUnix(1'700'000'000);
    constexpr uint32_t kNowTick = 90'000;
    struct Case {
        const char* name;
        double lastSampleSeconds;  // on the instrument's clock, since t0
        double blockSeconds;
        uint32_t expected;
    } cases[] = {
        {"read at once", 100.0, 1.0, kNowTick},
        {"read 280 ms late", 99.72, 1.0, kNowTick - 280},
        {"read two blocks late", 98.0, 1.0, kNowTick - 1000},
        {"a probe clock ahead of ours", 100.5, 1.0, kNowTick},
        {"no time", std::nan(""), 1.0, kNowTick},
        {"a bus block", 99.0, 0.0, kNowTick},
    };
    // The result is now less the age of the last sample, clamped to at most one block back and
    // never ahead: 99.72 s gives 90000 - 280, 98.0 s would reach 2000 back but a 1 s block caps it
    // at 89000, and a clock ahead, no time or a 0 s block all give now.
    for (const Case& c : cases)
        EXPECT_EQ(NextBlockBeganTick(sys::AddSeconds(t0, 100.0), kNowTick, t0, c.lastSampleSeconds, c.blockSeconds),
                  c.expected)
            << c.name;
}

// What a block takes the probe: the timer's period, never faster than the
// averaging's conversions of 146.5 us; the immediate trigger at the averaging's
// pace; a bus-triggered block is in once its triggers were sent.
TEST(AcquireSteps, BlockSecondsByTriggerSource) {
    // Timer source: count x max(period, averaging x 146.5 us), so 25 x max(0.04, 0.1465) = 3.6625
    // s and with averaging 0 just 25 x 0.04 = 1.0; immediate: count x averaging x 146.5 us; bus:
    // 0.
    struct Case {
        uint16_t source;
        double period;
        uint16_t count, averaging;
        double expected;
    } cases[] = {
        {1, 10.0, 25, 10, 250.0},          {1, 0.04, 25, 1000, 25 * 0.1465}, {0, 0.0001465, 4096, 1000, 4096 * 0.1465},
        {0, 10.0, 100, 1, 100 * 1.465e-4}, {2, 10.0, 25, 10, 0.0},           {1, 0.04, 25, 0, 1.0},
    };
    for (const Case& c : cases) {
        // A default config per case, with only the four trigger and averaging fields set.
        config::ZorvixConfig cfg;
        cfg.TrigSource = c.source;
        cfg.TrigPeriod = c.period;
        cfg.TrigCount = c.count;
        cfg.AvgCount = c.averaging;
        EXPECT_NEAR(BlockSeconds(cfg), c.expected, 1e-9) << c.source << " " << c.period << " " << c.averaging;
    }
}
