// The whole per-block pipeline, from the instrument's answer to the values the
// indicators show: decode three axes, rotate by the probe's matrix, the magnitude
// B, the sample standard deviation and peak-to-peak value of all four channels,
// the Hann spectrum and strongest tone of B, and the alarm test of the raw B
// samples. bench/numpy_pipeline.py does the same in numpy; bench/compare.sh runs
// both and prints the ratio.
//
// Every buffer lives in the Pipeline object and is reused from block to block,
// as in the measuring cycle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "BlockAnswers.h"
#include "driver/AnswerDecode.h"
#include "platform/analysis/Rotation.h"
#include "platform/analysis/SpectrumAnalyzer.h"
#include "platform/analysis/Statistics.h"

namespace {

using namespace hm::analysis;

constexpr double kSamplePeriod = 0.0005;  // 2 kHz
constexpr hm::driver::Select kAll{true, true, true, true, true};

// A probe's matrix: close to the identity, with small cross terms.
constexpr Matrix3 kMatrix{{{0.999, 0.012, -0.004}, {-0.011, 1.002, 0.007}, {0.003, -0.006, 0.998}}};

// The comparison the alarm tests use: two values closer than 1e-14 of their size
// are neither greater nor smaller than each other.
bool TolerantGreater(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return false;
    if (std::isinf(x) || std::isinf(y)) return x > y;
    int ex = 0, ey = 0;
    double mx = std::frexp(x, &ex), my = std::frexp(y, &ey);
    if (std::abs(ex - ey) >= 2) return x > y;
    if (ex == ey + 1) mx *= 2;
    if (ey == ex + 1) my *= 2;
    return mx - my > 1e-14;
}

// The raw-samples alarm of a channel against its limits (microtesla), from the
// channel's extremes.
bool RawAlarm(const Extremes& e, double min, double max) {
    return TolerantGreater(min, e.min) || TolerantGreater(e.max, max);
}

struct Indicators {
    double stdDeviation[4];
    double peakToPeak[4];
    double peakFrequency;
    double peakAmplitude;
    bool alarm;
    uint16_t temperature;
    double timestamp;
};

class Pipeline {
  public:
    explicit Pipeline(size_t n) : bx_(n), by_(n), bz_(n), b_(n) { analyzer_.Prepare(n); }

    Indicators Run(std::string_view answer) {
        hm::driver::AnswerDecodeInto(answer, kAll, decoded_);
        const size_t n = decoded_.X.size();
        const std::span<double> bx(bx_.data(), n), by(by_.data(), n), bz(bz_.data(), n), b(b_.data(), n);
        RotateWithMagnitude(kMatrix, decoded_.X, decoded_.Y, decoded_.Z, bx, by, bz, b);
        Indicators out{};
        const std::span<const double> channels[4] = {b, bx, by, bz};
        Extremes extremesOfB;
        for (int c = 0; c < 4; ++c) {
            const Spread spread = SpreadOf(channels[c]);
            out.stdDeviation[c] = spread.stdDeviation;
            out.peakToPeak[c] = spread.peakToPeak();
            if (c == 0) extremesOfB = spread.extremes;
        }
        const Tone tone = analyzer_.SpectrumAndTone(b, kSamplePeriod, {-1.0, 5.0}, magnitudes_, axis_);
        out.peakFrequency = tone.frequency;
        out.peakAmplitude = tone.amplitude;
        out.alarm = RawAlarm(extremesOfB, -20000.0, 3000.0);
        out.temperature = decoded_.Temperature;
        out.timestamp = decoded_.Timestamp;
        return out;
    }

  private:
    hm::driver::Output decoded_;
    std::vector<double> bx_, by_, bz_, b_, magnitudes_;
    SpectrumAxis axis_;
    SpectrumAnalyzer analyzer_;
};

enum class Encoding { Integer, Ascii, Packed16, Packed8 };

std::string AnswerOf(Encoding encoding, int n) {
    const auto blocks = hm::bench::FieldBlocks(n);
    switch (encoding) {
        case Encoding::Integer: return hm::bench::IntegerAnswer(blocks);
        case Encoding::Ascii: return hm::bench::AsciiAnswer(blocks);
        case Encoding::Packed16: return hm::bench::PackedAnswer(blocks, 2);
        case Encoding::Packed8: return hm::bench::PackedAnswer(blocks, 1);
    }
    return {};
}

template <Encoding kEncoding>
void BM_BlockPipeline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string answer = AnswerOf(kEncoding, n);
    Pipeline pipeline(n);
    Indicators out = pipeline.Run(answer);  // the first block of the size
    for (auto _ : state) {
        out = pipeline.Run(answer);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 3 * n);
    // What the block gave, so that compare.sh can check that numpy computed the same.
    state.counters["std_b"] = out.stdDeviation[0];
    state.counters["ptp_b"] = out.peakToPeak[0];
    state.counters["peak_hz"] = out.peakFrequency;
    state.counters["peak_amplitude"] = out.peakAmplitude;
    state.counters["alarm"] = out.alarm;
}

// The stages of the integer pipeline one by one, on the same block, to show where
// the time of a block goes.
enum class Stage { Decode, RotateWithMagnitude, Statistics, SpectrumAndTone };

template <Stage kStage>
void BM_PipelineStage(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const std::string answer = AnswerOf(Encoding::Integer, static_cast<int>(n));
    hm::driver::Output decoded;
    hm::driver::AnswerDecodeInto(answer, kAll, decoded);
    std::vector<double> bx(n), by(n), bz(n), b(n), magnitudes;
    RotateWithMagnitude(kMatrix, decoded.X, decoded.Y, decoded.Z, bx, by, bz, b);
    SpectrumAnalyzer analyzer;
    SpectrumAxis axis;
    analyzer.SpectrumAndTone(b, kSamplePeriod, {-1.0, 5.0}, magnitudes, axis);
    for (auto _ : state) {
        switch (kStage) {
            case Stage::Decode: hm::driver::AnswerDecodeInto(answer, kAll, decoded); break;
            case Stage::RotateWithMagnitude:
                RotateWithMagnitude(kMatrix, decoded.X, decoded.Y, decoded.Z, bx, by, bz, b);
                break;
            case Stage::Statistics:
                for (const auto* c : {&b, &bx, &by, &bz}) benchmark::DoNotOptimize(SpreadOf(*c));
                break;
            case Stage::SpectrumAndTone:
                benchmark::DoNotOptimize(analyzer.SpectrumAndTone(b, kSamplePeriod, {-1.0, 5.0}, magnitudes, axis));
                break;
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PipelineStage<Stage::Decode>)->Name("BM_PipelineStage/Decode")->Arg(25)->Arg(2048);
BENCHMARK(BM_PipelineStage<Stage::RotateWithMagnitude>)
    ->Name("BM_PipelineStage/RotateWithMagnitude")
    ->Arg(25)
    ->Arg(2048);
BENCHMARK(BM_PipelineStage<Stage::Statistics>)->Name("BM_PipelineStage/Statistics")->Arg(25)->Arg(2048);
BENCHMARK(BM_PipelineStage<Stage::SpectrumAndTone>)->Name("BM_PipelineStage/SpectrumAndTone")->Arg(25)->Arg(2048);

// Spectrum and tone of a block whose tone lies 1.3 bins from DC (the search
// refines it by its fits to the spectrum and to the samples) or 1.3 bins below
// half the sampling rate (the fit to the spectrum); with `second`, a tone of a
// fifth of its amplitude at a fifth of the sampling rate besides, which the
// search fits on its own and takes out first. The pipeline's tone above lies
// where the interpolation alone holds.
void BM_ToneNearEdge(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    const double bin = state.range(1) ? static_cast<double>(n) / 2.0 - 1.3 : 1.3;
    const double second = static_cast<double>(n) / 5.0 + 0.3;
    const double secondAmplitude = state.range(2) ? 5.0 : 0.0;
    std::vector<double> b(n), magnitudes;
    const double turn = 2.0 * std::numbers::pi / static_cast<double>(n);
    for (size_t j = 0; j < n; ++j) {
        const auto t = static_cast<double>(j);
        b[j] = 3000.0 + 25.0 * std::sin(turn * bin * t + 0.7) + secondAmplitude * std::sin(turn * second * t + 0.2);
    }
    SpectrumAnalyzer analyzer;
    SpectrumAxis axis;
    analyzer.SpectrumAndTone(b, kSamplePeriod, {-1.0, 5.0}, magnitudes, axis);
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.SpectrumAndTone(b, kSamplePeriod, {-1.0, 5.0}, magnitudes, axis));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToneNearEdge)->ArgNames({"n", "nyquist", "second"})->ArgsProduct({{25, 2048}, {0, 1}, {0, 1}});

BENCHMARK(BM_BlockPipeline<Encoding::Integer>)
    ->Name("BM_BlockPipeline/Integer")
    ->Arg(25)
    ->Arg(256)
    ->Arg(2048)
    ->Arg(4096);
BENCHMARK(BM_BlockPipeline<Encoding::Packed16>)
    ->Name("BM_BlockPipeline/Packed16")
    ->Arg(25)
    ->Arg(256)
    ->Arg(2048)
    ->Arg(4096);
BENCHMARK(BM_BlockPipeline<Encoding::Packed8>)
    ->Name("BM_BlockPipeline/Packed8")
    ->Arg(25)
    ->Arg(256)
    ->Arg(2048)
    ->Arg(4096);
BENCHMARK(BM_BlockPipeline<Encoding::Ascii>)->Name("BM_BlockPipeline/Ascii")->Arg(25)->Arg(256)->Arg(2048)->Arg(4096);

}  // namespace
