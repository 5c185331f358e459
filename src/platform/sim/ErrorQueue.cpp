/*
 * Keeps the instrument's error queue and the message text for each error code. push appends until
 * kDepth entries are held. pop and peek read from the front and report code 0 when nothing is
 * queued.
 */
#include "platform/sim/ErrorQueue.h"

namespace hm::sim {

void ErrorQueue::push(int32_t code, std::string message) {
    // When the queue is full the new error is dropped and the last entry becomes the overflow
    // error. The size stays at 32, and repeated overflows leave a single overflow entry at the
    // end.
    if (entries_.size() >= kDepth) {
        entries_.back() = InstrumentError{errors::kQueueOverflow, ErrorMessage(errors::kQueueOverflow)};
        return;
    }
    entries_.push_back(InstrumentError{code, std::move(message)});
}

InstrumentError ErrorQueue::pop() {
    // An empty queue reads as code 0 "No error", so callers need no emptiness check.
    if (entries_.empty()) return InstrumentError{0, "No error"};
    InstrumentError e = std::move(entries_.front());
    entries_.pop_front();
    return e;
}

InstrumentError ErrorQueue::peek() const {
    if (entries_.empty()) return InstrumentError{0, "No error"};
    return entries_.front();
}

std::string ErrorMessage(int32_t code) {
    switch (code) {
        case 0: return "No error";
        case errors::kUndefinedHeader: return "Undefined header";
        case errors::kMissingParameter: return "Missing parameter";
        case errors::kDataOutOfRange: return "Data out of range";
        case errors::kIllegalParameterValue: return "Illegal parameter value";
        case errors::kFileNameNotFound: return "File name not found";
        case errors::kQueueOverflow: return "Queue overflow";
        case errors::kQueryInterrupted: return "Query INTERRUPTED";
        case errors::kTriggerTooFast: return "Trigger too fast";
        case errors::kOverRange: return "Over range";
        case errors::kDataOverrun: return "Data overrun";
        // Both overrun codes share one text; only the code tells them apart.
        case errors::kDataOverrunRepeated: return "Data overrun";
        // Any other code gets the generic device-specific text.
        default: return "Device-specific error";
    }
}

}  // namespace hm::sim
