// Each trigger source delivers blocks of TRIG:COUN samples in virtual time.
#include <gtest/gtest.h>

#include "SimStand.h"

namespace hm::test {
namespace {

constexpr uint64_t kMs = 1000000;

// The reply of ":FETC:ARR:X? n,d;:FETC:TIM?": the values and the time counter.
struct Fetched {
    std::vector<double> x;
    uint64_t time = 0;
};
Fetched FetchXAndTime(SimStand& s, int n, uint32_t timeoutMs = 10000) {
    std::string reply = s.ask(":FETC:ARR:X? " + std::to_string(n) + ",3;:FETC:TIM?", timeoutMs);
    reply.pop_back();  // line feed
    auto parts = Split(reply, ';');
    EXPECT_EQ(parts.size(), 2u) << reply;
    return {AsciiValues(parts.at(0)), TimeCounter(parts.at(1))};
}

TEST(Trigger, ImmediateTakesTheBlockAtTheFastestRateTheAveragingAllows) {
    SimStand s;
    s.clock.advance(1000);
    s.send("*RST;:TRIG:COUN 100;:AVER:COUN 2;:INIT");
    const uint32_t start = s.clock.tickMs();
    Fetched f = FetchXAndTime(s, 100);
    EXPECT_EQ(f.x.size(), 100u);
    // 100 samples of 2 conversions of 146.5 us: 29.3 ms, the read waits 30 ms.
    EXPECT_EQ(s.clock.tickMs() - start, 30u);
    EXPECT_EQ(f.time, start * kMs + 100 * 2 * sim::kConversionNs);
    EXPECT_EQ(s.statusByte(), 0);
}

TEST(Trigger, TimerTakesOneSamplePerPeriod) {
    SimStand s;
    s.send(":TRIG:SOUR TIM;:TRIG:COUN 10;:TRIG:TIM 0.040000000 s;:INIT");
    const uint32_t start = s.clock.tickMs();
    Fetched f = FetchXAndTime(s, 10);
    EXPECT_EQ(f.x.size(), 10u);
    EXPECT_EQ(s.clock.tickMs() - start, 400u);
    EXPECT_EQ(f.time, start * kMs + 400 * kMs);
    EXPECT_EQ(s.statusByte(), 0);
}

TEST(Trigger, TimerFasterThanTheAveragingAllowsWarns204) {
    SimStand s;
    s.send(":AVER:COUN 100;:TRIG:SOUR TIM;:TRIG:COUN 4;:TRIG:TIM 0.001;:INIT");
    const uint32_t start = s.clock.tickMs();
    Fetched f = FetchXAndTime(s, 4);
    EXPECT_EQ(f.x.size(), 4u);
    EXPECT_EQ(f.time, start * kMs + 4 * 100 * sim::kConversionNs);  // the averaging's pace, not the timer's
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{204});
}

// The timer takes what its counter makes: 0.000122 to 2.79 s in whole ticks
// of its 24 MHz clock (the period rounded to the nearest tick). A period
// outside is "Data out of range", one that is no number an illegal parameter;
// either way the period in force stays.
TEST(Trigger, TimerPeriodWithinTheProbesLimits) {
    struct Case {
        const char* period;
        int32_t error;  // 0: taken
    } cases[] = {
        {"0.000122000 s", 0},     // 2928 ticks
        {"0.000121990", 0},       // 2927.76 ticks round to 2928
        {"0.000121970", -222},    // 2927.28 ticks round to 2927
        {"0.000000042 s", -222},  // one tick
        {"0", -222},
        {"-1", -222},
        {"2.79", 0},
        {"2.790000020", 0},  // 66960000.48 ticks round down
        {"2.8 s", -222},
        {"10 s", -222},
        {"100000.000000000 s", -222},
        {"1e308", -222},
        {"NAN", -224},
        {"fast", -224},
    };
    for (const Case& c : cases) {
        SimStand s;
        s.send(":TRIG:TIM 0.5;:TRIG:TIM " + std::string(c.period));
        EXPECT_EQ(s.drainErrors(), c.error == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.error}) << c.period;
        EXPECT_EQ(s.device().trigger().timerSeconds == 0.5, c.error != 0) << c.period;
    }
    SimStand s;
    s.send(":TRIG:TIM 5");
    EXPECT_EQ(s.ask(":SYST:ERR?"), "-222,\"Data out of range\"\n");
}

TEST(Trigger, BusTakesOneSamplePerTrigger) {
    SimStand s;
    s.send(":TRIG:SOUR BUS;:TRIG:COUN 3;:INIT");
    std::string reply;
    EXPECT_EQ(s.exchange(":FETC:ARR:X? 3,3;:FETC:TIM?", reply, 300), visa::kErrorTimeout);
    EXPECT_EQ(s.sim.clear(s.session), visa::kSuccess);
    uint64_t lastTrigger = 0;
    for (int i = 0; i < 3; ++i) {
        s.clock.advance(10);
        lastTrigger = static_cast<uint64_t>(s.clock.tickMs()) * kMs;
        EXPECT_EQ(s.sim.assertTrigger(s.session), visa::kSuccess);
    }
    Fetched f = FetchXAndTime(s, 3, 100);
    EXPECT_EQ(f.x.size(), 3u);
    EXPECT_EQ(f.time, lastTrigger);
}

TEST(Trigger, ContinuousBlocksFollowEachOtherAndOverrunsAreReported) {
    SimStand s;
    s.send(":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 5;:TRIG:TIM 0.010000000 s;:INIT:CONT 1");
    s.send(":INIT");  // accepted silently while continuous
    Fetched first = FetchXAndTime(s, 5);
    Fetched second = FetchXAndTime(s, 5);
    EXPECT_EQ(second.time - first.time, 50 * kMs);
    EXPECT_TRUE(s.drainErrors().empty());

    s.clock.advance(100);  // two blocks complete: the older one is overwritten
    Fetched third = FetchXAndTime(s, 5);
    EXPECT_EQ(third.time - second.time, 100 * kMs);
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{206});

    s.clock.advance(200);  // four blocks: three overwritten
    FetchXAndTime(s, 5);
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{207});

    s.send(":INIT:CONT 0");
    s.clock.advance(100);
    FetchXAndTime(s, 5);  // the block under way when continuous ended
    std::string reply;
    EXPECT_EQ(s.exchange(":FETC:ARR:X? 5,3", reply, 500), visa::kErrorTimeout);  // and no more
}

TEST(Trigger, LongIdleContinuousRunCatchesUpWithoutComputingEveryBlock) {
    SimStand s;
    s.send(":TRIG:COUN 1;:INIT:CONT 1");
    s.clock.advance(600000);  // ten minutes of the fastest blocks
    Fetched f = FetchXAndTime(s, 1);
    EXPECT_EQ(f.x.size(), 1u);
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{207});
}

TEST(Trigger, MeasureAndReadStartABlockOfTheirOwn) {
    SimStand s;
    s.send(":TRIG:SOUR TIM;:TRIG:COUN 4;:TRIG:TIM 0.1");
    for (const char* query : {":MEAS:ARR:X? 4,,2;:FETC:ARR:Z? 4,2;:FETC:TIM?", ":READ:ARR:Y? 4,,2;:FETC:TIM?"}) {
        SCOPED_TRACE(query);
        const uint32_t start = s.clock.tickMs();
        std::string reply = s.ask(query);
        reply.pop_back();
        auto parts = Split(reply, ';');
        EXPECT_EQ(AsciiValues(parts.front()).size(), 4u);
        EXPECT_EQ(TimeCounter(parts.back()), start * kMs + 400 * kMs);
        EXPECT_EQ(s.clock.tickMs() - start, 400u);
    }
}

// A fetch that waits for its block is answered the moment the block completes,
// however late the bus next looks: the status byte shows no message until then
// and one from then on, and the answer holds the whole block although the next
// blocks have since overwritten part of the sample memory. A device clear while
// it waits gives the query up, not the block: a new fetch still gets it.
TEST(Trigger, AWaitingFetchIsAnsweredWhenItsBlockCompletesAndSurvivesAClear) {
    SimStand s;
    // 4096 samples of one conversion: 600.064 ms a block, one after the other.
    s.send(":TRIG:SOUR IMM;:TRIG:COUN 4096;:AVER:COUN 1;:INIT:CONT 1");
    const uint32_t start = s.clock.tickMs();
    s.send(":FETC:ARR:X? 4096,3;:FETC:TIM?");
    s.clock.advance(599);
    EXPECT_EQ(s.statusByte(), 0) << "no message before the block is complete";
    s.sim.clear(s.session);  // the query given up
    s.send(":FETC:ARR:X? 4096,3;:FETC:TIM?");
    s.clock.advance(1000);  // the bus looks again only well into the next block
    EXPECT_EQ(s.statusByte(), 0x10);
    std::string reply;
    visa::ViStatus status = visa::kSuccessMaxCount;
    while (status == visa::kSuccessMaxCount) status = s.sim.read(s.session, 1 << 16, reply);
    ASSERT_EQ(status, visa::kSuccess);
    reply.pop_back();
    const auto parts = Split(reply, ';');
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(AsciiValues(parts[0]).size(), 4096u);
    EXPECT_EQ(TimeCounter(parts[1]), start * kMs + 4096 * sim::kConversionNs);
    EXPECT_TRUE(s.drainErrors().empty()) << "no query interrupted, no block lost";
}

TEST(Trigger, AbortEndsTheBlockUnderWay) {
    SimStand s;
    s.send(":TRIG:SOUR TIM;:TRIG:COUN 10;:TRIG:TIM 0.1;:INIT");
    s.clock.advance(500);
    s.send(":ABOR");
    EXPECT_FALSE(s.device().acquisitionArmed());
    std::string reply;
    EXPECT_EQ(s.exchange(":FETC:ARR:X? 10,3", reply, 2000), visa::kErrorTimeout);
}

}  // namespace
}  // namespace hm::test
