#pragma once
// The instrument's SCPI error queue: first in, first out, 32 entries; an error
// that finds the queue full replaces the last entry by -350 "Queue overflow".
#include <cstdint>
#include <deque>
#include <string>

namespace hm::sim {

struct InstrumentError {
    int32_t code = 0;
    std::string message;
    bool operator==(const InstrumentError&) const = default;
};

class ErrorQueue {
  public:
    static constexpr size_t kDepth = 32;

    void push(int32_t code, std::string message);
    // The oldest entry, removed; 0 "No error" when empty.
    InstrumentError pop();
    // The oldest entry, left in place.
    InstrumentError peek() const;
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

  private:
    std::deque<InstrumentError> entries_;
};

// The errors and warnings the instrument reports.
namespace errors {
inline constexpr int32_t kUndefinedHeader = -113;
inline constexpr int32_t kMissingParameter = -109;
inline constexpr int32_t kDataOutOfRange = -222;
inline constexpr int32_t kIllegalParameterValue = -224;
inline constexpr int32_t kFileNameNotFound = -256;
inline constexpr int32_t kQueueOverflow = -350;
inline constexpr int32_t kQueryInterrupted = -410;
inline constexpr int32_t kTriggerTooFast = 204;
inline constexpr int32_t kOverRange = 205;
inline constexpr int32_t kDataOverrun = 206;
inline constexpr int32_t kDataOverrunRepeated = 207;
}  // namespace errors

// The message text of one of the codes above.
std::string ErrorMessage(int32_t code);

}  // namespace hm::sim
