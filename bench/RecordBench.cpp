// The recording file's hot paths for a full block of 2048 samples: Record
// appending it to a file, RecordParse over its lines, and the replay reading it
// back from a byte position.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/TimeStamp.h"
#include "records/BlockTime.h"
#include "records/Record.h"
#include "records/RecordParse.h"
#include "records/RecordingFile.h"
#include "records/ReplayRead.h"

namespace {

// A full block, 2048 samples per channel, is the unit every benchmark below writes, parses or
// reads back.
constexpr size_t kSamples = 2048;
// Six units and six divisors, handed together to RecordParse and ReplayStep so that each recorded
// line can be converted by its unit.
const std::vector<std::string> kUnits = {"T", "MT", "GAUSs", "KGAUss", "MAHZp", "ADC"};
const std::vector<double> kDivisors = {1000000, 1000, 100, 100000, 23486.6, 1};

// A field near a magnet with a small tone and a little noise, in millitesla.
struct Block {
    std::vector<double> b, bx, by, bz;
    std::vector<hm::sys::TimeStamp> times;
};

Block MakeBlock() {
    Block k;
    for (size_t i = 0; i < kSamples; ++i) {
        const double x = 1.2 + 0.025 * std::sin(0.12 * i) + 1e-5 * static_cast<double>(i % 7);
        const double y = -0.35 + 2e-6 * static_cast<double>(i % 5);
        const double z = 2.8 + 0.025 * std::cos(0.12 * i);
        k.bx.push_back(x);
        k.by.push_back(y);
        k.bz.push_back(z);
        k.b.push_back(std::sqrt(x * x + y * y + z * z));
    }
    k.times = hm::records::BlockTimeStamps(kSamples, hm::sys::FromUnix(1715932987), 0.04);
    return k;
}

// The process id in the name keeps separate runs of the program from writing into the same
// temporary file.
std::filesystem::path BenchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".txt");
}

// The temporary stream creates or empties the file and closes it at the end of the statement.
void Truncate(const std::filesystem::path& path) { std::ofstream(path, std::ios::binary | std::ios::trunc); }

void BM_RecordBlock(benchmark::State& state) {
    const Block k = MakeBlock();
    const std::filesystem::path path = BenchFile("hm-bench-record");
    Truncate(path);
    // The block number rises with each iteration, so every appended block is recorded under a
    // different number.
    uint32_t block = 1;
    for (auto _ : state) {
        const auto written = hm::records::Record(path, 25, k.times, block++, k.b, k.bx, k.by, k.bz, "MT", "ZX-0042",
                                                 "bench run near the magnet");
        if (written.error.status) state.SkipWithError(written.error.source.c_str());
        // Timing is paused around the truncation, so emptying the file is not counted in the
        // block's cost.
        if (block % 256 == 0) {  // keep the file below about 64 MB
            state.PauseTiming();
            Truncate(path);
            state.ResumeTiming();
        }
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSamples));
}
BENCHMARK(BM_RecordBlock)->Unit(benchmark::kMillisecond);

// The lines of one recorded block, as the replay reads them.
std::vector<std::string> RecordedLines(const std::filesystem::path& path) {
    const Block k = MakeBlock();
    Truncate(path);
    // Block 0 is written into the freshly emptied file, so the file holds exactly one header and
    // one block.
    hm::records::Record(path, 25, k.times, 0, k.b, k.bx, k.by, k.bz, "MT", "ZX-0042", "bench run near the magnet");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A trailing carriage return is dropped so that each line is parsed the same whether the
        // file ends its lines in CRLF or LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    lines.erase(lines.begin());  // the header
    return lines;
}

void BM_RecordParseBlock(benchmark::State& state) {
    const std::filesystem::path path = BenchFile("hm-bench-parse");
    const std::vector<std::string> lines = RecordedLines(path);
    // The lines are already in memory, so parsing needs no file.
    std::filesystem::remove(path);
    for (auto _ : state) {
        // Summing b keeps each parse's result in use, so the parses cannot be optimised away.
        double sum = 0;
        for (const std::string& line : lines) {
            const auto r = hm::records::RecordParse(line, kUnits, kDivisors, "ZX-0042", "MT");
            sum += r.b;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_RecordParseBlock)->Unit(benchmark::kMillisecond);

void BM_ReplayStepBlock(benchmark::State& state) {
    const std::filesystem::path path = BenchFile("hm-bench-replay");
    // Only the written file is needed here, so the returned lines are dropped.
    RecordedLines(path);
    hm::records::ReplayBlock block;
    for (auto _ : state) {
        // Reading starts at the byte offset given by the header line's length, and the same
        // ReplayBlock is reused from step to step.
        hm::records::ReplayStep({}, path, static_cast<int32_t>(hm::records::kRecordHeaderLine.size()), 0, kUnits,
                                kDivisors, "ZX-0042", "MT", block);
        if (block.b.size() != kSamples) state.SkipWithError("short block");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSamples));
}
BENCHMARK(BM_ReplayStepBlock)->Unit(benchmark::kMillisecond);

}  // namespace
