#pragma once
// The main routine's states and the queue of states still to run.
#include <cstdint>
#include <string_view>
#include <vector>

namespace hm::mainroutine {

enum class UIState : uint32_t {
    FlushSM = 0,
    AdjustUIF = 1,
    FullScreen = 2,
    ReadSettings = 3,
    SaveSettings = 4,
    InitVariables = 5,
    Open = 6,
    InitStart = 7,
    Init = 8,
    ThermometerDisplay = 9,
    Idle = 10,
    Measure = 11,
    Plot = 12,
    Record = 13,
    Replay = 14,
    OverRange = 15,
    Alarm = 16,
    UpdateInstrList = 17,
    ClearPlot = 18,
    Close = 19,
    Unit = 20,
    PlotDisplay = 21,
    ZorvixError = 22,
    Message = 23,
    CloseMessage = 24,
    NoInstrument = 25,
    OlderFirmware = 26,
    Initializing = 27,
    FailedToInitialize = 28,
    ResetUIF = 29,
};

inline constexpr uint32_t kStateCount = 30;

// The state's display text ("UI: Measure"); "" for a value outside the enumeration.
std::string_view StateText(UIState state);

// Element 0 is the front: the next state to run.
using StateQueue = std::vector<UIState>;

struct NextState {
    UIState nextState;
    StateQueue statesQueueOut;
};

// Takes the front state off the queue; an empty queue yields "UI: Idle".
NextState SMGetNextState(StateQueue statesQueueIn);

// Appends a request to the pending queue. A request holding "UI: Flush SM" drops
// the pending queue and everything up to and including its last marker.
StateQueue SMInsertState(const StateQueue& newStates, StateQueue statesQueueIn);

// The empty request.
inline StateQueue SMEmptyState() { return {}; }

// Joins requests in order.
StateQueue Join(std::initializer_list<StateQueue> parts);

}  // namespace hm::mainroutine
