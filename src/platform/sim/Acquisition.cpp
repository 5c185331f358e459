/*
 * Simulates triggered sampling into a rolling memory. arm starts a block of count samples. advance
 * fills timed blocks from elapsed time, while busTrigger takes one sample per trigger. complete
 * records the newest block and may re-arm, and takeBlock reports it together with how many blocks
 * went unfetched. Samples carry a running global index, nextIndex_, that samplesEndingAt maps onto
 * the memory.
 */
#include "platform/sim/Acquisition.h"

#include <algorithm>
#include <cmath>

namespace hm::sim {

void Acquisition::arm(int64_t nowNs, const TriggerSettings& settings) {
    block_ = Block{};
    block_.source = settings.source;
    // The count is clamped to 1 up to the memory size, so a whole block always fits in memory.
    block_.count = std::clamp(settings.count, 1, static_cast<int>(kSampleMemory));
    block_.averages = std::max(settings.averages, 1);
    // Each sample needs one conversion per average. A shorter timer period is raised to that time
    // and flagged tooFast.
    const int64_t fastest = kConversionNs * block_.averages;
    block_.periodNs = fastest;
    if (settings.source == TriggerSource::Timer) {
        // Timer seconds are rounded to whole nanoseconds.
        const int64_t timerNs = std::llround(settings.timerSeconds * 1e9);
        block_.tooFast = timerNs < fastest;
        block_.periodNs = std::max(timerNs, fastest);
    }
    block_.startNs = nowNs;
    armed_ = true;
}

void Acquisition::reset() {
    armed_ = false;
    block_ = Block{};
    memory_.clear();
    completed_ = fetched_ = 0;
    newest_ = FetchedBlock{};
}

void Acquisition::take(int64_t timeNs) {
    memory_.push_back(Sample{timeNs, field_.reading(timeNs, nextIndex_, block_.averages)});
    // The memory keeps only the newest kSampleMemory samples and drops the oldest from the front.
    if (memory_.size() > kSampleMemory) memory_.pop_front();
    ++nextIndex_;
}

void Acquisition::complete(int64_t lastNs, const TriggerSettings& settings, bool rearm) {
    ++completed_;
    // The first field records the index one past the block's last sample, the end that
    // samplesEndingAt takes.
    newest_ = FetchedBlock{nextIndex_, lastNs, block_.tooFast, 0};
    armed_ = false;
    if (rearm) arm(lastNs, settings);
}

void Acquisition::advance(int64_t nowNs, const TriggerSettings& settings, bool rearm) {
    while (armed_ && block_.source != TriggerSource::Bus) {
        // Example: start 0, a 10 ms period and now at 35 ms make 3 samples due.
        const int64_t due = (nowNs - block_.startNs) / block_.periodNs;
        if (due <= block_.taken) break;
        if (rearm && block_.taken == 0) {
            // Far behind (nobody asked for a long time): the blocks that the
            // memory could not hold anyway are counted, not computed.
            const int64_t blockNs = block_.periodNs * block_.count;
            const int64_t whole = (nowNs - block_.startNs) / blockNs;
            // This runs only at a block's start. All whole blocks elapsed except the last two are
            // skipped. Their indices and completion count advance as if they had run, so takeBlock
            // reports them as overwritten.
            if (whole > 2 && whole * block_.count > static_cast<int64_t>(2 * kSampleMemory)) {
                const int64_t skip = whole - 2;
                completed_ += static_cast<uint64_t>(skip);
                nextIndex_ += static_cast<uint64_t>(skip * block_.count);
                block_.startNs += skip * blockNs;
                memory_.clear();
                continue;
            }
        }
        const int target = static_cast<int>(std::min<int64_t>(due, block_.count));
        // Sample k is stamped at the end of its period, so sample 0 falls one period after the
        // start.
        for (int k = block_.taken; k < target; ++k) take(block_.startNs + (k + 1) * block_.periodNs);
        block_.taken = target;
        // The completion time is the block's nominal end, not now. A re-armed block therefore
        // starts there without drift, and the loop goes on to fill it.
        if (block_.taken == block_.count) complete(block_.startNs + block_.count * block_.periodNs, settings, rearm);
    }
}

void Acquisition::busTrigger(int64_t nowNs, const TriggerSettings& settings, bool rearm) {
    if (!armed_ || block_.source != TriggerSource::Bus) return;
    // A bus sample is stamped at the trigger time; periodNs plays no part.
    take(nowNs);
    if (++block_.taken >= block_.count) complete(nowNs, settings, rearm);
}

FetchedBlock Acquisition::takeBlock() {
    FetchedBlock b = newest_;
    // Example: 5 completed and 2 fetched give 2 overwritten. With no new block, the same newest
    // block comes back with 0.
    b.overwritten = completed_ > fetched_ ? completed_ - fetched_ - 1 : 0;
    fetched_ = completed_;
    return b;
}

std::optional<int64_t> Acquisition::blockEndNs() const {
    // Bus-triggered blocks have no time-based end.
    if (!armed_ || block_.source == TriggerSource::Bus) return std::nullopt;
    return block_.startNs + block_.count * block_.periodNs;
}

std::vector<std::array<double, 3>> Acquisition::samplesEndingAt(uint64_t endIndex, size_t n) const {
    std::vector<std::array<double, 3>> out;
    // The range is clipped to what memory still holds, so fewer than n samples may come back.
    const uint64_t first = nextIndex_ - memory_.size();
    const uint64_t end = std::min(endIndex, nextIndex_);
    uint64_t begin = end > n ? end - n : 0;
    begin = std::max(begin, first);
    for (uint64_t i = begin; i < end; ++i) out.push_back(memory_[static_cast<size_t>(i - first)].value);
    return out;
}

}  // namespace hm::sim
