// Measurements behind the README's tables, not checks: disabled, run them in a
// release build with
//   test_platform_analysis --gtest_also_run_disabled_tests --gtest_filter='ToneScan.*'
// NearbySecondTones: where the tone search near DC and half the sampling rate
// gives a tone beside a second one less exactly than the three-bin
// interpolation alone, block by block, and by how much. NoiseTable: the
// root-mean-square errors of the README's noise table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "ToneBlocks.h"

namespace hm::analysis {
namespace {

using namespace test;

// The interpolation alone, with one plan per size kept for the whole scan.
class Interpolation {
  public:
    Found operator()(const std::vector<double>& y, ToneSearch search) {
        const size_t n = y.size();
        auto& plan = plans_[n];
        if (!plan) plan = HannPlan::Make(n);
        const double mean = plan->transform(y.data()) / static_cast<double>(n);
        magnitudes_.resize(plan->bins());
        detail::PeakMagnitudes(plan->spectrum(), n, magnitudes_.data());
        const detail::PeakTone found = detail::InterpolatedTone(plan->spectrum(), magnitudes_.data(), n, mean,
                                                                detail::SearchBand(n, kDt, search));
        return {found.tone.bin, found.tone.amplitude};
    }

  private:
    std::map<size_t, std::unique_ptr<HannPlan>> plans_;
    std::vector<double> magnitudes_;
};

// How much worse than the interpolation the search came out: the blocks (and
// the sets of eight phases, by their largest errors) where it did by more than
// 1e-9, and the largest excess of each error.
struct Excess {
    long blocks = 0, worse = 0, sets = 0, worseSets = 0;
    double bin = -1.0, amplitude = -1.0;
    void add(double bins, double relative) {
        ++blocks;
        if (bins > 1e-9 || relative > 1e-9) ++worse;
        bin = std::max(bin, bins);
        amplitude = std::max(amplitude, relative);
    }
    void addSet(const Errors& search, const Errors& interpolation) {
        ++sets;
        if (search.bin > interpolation.bin + 1e-9 || search.amplitude > interpolation.amplitude + 1e-9) ++worseSets;
    }
    void print(const char* what) const {
        std::printf("%s %6ld of %6ld blocks, %5ld of %5ld sets worse; by up to %9.2g bin, %9.2g %%\n", what, worse,
                    blocks, worseSets, sets, bin, 100.0 * amplitude);
    }
};

// Distances of the second tone, in bins, grouped for the report.
int Group(double distance) {
    const double tops[] = {1.0, 2.0, 3.0, 4.0, 5.0};
    int g = 0;
    while (g < 5 && distance > tops[g]) ++g;
    return g;
}
const char* const kGroups[] = {"0.5-1 ", "1.25-2", "2.25-3", "3.25-4", "4.25-5", "5.25-8"};

struct Block {
    size_t n;
    double bin, second, ratio;
};

// The eight phases (and offsets) of one block; the tone measured is the
// strongest the band holds (of two as strong, the one nearer to the
// interpolation's).
void ScanPhases(SpectrumAnalyzer& analyzer, Interpolation& interpolate, const Block& b, Excess& a, Excess& c) {
    const ToneSearch search = b.ratio >= 1.0 ? TargetBand(b.n, b.bin) : kWhole;
    const detail::Band band = detail::SearchBand(b.n, kDt, search);
    const bool inBand = b.ratio >= 1.0 && b.second >= static_cast<double>(band.lo) - 0.5 &&
                        b.second <= static_cast<double>(band.hi) + 0.5;
    Errors search1, interpolation1, search2, interpolation2;
    bool second = false;
    for (int k = 0; k < 8; ++k) {
        std::vector<double> y = Sine(b.n, b.bin, kPi * k / 4 + 0.1, k % 2 ? 3.0 : 0.0);
        const std::vector<double> other = Sine(b.n, b.second, 2.3 * k + 0.3, 0.0, b.ratio);
        for (size_t j = 0; j < b.n; ++j) y[j] += other[j];
        const Found s = Search(analyzer, y, search), i = interpolate(y, search);
        const bool onSecond = inBand && std::fabs(i.bin - b.second) < std::fabs(i.bin - b.bin);
        const double refBin = onSecond ? b.second : b.bin, refAmplitude = onSecond ? b.ratio : 1.0;
        const double bins = std::fabs(s.bin - refBin) - std::fabs(i.bin - refBin);
        const double relative =
            (std::fabs(s.amplitude - refAmplitude) - std::fabs(i.amplitude - refAmplitude)) / refAmplitude;
        a.add(bins, relative);
        c.add(bins, relative);
        second = second || onSecond;
        (onSecond ? search2 : search1).add(s, refBin, refAmplitude);
        (onSecond ? interpolation2 : interpolation1).add(i, refBin, refAmplitude);
    }
    a.addSet(search1, interpolation1);
    c.addSet(search1, interpolation1);
    if (second) a.addSet(search2, interpolation2), c.addSet(search2, interpolation2);
}

TEST(ToneScan, DISABLED_NearbySecondTones) {
    // A tone of amplitude 1 at 1 to 4 bins from DC or half the sampling rate in
    // eighths of a bin; a second tone 0.5 to 8 bins away on either side in
    // quarters, 1/5 to 5 times as strong; stronger ones (and as strong) with a
    // Target F band round the tone, weaker ones with the whole-spectrum search;
    // eight phases and offsets.
    const double ratios[] = {0.2, 0.5, 1.0, 2.0, 5.0};
    SpectrumAnalyzer analyzer;
    Interpolation interpolate;
    Excess total, byRatioGroup[5][6];
    for (size_t n : {size_t{25}, size_t{32}, size_t{64}, size_t{256}, size_t{4096}}) {
        const double half = static_cast<double>(n) / 2.0;
        Excess byN;
        for (int edge = 0; edge < 2; ++edge)
            for (double t = 1.0; t <= 4.0 + 1e-9; t += 0.125) {
                const double bin = edge == 0 ? t : half - t;
                for (double d = 0.5; d <= 8.0 + 1e-9; d += 0.25)
                    for (double side : {-1.0, 1.0}) {
                        const double second = bin + side * d;
                        if (second < 0.05 || second > half - 0.05) continue;
                        for (int r = 0; r < 5; ++r)
                            ScanPhases(analyzer, interpolate, {n, bin, second, ratios[r]}, byN,
                                       byRatioGroup[r][Group(d)]);
                    }
            }
        char what[32];
        std::snprintf(what, sizeof what, "n %4zu:", n);
        byN.print(what);
        total.blocks += byN.blocks, total.worse += byN.worse, total.sets += byN.sets;
        total.worseSets += byN.worseSets, total.bin = std::max(total.bin, byN.bin);
        total.amplitude = std::max(total.amplitude, byN.amplitude);
    }
    for (int r = 0; r < 5; ++r)
        for (int g = 0; g < 6; ++g) {
            char what[48];
            std::snprintf(what, sizeof what, "ratio %3.1f, %s bins:", ratios[r], kGroups[g]);
            byRatioGroup[r][g].print(what);
        }
    total.print("all:");
}

TEST(ToneScan, DISABLED_NoiseTable) {
    // As ToneNoise.RmsErrorsNoWorseThanTheInterpolation, with 2000 blocks a row.
    struct Row {
        size_t n;
        double bin;
    };
    const Row rows[] = {{25, 1.0},  {25, 1.25},  {25, 1.5},   {25, 2.0},   {25, 3.3},  {25, 11.0},
                        {25, 11.5}, {256, 1.0},  {256, 1.25}, {256, 1.5}, {256, 2.0}, {256, 3.3},
                        {256, 126.5}, {256, 127.0}};
    Noise noise(27);
    SpectrumAnalyzer analyzer;
    Interpolation interpolate;
    for (const Row& row : rows) {
        double now[2] = {0, 0}, before[2] = {0, 0};
        constexpr int kBlocks = 2000;
        for (int t = 0; t < kBlocks; ++t) {
            std::vector<double> y = Sine(row.n, row.bin, 2 * kPi * noise.uniform());
            for (double& v : y) v += 0.3 * noise.gaussian();
            const Found a = Search(analyzer, y), b = interpolate(y, kWhole);
            now[0] += (a.bin - row.bin) * (a.bin - row.bin), now[1] += (a.amplitude - 1) * (a.amplitude - 1);
            before[0] += (b.bin - row.bin) * (b.bin - row.bin), before[1] += (b.amplitude - 1) * (b.amplitude - 1);
        }
        std::printf("| %zu | %g | %.3f bin | %.3f bin | %.1f %% | %.1f %% |\n", row.n, row.bin,
                    std::sqrt(before[0] / kBlocks), std::sqrt(now[0] / kBlocks), 100 * std::sqrt(before[1] / kBlocks),
                    100 * std::sqrt(now[1] / kBlocks));
    }
}

}  // namespace
}  // namespace hm::analysis
