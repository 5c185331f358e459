#pragma once
// What every driver routine needs besides its own inputs: the VISA backend and
// the run-time whose pump keeps the windows alive while an exchange waits, and
// what the exchanges leave for the next one.
#include <cstdint>
#include <optional>
#include <string>

namespace hm::visa {
class Visa;
class SemaphoreRegistry;
}  // namespace hm::visa
namespace hm::panel {
class Runtime;
}

namespace hm::driver {

// "VISA resource": the instrument's resource name. The session behind it is
// found in the VISA layer's session registry.
using VisaResource = std::string;

// A query written whose answer the user's input left unread (WriteAndRead.h):
// the session and the text as written.
struct QueryInFlight {
    VisaResource session;
    std::string text;
};

struct DriverIo {
    visa::Visa& visa;
    visa::SemaphoreRegistry& semaphores;
    panel::Runtime& runtime;
    // The query in flight, if any: awaited again, it is not written again; any
    // other exchange clears it first, so that its answer cannot reach that one.
    std::optional<QueryInFlight> queryInFlight{};
    // How many messages, device clears, triggers, opens and closes the driver
    // has sent (NoteProbeTouched): while it stays the same, nothing has touched
    // the probe. And the run-time's tick of the last of them.
    uint64_t probeTouches = 0;
    uint32_t lastTouchTick = 0;
};

}  // namespace hm::driver
