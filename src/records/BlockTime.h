#pragma once
// The time stamps of a block's samples, and their distances from the block's start.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/system/TimeStamp.h"

namespace hm::records {

// `n` time stamps: the first `start`, each further one the one before it plus
// `samplePeriod` seconds (added one after the other, not as start + i x period).
// The second form fills `out`, keeping its memory for the next block.
std::vector<sys::TimeStamp> BlockTimeStamps(size_t n, const sys::TimeStamp& start, double samplePeriod);
void BlockTimeStamps(size_t n, const sys::TimeStamp& start, double samplePeriod, std::vector<sys::TimeStamp>& out);

struct ElapsedSecondsResult {
    std::vector<double> seconds;  // time stamp i minus `start`, in seconds
    std::vector<int32_t> index;   // 0, 1, 2, ...
};
// Both as long as `timestamps`.
ElapsedSecondsResult ElapsedSeconds(std::span<const sys::TimeStamp> timestamps, const sys::TimeStamp& start);

}  // namespace hm::records
