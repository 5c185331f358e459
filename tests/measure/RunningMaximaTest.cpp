// The running maxima: per channel, a switch that is on keeps the largest value
// met (signed or by magnitude, as the channel says), a switch that is off passes
// the new value and clears the store; the stores live in the context and
// ResetMaxValues clears all three routines'.
#include <gtest/gtest.h>

#include <vector>

#include "measure/RunningMaxima.h"
#include "support/MainFixture.h"
#include "support/StoredMaxima.h"

namespace hm::measure {
namespace {

// One call on one channel: the switch, the new value and the expected output.
struct ValueStep {
    bool on;
    double v;
    double expected;
};

enum class Channel { B, Bx, By, Bz };

MaxValuesInputs OnChannel(Channel c, bool on, double v) {
    MaxValuesInputs in;
    switch (c) {
        case Channel::B: in.MaxB = on, in.BNew = v; break;
        case Channel::Bx: in.MaxBX = on, in.BxNew = v; break;
        case Channel::By: in.MaxBY = on, in.ByNew = v; break;
        case Channel::Bz: in.MaxBZ = on, in.BzNew = v; break;
    }
    return in;
}

double OutputOf(Channel c, const MaxValuesOutputs& out) {
    switch (c) {
        case Channel::B: return out.B;
        case Channel::Bx: return out.Bx;
        case Channel::By: return out.By;
        case Channel::Bz: return out.Bz;
    }
    return 0.0;
}

struct ValuesCase {
    const char* name;
    Channel channel;
    std::vector<ValueStep> steps;
};

TEST(Max_B_Values, KeepsTheLargestWhileTheSwitchIsOn) {
    const ValuesCase cases[] = {
        {"B grows, holds, and a switch turned off clears its store",
         Channel::B,
         {{true, 12.0, 12.0}, {true, 10.0, 12.0}, {false, 10.0, 10.0}, {true, 3.0, 3.0}}},
        {"Bx by magnitude keeps its sign", Channel::Bx, {{true, 5.0, 5.0}, {true, -7.0, -7.0}, {true, 6.0, -7.0}}},
        {"By by magnitude", Channel::By, {{true, -2.0, -2.0}, {true, 1.0, -2.0}, {true, 2.5, 2.5}}},
        {"Bz by magnitude", Channel::Bz, {{true, 0.5, 0.5}, {true, -0.25, 0.5}}},
        {"B signed: below the stored 0", Channel::B, {{true, -1.0, 0.0}}},
        {"within the tolerance the stored value stays",
         Channel::B,
         {{true, 12.0, 12.0}, {true, 12.0 * (1 + 2e-16), 12.0}}},
    };
    for (const ValuesCase& c : cases) {
        MaxValuesStore store;
        for (const ValueStep& s : c.steps)
            EXPECT_EQ(OutputOf(c.channel, Max_B_Values(store, OnChannel(c.channel, s.on, s.v))), s.expected)
                << c.name << ": " << s.v;
    }
}

TEST(Max_B_Values, ChannelsAreIndependent) {
    MaxValuesStore store;
    Max_B_Values(
        store,
        {.MaxBZ = true, .MaxBX = true, .MaxBY = true, .MaxB = true, .BzNew = 4, .ByNew = 3, .BxNew = 2, .BNew = 1});
    const MaxValuesOutputs out = Max_B_Values(store, {.MaxBZ = true, .MaxB = false, .BzNew = 1, .BNew = 0.5});
    EXPECT_EQ(out.Bz, 4.0);
    EXPECT_EQ(out.B, 0.5);
    EXPECT_EQ(store.Bz, 4.0);
    EXPECT_EQ(store.B, 0.0);
    EXPECT_EQ(store.By, 0.0);  // its switch was off in the second call
}

struct ArrayStep {
    bool on;
    std::vector<double> a;
    double expected;
};

TEST(Max_B_ValuesArray, TakesTheLargestOfTheArrayAndTheStore) {
    struct Case {
        const char* name;
        double stored;
        std::vector<ArrayStep> steps;
    } cases[] = {
        {"all below the stored 0", 0.0, {{true, {-3.0, -1.0}, 0.0}}},
        {"an element above the store, then an empty array", 4.0, {{true, {1.0, 5.0, 2.0}, 5.0}, {true, {}, 5.0}}},
        {"the store stays above", 9.0, {{true, {1.0, 5.0}, 9.0}}},
        {"off: the last element", 7.0, {{false, {1.0, 9.0, 2.0}, 2.0}, {true, {1.0}, 1.0}}},
        {"off with an empty array", 7.0, {{false, {}, 0.0}}},
    };
    for (const Case& c : cases) {
        MaxValuesStore store;
        store.Bx = c.stored;
        for (const ArrayStep& s : c.steps) {
            const MaxValuesOutputs out = Max_B_ValuesArray(store, {.MaxBX = s.on, .BxNew = s.a});
            EXPECT_EQ(out.Bx, s.expected) << c.name;
            EXPECT_EQ(store.Bx, s.on ? s.expected : 0.0) << c.name;
        }
    }
}

TEST(Max_B_ValuesFFT, LargestBSampleAndAmplitudeByMagnitude) {
    MaxValuesFFTStore store;
    const std::vector<double> b = {1.0, 9.0, 2.0};
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxB = false, .BNew = b}).B, 9.0);  // the largest, not the last
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxAmplB = true, .AmplBNew = 0.5}).AmplB, 0.5);
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxAmplB = true, .AmplBNew = -0.8}).AmplB, -0.8);
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxAmplB = true, .AmplBNew = 0.6}).AmplB, -0.8);
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxAmplB = false, .AmplBNew = 0.1}).AmplB, 0.1);
    EXPECT_EQ(store.AmplB, 0.0);
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxB = true, .BNew = b}).B, 9.0);
    const std::vector<double> lower = {3.0};
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxB = true, .BNew = lower}).B, 9.0);
    EXPECT_EQ(Max_B_ValuesFFT(store, {.MaxB = true, .BNew = {}}).B, 9.0);  // an empty array gives 0.0
}

TEST(ResetMaxValues, ClearsEveryStoreOfAllThreeRoutines) {
    test::MainFixture f;
    RunningMaximaStores& s = RunningMaximaOf(*f.ctx);
    EXPECT_EQ(&s, &RunningMaximaOf(*f.ctx));  // one set of stores per context, shared by every caller
    test::FillMaxima(s);
    ResetMaxValues(*f.ctx);
    for (double v : test::StoredMaxima(s)) EXPECT_EQ(v, 0.0);
    const std::vector<double> small = {3.0};
    EXPECT_EQ(Max_B_ValuesArray(s.array, {.MaxB = true, .BNew = small}).B, 3.0);
}

// One store per display type: "sDev" and "P-P" each keep their own for
// `Max_B_Values`, and each spectrum its own for `Max_B_ValuesFFT`.
TEST(RunningMaximaStores, EachDisplayTypeHasItsOwn) {
    RunningMaximaStores s;
    EXPECT_EQ(&StatisticsMaxima(s, 1), &s.sDev);
    EXPECT_EQ(&StatisticsMaxima(s, 2), &s.peakToPeak);
    for (uint16_t type = 3; type <= 6; ++type) EXPECT_EQ(&SpectrumMaxima(s, type), &s.fft[type - 3u]) << type;
}

}  // namespace
}  // namespace hm::measure
