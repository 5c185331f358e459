/*
 * Gives the display text of each state and manages the queue of pending states. Queues are taken
 * by value and returned, so a caller's own queue is never changed in place.
 */
#include "mainroutine/UIState.h"

#include <array>

namespace hm::mainroutine {

std::string_view StateText(UIState state) {
    // The texts are listed in enumeration order, so kTexts[v] is the text of state v. A new state
    // needs its text at the same position.
    static constexpr std::array<std::string_view, kStateCount> kTexts = {
        "UI: Flush SM",
        "UI: Adjust UIF",
        "UI: Full screen",
        "UI: Read Settings",
        "UI: Save Settings",
        "UI: Init variables",
        "UI: Open",
        "UI: Init Start",
        "UI: Init",
        "UI: Thermometer display",
        "UI: Idle",
        "UI: Measure",
        "UI: Plot",
        "UI: Record",
        "UI: Replay",
        "UI: OverRange",
        "UI: Alarm",
        "UI: Update Instr List",
        "UI: Clear Plot",
        "UI: Close",
        "UI: Unit",
        "UI: Plot Display",
        "UI: Zorvix Error",
        "UI: Message",
        "UI: Close Message",
        "UI: No Instrument",
        "UI: Older Firmware",
        "UI: Initializing...",
        "UI: Failed to Initialize",
        "UI: Reset UIF",
    };
    auto v = static_cast<uint32_t>(state);
    // A value cast from outside the enumeration, such as 30, gives "".
    return v < kStateCount ? kTexts[v] : std::string_view{};
}

NextState SMGetNextState(StateQueue statesQueueIn) {
    if (statesQueueIn.empty()) return {UIState::Idle, {}};
    UIState front = statesQueueIn.front();
    statesQueueIn.erase(statesQueueIn.begin());
    return {front, std::move(statesQueueIn)};
}

StateQueue SMInsertState(const StateQueue& newStates, StateQueue statesQueueIn) {
    // k = the number of states behind the last marker.
    size_t k = 0;
    bool marker = false;
    // This scans from the back, counting states until the last marker is found. For the request
    // [Open, FlushSM, Init, Idle], the count stops at 2, so the result is [Init, Idle] and the
    // pending queue and the marker are dropped.
    for (auto it = newStates.rbegin(); it != newStates.rend(); ++it, ++k) {
        if (*it == UIState::FlushSM) {
            marker = true;
            break;
        }
    }
    if (marker) return StateQueue(newStates.end() - static_cast<std::ptrdiff_t>(k), newStates.end());
    statesQueueIn.insert(statesQueueIn.end(), newStates.begin(), newStates.end());
    return statesQueueIn;
}

StateQueue Join(std::initializer_list<StateQueue> parts) {
    StateQueue out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace hm::mainroutine
