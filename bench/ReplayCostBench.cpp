// The cost of one replayed block against the size of the recording file: a whole
// "UI: Replay" pass with the idle state's handling of the value change it raises,
// as the application runs them, on files of 1 MB to 2 GB; and the search for a
// block the user picks, with the file's pages dropped from the system's cache.
//
// The file is a recording as Record writes it: the header, then blocks of 25
// samples (about 2.4 kB) numbered from 0, written once per size and flushed to the
// disk. BM_ReplayNextBlock: the user moves the start slide to the tenth block from
// the end, which is searched for once; the benchmark then times the blocks after
// it, the running replay, which reads on from where the block before ended.
// BM_ReplaySearchingEachBlock searches every block by its number, for comparison.
// BM_PickBlockCold: RecordFind of blocks spread over the whole file, each with a
// cold cache, after the first pick that learnt the file. Counters: `file_MB`;
// `bytes` read per block or pick; for BM_ReplayNextBlock also the search of the
// first block (`search_bytes`, `search_ms`, cold); for BM_PickBlockCold the
// slowest pick (`max_ms`) and the first pick's reading of the file (`learn_ms`,
// `learn_MB`, cold).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "records/RecordFind.h"
#include "records/RecordingFile.h"
#include "records/ReplayPass.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsAndRanges.h"
#include "support/BytesRead.h"
#include "support/MainFixture.h"

namespace {

using namespace hm;
namespace ctl = screen::ctl;

constexpr int kSamples = 25;

// The 25 lines of a block after its number.
std::vector<std::string> BlockLineTails() {
    std::vector<std::string> tails;
    for (int i = 0; i < kSamples; ++i)
        tails.push_back("\t2.805612\t1.234568\t-0.350250\t2.514823\tMT\t25\t2024.05.17 08:03:" +
                        std::to_string(10 + i) + ".500000000\tZX-0042\tnear the magnet\r\n");
    return tails;
}

struct Recording {
    std::filesystem::path path;  // empty when it could not be written
    uint32_t last = 0;           // its last block
};

// Writes a recording of at most `size` bytes, whole blocks, and flushes it to the disk.
Recording WriteRecording(int64_t size) {
    Recording r;
    r.path = std::filesystem::temp_directory_path() /
             ("hm-bench-replay-" + std::to_string(::getpid()) + "-" + std::to_string(size) + ".txt");
    const int fd = ::open(r.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::vector<std::string> tails = BlockLineTails();
    std::string chunk(records::kRecordHeaderLine);
    int64_t written = 0;
    bool ok = fd >= 0;
    for (uint32_t block = 0; ok; ++block) {
        std::string lines;
        const std::string number = std::to_string(block);
        for (const std::string& tail : tails) lines += number + tail;
        const bool full = written + static_cast<int64_t>(chunk.size() + lines.size()) > size;
        if (!full) {
            chunk += lines;
            r.last = block;
        }
        if (full || chunk.size() > (8u << 20)) {
            ok = ::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
            written += static_cast<int64_t>(chunk.size());
            chunk.clear();
        }
        if (full) break;
    }
    ok = ok && ::fdatasync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) r.path.clear();
    return r;
}

// The recordings of the sizes asked for, each written once; removed at the end.
class Recordings {
  public:
    ~Recordings() {
        std::error_code ec;
        for (const auto& [size, r] : files_)
            if (!r.path.empty()) std::filesystem::remove(r.path, ec);
    }
    const Recording& ofSize(int64_t size) {
        auto it = files_.find(size);
        if (it == files_.end()) it = files_.emplace(size, WriteRecording(size)).first;
        return it->second;
    }

  private:
    std::map<int64_t, Recording> files_;
};

Recordings& Files() {
    static Recordings files;
    return files;
}

// Drops the file's pages from the system's cache: the next read goes to the disk.
void DropFromCache(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The main routine on the "File" page, in review with "Playback Delay" "0 s".
struct Reviewing : test::MainFixture {
    Reviewing(const Recording& file) {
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
    const Recording& file = Files().ofSize(FileBytes(state));
    if (file.path.empty()) {
        state.SkipWithError("cannot write the recording file");
        return;
    }
    Reviewing app(file);
    panel::Panel& p = app.panel();
    const uint32_t first = file.last - 10;

    // The block the user picked: searched for, with a cold cache.
    app.startAt(first);
    DropFromCache(file.path);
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
    const Recording& file = Files().ofSize(FileBytes(state));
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

void BM_PickBlockCold(benchmark::State& state) {
    const Recording& file = Files().ofSize(FileBytes(state));
    if (file.path.empty()) {
        state.SkipWithError("cannot write the recording file");
        return;
    }
    // The first pick reads the file once to learn it, as the replay does; the
    // picks timed are those after it.
    records::RecordOrder order;
    DropFromCache(file.path);
    const int64_t learnStart = test::BytesReadSoFar();
    const auto learnBegan = std::chrono::steady_clock::now();
    (void)records::RecordFind({}, 0, file.path, {}, &order);
    const std::chrono::duration<double, std::milli> learnTime = std::chrono::steady_clock::now() - learnBegan;
    const int64_t learnBytes = test::BytesReadSoFar() - learnStart;
    uint64_t pick = 0;
    double slowest = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Blocks spread over the file, the last one first.
        const auto block = static_cast<uint32_t>((file.last - pick * 2654435761u % (file.last + 1)));
        ++pick;
        DropFromCache(file.path);
        const int64_t before = test::BytesReadSoFar();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        const records::RecordFindResult found = records::RecordFind({}, block, file.path, {}, &order);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
        state.PauseTiming();
        bytes += test::BytesReadSoFar() - before;
        slowest = std::max(slowest, took.count());
        if (found.error.status || found.lastBlock != block) state.SkipWithError("a block was not found");
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(FileBytes(state)) / (1 << 20);
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(std::max<uint64_t>(1, pick));
    state.counters["max_ms"] = slowest;
    state.counters["learn_ms"] = learnTime.count();
    state.counters["learn_MB"] = static_cast<double>(learnBytes) / (1 << 20);
}
BENCHMARK(BM_PickBlockCold)
    ->Arg(1)
    ->Arg(16)
    ->Arg(256)
    ->Arg(2048)
    ->Iterations(32)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
