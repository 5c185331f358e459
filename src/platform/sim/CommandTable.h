#pragma once
// The commands the simulated Zorvix knows, looked up by header.
#include <optional>
#include <string>

#include "platform/sim/ScpiParser.h"

namespace hm::sim {

enum class Command {
    Identify,
    Reset,
    ClearStatus,
    ServiceRequestEnable,
    ServiceRequestEnableQuery,
    EventStatusEnable,
    EventStatusEnableQuery,
    StatusByteQuery,
    OperationCompleteQuery,
    OperationComplete,
    Wait,
    BusTrigger,
    StatusPreset,
    RangesQuery,
    UnitsQuery,
    Range,
    RangeQuery,
    AutoRange,
    AutoRangeQuery,
    AverageCount,
    AverageCountQuery,
    CalibrationState,
    CalibrationStateQuery,
    CalibrationInitiate,
    CalibrationZero,
    Format,
    FormatQuery,
    TriggerSource,
    TriggerSourceQuery,
    TriggerCount,
    TriggerCountQuery,
    TriggerTimer,
    TriggerTimerQuery,
    Initiate,
    InitiateContinuous,
    InitiateContinuousQuery,
    Abort,
    MeasureArray,
    ReadArray,
    FetchArray,
    FetchTemperature,
    FetchTime,
    MemoryCatalog,
    MemoryData,
    SystemError,
    SystemSleep,
};

struct CommandMatch {
    Command command;
    int axis = -1;          // array queries: 0 X, 1 Y, 2 Z
    std::string canonical;  // the short-form header, ":AVER:COUN?" or "*IDN?"
};

std::optional<CommandMatch> LookUpCommand(const ScpiUnit& unit);

// The canonical header of a header text ("*rst", ":AVERage:COUNt?"), or the text
// upper-cased when it names no command.
std::string CanonicalHeader(const std::string& header);

}  // namespace hm::sim
