/*
 * Maps a parsed SCPI unit to a command of the simulated instrument. A fixed table, built once,
 * lists each command's keyword path and whether it is the query form. For array queries it also
 * lists the axis. LookUpCommand walks the table in order and returns the first matching entry
 * together with its short-form header. Several paths can name one command, such as FORMat and
 * FORMat:DATA. A path appears twice when a command has both a set form and a query form, told
 * apart only by the query flag.
 */
#include "platform/sim/CommandTable.h"

#include <array>
#include <vector>

namespace hm::sim {

namespace {
struct Entry {
    Command command;
    // In a pattern the upper-case letters form the short form and the whole word is the long form.
    std::vector<const char*> path;  // keyword patterns; "*XXX" for a common command
    bool query;
    int axis = -1;
};

const std::vector<Entry>& Table() {
    // A function-local static, so the table is built on the first call only.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t = {
            {Command::Identify, {"*IDN"}, true},
            {Command::Reset, {"*RST"}, false},
            {Command::ClearStatus, {"*CLS"}, false},
            {Command::ServiceRequestEnable, {"*SRE"}, false},
            {Command::ServiceRequestEnableQuery, {"*SRE"}, true},
            {Command::EventStatusEnable, {"*ESE"}, false},
            {Command::EventStatusEnableQuery, {"*ESE"}, true},
            {Command::StatusByteQuery, {"*STB"}, true},
            {Command::OperationCompleteQuery, {"*OPC"}, true},
            {Command::OperationComplete, {"*OPC"}, false},
            {Command::Wait, {"*WAI"}, false},
            {Command::BusTrigger, {"*TRG"}, false},
            {Command::StatusPreset, {"STATus", "PRESet"}, false},
            {Command::RangesQuery, {"SENSe", "ALL"}, true},
            {Command::UnitsQuery, {"UNIT", "ALL"}, true},
            {Command::Range, {"SENSe"}, false},
            {Command::RangeQuery, {"SENSe"}, true},
            {Command::AutoRange, {"SENSe", "AUTO"}, false},
            {Command::AutoRangeQuery, {"SENSe", "AUTO"}, true},
            {Command::AverageCount, {"AVERage", "COUNt"}, false},
            {Command::AverageCountQuery, {"AVERage", "COUNt"}, true},
            {Command::CalibrationState, {"CALibration", "STATe"}, false},
            {Command::CalibrationStateQuery, {"CALibration", "STATe"}, true},
            {Command::CalibrationInitiate, {"CALibration", "INITiate"}, false},
            {Command::CalibrationZero, {"CALibration", "ZERo"}, false},
            {Command::Format, {"FORMat"}, false},
            {Command::Format, {"FORMat", "DATA"}, false},
            {Command::FormatQuery, {"FORMat"}, true},
            {Command::FormatQuery, {"FORMat", "DATA"}, true},
            {Command::TriggerSource, {"TRIGger", "SOURce"}, false},
            {Command::TriggerSourceQuery, {"TRIGger", "SOURce"}, true},
            {Command::TriggerCount, {"TRIGger", "COUNt"}, false},
            {Command::TriggerCountQuery, {"TRIGger", "COUNt"}, true},
            {Command::TriggerTimer, {"TRIGger", "TIMer"}, false},
            {Command::TriggerTimerQuery, {"TRIGger", "TIMer"}, true},
            {Command::Initiate, {"INITiate"}, false},
            {Command::Initiate, {"INITiate", "IMMediate"}, false},
            {Command::InitiateContinuous, {"INITiate", "CONTinuous"}, false},
            {Command::InitiateContinuousQuery, {"INITiate", "CONTinuous"}, true},
            {Command::Abort, {"ABORt"}, false},
            {Command::FetchTemperature, {"FETCh", "TEMPerature"}, true},
            {Command::FetchTime, {"FETCh", "TIMe"}, true},
            {Command::MemoryCatalog, {"MMEMory"}, true},
            {Command::MemoryCatalog, {"MMEMory", "CATalog"}, true},
            {Command::MemoryData, {"MMEMory", "DATA"}, true},
            {Command::SystemError, {"SYSTem", "ERRor"}, true},
            {Command::SystemError, {"SYSTem", "ERRor", "NEXT"}, true},
            {Command::SystemSleep, {"SYSTem", "SLEEp"}, false},
        };
        // Adds three entries per axis, nine in all, after the fixed ones. The axis index 0, 1 or 2
        // is passed on as CommandMatch::axis.
        const std::array<const char*, 3> axes{"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            t.push_back({Command::MeasureArray, {"MEASure", "ARRay", axes[a]}, true, a});
            t.push_back({Command::ReadArray, {"READ", "ARRay", axes[a]}, true, a});
            t.push_back({Command::FetchArray, {"FETCh", "ARRay", axes[a]}, true, a});
        }
        return t;
    }();
    return table;
}

// Common commands keep their text, giving "*IDN?". Others join each node's short form with leading
// colons: {"AVERage","COUNt"} as a query gives ":AVER:COUN?", and the Z fetch gives
// ":FETC:ARR:Z?".
std::string Canonical(const Entry& e) {
    std::string out;
    if (e.path.front()[0] == '*') {
        out = e.path.front();
    } else {
        for (const char* node : e.path) out += ":" + ShortForm(node);
    }
    if (e.query) out += "?";
    return out;
}

bool Matches(const Entry& e, const ScpiUnit& unit) {
    // Node counts must be equal, so units for "SENSe" and "SENSe:ALL" never match each other's
    // entries, and a query unit never matches a set entry.
    if (e.query != unit.query || e.path.size() != unit.nodes.size()) return false;
    // A common unit's single node is already upper-cased by ParseUnit, so "*idn?" matches "*IDN"
    // by plain comparison.
    if (unit.common) return e.path.front()[0] == '*' && unit.nodes.front() == e.path.front();
    // A keyword unit never matches a common entry.
    if (e.path.front()[0] == '*') return false;
    for (size_t i = 0; i < e.path.size(); ++i)
        if (!KeywordMatches(unit.nodes[i], e.path[i])) return false;
    return true;
}
}  // namespace

// Linear search in table order; the first match wins.
std::optional<CommandMatch> LookUpCommand(const ScpiUnit& unit) {
    for (const Entry& e : Table())
        if (Matches(e, unit)) return CommandMatch{e.command, e.axis, Canonical(e)};
    return std::nullopt;
}

// Returns empty for blank text, because ParseUnit gives nothing then.
std::string CanonicalHeader(const std::string& header) {
    auto unit = ParseUnit(header);
    if (!unit) return {};
    if (auto match = LookUpCommand(*unit)) return match->canonical;
    // An unknown header comes back as the trimmed, upper-cased text, including any leading ":" or
    // trailing "?".
    return Upper(Trim(header));
}

}  // namespace hm::sim
