// The tone search near DC and half the sampling rate beside a second tone: the
// rows of the README's two-tone table. The fits there weigh the bins for
// precision in noise, which undoes most of the window's taper, so that another
// tone anywhere in the block would pull them unless it is taken out first; and a
// second tone within a few bins shares the bins they fit, where they model one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ToneBlocks.h"

namespace hm::analysis {
namespace {

using namespace test;

enum class Kind { TargetBand, Strongest };

struct Row {
    size_t n;
    double bin;  // the tone of amplitude 1 looked for
    double second;
    double secondAmplitude;
    // TargetBand: a Target F band round the tone, the second tone outside it;
    // Strongest: the whole spectrum, the second tone the weaker.
    Kind kind;
    // Whether the goal holds: a second tone at least 8 bins away.
    bool goal = true;
};

// The largest errors over eight phases of the tone, four of the second tone,
// with an offset and without; and the most by which the search missed one of
// those blocks further than the interpolation did.
struct Worst {
    Errors search, interpolation;
    double binExcess = -std::numeric_limits<double>::infinity();
    double amplitudeExcess = -std::numeric_limits<double>::infinity();
    void add(Found s, Found i, double bin) {
        search.add(s, bin, 1.0);
        interpolation.add(i, bin, 1.0);
        binExcess = std::max(binExcess, std::fabs(s.bin - bin) - std::fabs(i.bin - bin));
        amplitudeExcess = std::max(amplitudeExcess, std::fabs(s.amplitude - 1.0) - std::fabs(i.amplitude - 1.0));
    }
};
Worst WorstOverPhases(SpectrumAnalyzer& analyzer, const Row& row) {
    const ToneSearch search = row.kind == Kind::TargetBand ? TargetBand(row.n, row.bin) : kWhole;
    Worst worst;
    for (int k = 0; k < 8; ++k) {
        for (int q = 0; q < 4; ++q) {
            for (double offset : {0.0, 3.0}) {
                std::vector<double> y = Sine(row.n, row.bin, kPi * k / 4 + 0.1, offset);
                const std::vector<double> second = Sine(row.n, row.second, kPi * q / 2 + 0.3, 0.0, row.secondAmplitude);
                for (size_t j = 0; j < row.n; ++j) y[j] += second[j];
                worst.add(Search(analyzer, y, search), Interpolated(y, search), row.bin);
            }
        }
    }
    return worst;
}

TEST(ToneTwoTones, RowsOfTheReadmesTable) {
    // A second tone at least 8 bins away, up to 5 times stronger (outside a
    // Target F band) or 5 times weaker: the tone within 0.01 bin and 0.5 %. The
    // fits that the second tone pulled missed these by up to 0.32 bin and 13 %.
    // Nearer (the rows without the goal, 0.5 to 4.5 bins away), the search must
    // still not miss by more than the interpolation alone, block by block (to
    // the fits' settling, 1e-8): the fits that modelled one tone where there are
    // two missed these by up to 0.5 bin and 190 % more than the interpolation,
    // and pulled fits missed the 4.5 bins row by 11 %.
    const Row rows[] = {
        {25, 1.25, 10.5, 5.0, Kind::TargetBand},         {25, 1.5, 9.5, 0.2, Kind::Strongest},
        {25, 9.0, 0.1, 5.0, Kind::TargetBand},           {25, 11.5, 3.5, 5.0, Kind::TargetBand},
        {32, 1.625, 15.9, 1.0, Kind::TargetBand},        {256, 1.25, 20.0, 5.0, Kind::TargetBand},
        {256, 2.0, 20.5, 5.0, Kind::TargetBand},         {256, 1.0, 9.0, 0.2, Kind::Strongest},
        {256, 1.5, 11.4, 0.2, Kind::Strongest},          {256, 3.5, 11.5, 5.0, Kind::TargetBand},
        {256, 126.5, 118.5, 5.0, Kind::TargetBand},      {4096, 1.5, 30.5, 5.0, Kind::TargetBand},
        {4096, 1.0, 9.0, 0.2, Kind::Strongest},          {4096, 1.125, 1.625, 0.5, Kind::Strongest, false},
        {25, 1.375, 2.375, 0.5, Kind::Strongest, false}, {4096, 2046.875, 2045.875, 0.5, Kind::Strongest, false},
        {256, 2.25, 0.25, 5.0, Kind::TargetBand, false}, {32, 14.5, 12.5, 0.5, Kind::Strongest, false},
        {32, 3.5, 0.75, 5.0, Kind::TargetBand, false},   {4096, 3.875, 6.875, 0.5, Kind::Strongest, false},
        {64, 3.75, 0.5, 5.0, Kind::TargetBand, false},   {256, 124.5, 127.75, 1.0, Kind::TargetBand, false},
        {25, 8.75, 12.0, 1.0, Kind::TargetBand, false},  {4096, 4.0, 0.75, 0.5, Kind::Strongest, false},
        {256, 2.0, 6.5, 1.0, Kind::TargetBand, false},
    };
    for (const Row& row : rows) {
        SpectrumAnalyzer analyzer;
        const Worst worst = WorstOverPhases(analyzer, row);
        const auto where = ::testing::Message() << "n " << row.n << ", bin " << row.bin << ", second " << row.second;
        // (Where the interpolation stands, Hz back to bins rounds the last digit.)
        EXPECT_LE(worst.search.bin, worst.interpolation.bin + 1e-12) << where;
        EXPECT_LE(worst.search.amplitude, worst.interpolation.amplitude + 1e-12) << where;
        EXPECT_LE(worst.binExcess, 1e-8) << where;
        EXPECT_LE(worst.amplitudeExcess, 1e-8) << where;
        if (!row.goal) continue;
        EXPECT_LE(worst.search.bin, kBinGoal) << where;
        EXPECT_LE(worst.search.amplitude, kAmplitudeGoal) << where;
    }
}

// A second tone whose largest magnitude lies in the last bin (half the sampling
// rate), the tone 3 bins below: the search for another tone must reach that
// last bin, and the tone, fitted with it taken out, comes out exact in a block
// without noise. Left in, it pulled the tone by up to 0.08 bin and 1.5 %.
TEST(ToneTwoTones, ASecondToneInTheLastBinThreeBinsAboveIsTakenOut) {
    const Row rows[] = {
        {64, 29.0, 31.6, 0.2, Kind::Strongest, false},
        {64, 28.75, 31.6, 0.2, Kind::Strongest, false},
        {64, 29.25, 31.6, 0.5, Kind::Strongest, false},
    };
    for (const Row& row : rows) {
        SpectrumAnalyzer analyzer;
        const Worst worst = WorstOverPhases(analyzer, row);
        const auto where = ::testing::Message() << "bin " << row.bin << ", second " << row.second;
        EXPECT_LE(worst.search.bin, 1e-8) << where;
        EXPECT_LE(worst.search.amplitude, 1e-8) << where;
    }
}

}  // namespace
}  // namespace hm::analysis
