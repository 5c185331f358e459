// The cost of one replayed block against the size of the recording file: a whole
// "UI: Replay" pass with the idle state's handling of the value change it raises,
// as the application runs them, on files of 1 MB to 2 GB.
//
// The file is the header, a sparse gap (one long line of zero bytes that costs
// no disk) and then the last blocks, numbered as in a file of that size (25
// samples a block, about 2.4 kB). The user moves the start slide to the tenth
// block from the end, which is searched for once; the benchmark then times the
// blocks after it. BM_ReplayNextBlock is the running replay, which reads on from
// where the block before ended; BM_ReplaySearchingEachBlock searches every block
// from the start of the file, for comparison. Counters: `file_MB`; `bytes` read
// per block; for BM_ReplayNextBlock also the search of the first block
// (`search_bytes`, `search_ms`).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "records/RecordingFile.h"
#include "records/ReplayPass.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsAndRanges.h"
#include "support/BytesRead.h"
#include "support/MainFixture.h"

namespace {

using namespace hm;
namespace ctl = screen::ctl;

constexpr uint32_t kTailBlocks = 12;  // the block searched for, ten more, and one to spare
constexpr int kSamples = 25;
constexpr double kBytesPerBlock = 2350;  // of a 25-sample block: numbers the blocks as in a full file

std::string TailBlocks(uint32_t first) {
    std::string out = "\r\n";  // ends the gap's line
    for (uint32_t b = first; b < first + kTailBlocks; ++b) {
        const std::string n = std::to_string(b);
        for (int i = 0; i < kSamples; ++i)
            out += n + "\t2.805612\t1.234568\t-0.350250\t2.514823\tMT\t25\t2024.05.17 08:03:" + std::to_string(10 + i) +
                   ".500000000\tZX-0042\tnear the magnet\r\n";
    }
    return out;
}

// A recording file of `size` bytes whose last block is `last`; removed at the end.
struct SparseRecording {
    std::filesystem::path path;
    uint32_t last = 0;

    explicit SparseRecording(int64_t size) {
        path = std::filesystem::temp_directory_path() / ("hm-bench-replay-" + std::to_string(::getpid()) + ".txt");
        last = static_cast<uint32_t>(static_cast<double>(size) / kBytesPerBlock);
        const std::string tail = TailBlocks(last + 1 - kTailBlocks);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string_view header = records::kRecordHeaderLine;
        const bool ok = fd >= 0 &&
                        ::pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
                        ::pwrite(fd, tail.data(), tail.size(), size - static_cast<int64_t>(tail.size())) ==
                            static_cast<ssize_t>(tail.size());
        if (fd >= 0) ::close(fd);
        if (!ok) path.clear();
    }
    ~SparseRecording() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
    }
};

// The main routine on the "File" page, in review with "Playback Delay" "0 s".
struct Reviewing : test::MainFixture {
    Reviewing(const SparseRecording& file) {
        panel::Panel& p = panel();
        screen::SetUnitsRings(p, {"T", "MT", "UT", "GAUSs"}, {1e6, 1e3, 1.0, 100.0}, 1);
        p.setItems(ctl::SerialNo.label, {"ZX-0042"});
        p.set(ctl::RecordFile, file.path.string());
        p.set(ctl::CurBlock, file.last + 1);
        p.set(ctl::EndingBlockSlide, file.last);
        p.set(ctl::PlaybackDelay, uint8_t{records::kDelay0s});
        p.set(ctl::Review, true);
        p.set(ctl::Hold, false);
    }
    // The user moves the start slide to `block`.
    void startAt(uint32_t block) {
        panel().userInput(ctl::StartingBlockSlide.label, panel::Value{block});
        handleEvents();
    }
    // One pass of "UI: Replay", then the idle state's handlers of its value changes.
    void replayOneBlock() {
        records::ReplayRecordedBlock(*ctx);
        handleEvents();
    }
    void handleEvents() {
        while (panel().pendingEvents() > 0) controller::SMIdle(*ctx, 0);
    }
};

int64_t FileBytes(const benchmark::State& state) {
    return std::min<int64_t>(state.range(0) << 20, records::kMaxRecordingFileBytes);
}

void BM_ReplayNextBlock(benchmark::State& state) {
    const SparseRecording file(FileBytes(state));
    if (file.path.empty()) {
        state.SkipWithError("cannot write the recording file");
        return;
    }
    Reviewing app(file);
    panel::Panel& p = app.panel();
    const uint32_t first = file.last - 10;

    // The block the user picked: found by a search from the start of the file.
    app.startAt(first);
    const int64_t searchStart = test::BytesReadSoFar();
    const auto searchBegan = std::chrono::steady_clock::now();
    app.replayOneBlock();
    const std::chrono::duration<double, std::milli> searchTime = std::chrono::steady_clock::now() - searchBegan;
    const int64_t searchBytes = test::BytesReadSoFar() - searchStart;
    const int32_t secondBlockStart = p.get(ctl::FileOffset);

    const int64_t loopStart = test::BytesReadSoFar();
    for (auto _ : state) {
        if (p.get(ctl::StartingBlockSlide) == 0) {  // after the last block: on again from the second
            state.PauseTiming();
            p.set(ctl::StartingBlockSlide, first + 1);
            p.set(ctl::FileOffset, secondBlockStart);
            p.set(ctl::Hold, false);
            state.ResumeTiming();
        }
        app.replayOneBlock();
    }
    if (p.get(ctl::BArray).size() != kSamples) state.SkipWithError("a block came back short");
    state.counters["file_MB"] = static_cast<double>(FileBytes(state)) / (1 << 20);
    state.counters["bytes"] = static_cast<double>(test::BytesReadSoFar() - loopStart) /
                              static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["search_bytes"] = static_cast<double>(searchBytes);
    state.counters["search_ms"] = searchTime.count();
}
BENCHMARK(BM_ReplayNextBlock)->Arg(1)->Arg(16)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_ReplaySearchingEachBlock(benchmark::State& state) {
    const SparseRecording file(FileBytes(state));
    if (file.path.empty()) {
        state.SkipWithError("cannot write the recording file");
        return;
    }
    Reviewing app(file);
    panel::Panel& p = app.panel();
    const uint32_t first = file.last - 10;
    app.startAt(first);
    const int64_t loopStart = test::BytesReadSoFar();
    for (auto _ : state) {
        if (p.get(ctl::StartingBlockSlide) == 0) {
            state.PauseTiming();
            p.set(ctl::StartingBlockSlide, first);
            p.set(ctl::Hold, false);
            state.ResumeTiming();
        }
        p.set(ctl::FileOffset, int32_t{-1});
        app.replayOneBlock();
    }
    state.counters["file_MB"] = static_cast<double>(FileBytes(state)) / (1 << 20);
    state.counters["bytes"] = static_cast<double>(test::BytesReadSoFar() - loopStart) /
                              static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_ReplaySearchingEachBlock)->Arg(1)->Arg(16)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
