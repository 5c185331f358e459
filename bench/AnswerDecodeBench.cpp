// Decoding one measurement answer of 3 x 2048 samples in each encoding, as the
// instrument sends it for a full block with temperature and time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/AnswerDecode.h"

namespace {

constexpr int kSamples = 2048;
constexpr hm::driver::Select kAll{true, true, true, true, true};
const std::string kRest = "25;0x00000001A2B3C4D5";

// A field near a magnet with a small tone and a little ripple, in whole microtesla.
std::vector<std::vector<int32_t>> Blocks() {
    std::vector<std::vector<int32_t>> blocks(3, std::vector<int32_t>(kSamples));
    const int32_t base[3] = {1200, -350, 2800};
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < kSamples; ++i)
            blocks[axis][i] =
                base[axis] + static_cast<int32_t>(std::lround(25 * std::sin(0.12 * i + axis))) + (i * 7 + axis) % 5;
    return blocks;
}

void BigEndian(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Digits(size_t v, int width) {
    std::string d = std::to_string(v);
    return std::string(width - d.size(), '0') + d;
}

void Fill(std::string& s) {
    while ((s.size() + 8) % 4 != 0) s.push_back('\0');
}

std::string Ascii() {
    std::string s;
    for (const auto& block : Blocks()) {
        for (int i = 0; i < kSamples; ++i) s += (i ? "," : "") + std::to_string(block[i]) + ".12345";
        s += ';';
    }
    return s + kRest;
}

std::string Integer() {
    std::string s;
    for (const auto& block : Blocks()) {
        Fill(s);
        s += "#6" + Digits(4 * block.size(), 6);
        for (int32_t v : block) BigEndian(s, static_cast<uint32_t>(v), 4);
        s += ';';
    }
    return s + kRest;
}

std::string Packed(int width) {
    std::string s;
    for (const auto& block : Blocks()) {
        Fill(s);
        std::string payload;
        BigEndian(payload, static_cast<uint32_t>(block[0]), 4);
        for (int i = 1; i < kSamples; ++i) BigEndian(payload, static_cast<uint32_t>(block[i] - block[i - 1]), width);
        s += "#5" + Digits(payload.size() + 1, 5) + std::to_string(width) + payload + ';';
    }
    return s + kRest;
}

void Decode(benchmark::State& state, const std::string& answer) {
    for (auto _ : state) {
        hm::driver::Output out = hm::driver::AnswerDecode(answer, kAll);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 3 * kSamples);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer.size()));
}

void BM_AnswerDecodeAscii(benchmark::State& state) { Decode(state, Ascii()); }
void BM_AnswerDecodeInteger(benchmark::State& state) { Decode(state, Integer()); }
void BM_AnswerDecodePacked16(benchmark::State& state) { Decode(state, Packed(2)); }
void BM_AnswerDecodePacked8(benchmark::State& state) { Decode(state, Packed(1)); }

BENCHMARK(BM_AnswerDecodeAscii);
BENCHMARK(BM_AnswerDecodeInteger);
BENCHMARK(BM_AnswerDecodePacked16);
BENCHMARK(BM_AnswerDecodePacked8);

}  // namespace
