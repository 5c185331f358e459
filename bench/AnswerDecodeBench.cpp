// Decoding one measurement answer of 3 x 2048 samples in each encoding, as the
// instrument sends it for a full block with temperature and time: into a fresh
// record each time, and into one record kept from block to block.
#include <benchmark/benchmark.h>

#include <string>

#include "BlockAnswers.h"
#include "driver/AnswerDecode.h"

namespace {

constexpr int kSamples = 2048;
constexpr hm::driver::Select kAll{true, true, true, true, true};

void Decode(benchmark::State& state, const std::string& answer) {
    for (auto _ : state) {
        hm::driver::Output out = hm::driver::AnswerDecode(answer, kAll);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 3 * kSamples);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer.size()));
}

void DecodeInto(benchmark::State& state, const std::string& answer) {
    hm::driver::Output out;
    for (auto _ : state) {
        hm::driver::AnswerDecodeInto(answer, kAll, out);
        benchmark::DoNotOptimize(out.X.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 3 * kSamples);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer.size()));
}

const auto kBlocks = hm::bench::FieldBlocks(kSamples);

void BM_AnswerDecodeAscii(benchmark::State& state) { Decode(state, hm::bench::AsciiAnswer(kBlocks)); }
void BM_AnswerDecodeInteger(benchmark::State& state) { Decode(state, hm::bench::IntegerAnswer(kBlocks)); }
void BM_AnswerDecodePacked16(benchmark::State& state) { Decode(state, hm::bench::PackedAnswer(kBlocks, 2)); }
void BM_AnswerDecodePacked8(benchmark::State& state) { Decode(state, hm::bench::PackedAnswer(kBlocks, 1)); }
void BM_AnswerDecodeIntoInteger(benchmark::State& state) { DecodeInto(state, hm::bench::IntegerAnswer(kBlocks)); }
void BM_AnswerDecodeIntoPacked16(benchmark::State& state) { DecodeInto(state, hm::bench::PackedAnswer(kBlocks, 2)); }

BENCHMARK(BM_AnswerDecodeAscii);
BENCHMARK(BM_AnswerDecodeInteger);
BENCHMARK(BM_AnswerDecodePacked16);
BENCHMARK(BM_AnswerDecodePacked8);
BENCHMARK(BM_AnswerDecodeIntoInteger);
BENCHMARK(BM_AnswerDecodeIntoPacked16);

}  // namespace
