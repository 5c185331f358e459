/*
 * Gives each sample of a block a time, stepping from the block's start by the sample period. It
 * also turns a list of timestamps back into seconds since a start, kept beside each timestamp's
 * position.
 */
#include "records/BlockTime.h"

#include <limits>

namespace hm::records {

void BlockTimeStamps(size_t n, const sys::TimeStamp& start, double samplePeriod, std::vector<sys::TimeStamp>& out) {
    // With n of 0 the output is left empty. Any earlier contents are overwritten.
    out.resize(n);
    sys::TimeStamp t = start;
    // Each stamp is the previous one plus samplePeriod. For n = 3 and a period of 0.5 that gives
    // start, start+0.5 and start+1.0.
    for (size_t i = 0; i < n; ++i) {
        out[i] = t;
        t = sys::AddSeconds(t, samplePeriod);
    }
}

std::vector<sys::TimeStamp> BlockTimeStamps(size_t n, const sys::TimeStamp& start, double samplePeriod) {
    std::vector<sys::TimeStamp> out;
    BlockTimeStamps(n, start, samplePeriod, out);
    return out;
}

ElapsedSecondsResult ElapsedSeconds(std::span<const sys::TimeStamp> timestamps, const sys::TimeStamp& start) {
    ElapsedSecondsResult r;
    r.seconds.reserve(timestamps.size());
    r.index.reserve(timestamps.size());
    for (size_t i = 0; i < timestamps.size(); ++i) {
        r.seconds.push_back(sys::DiffSeconds(timestamps[i], start));
        // Positions at or beyond the int32 maximum all get that maximum.
        r.index.push_back(i < static_cast<size_t>(std::numeric_limits<int32_t>::max())
                              ? static_cast<int32_t>(i)
                              : std::numeric_limits<int32_t>::max());
    }
    return r;
}

}  // namespace hm::records
