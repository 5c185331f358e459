/*
 * Builds each routine's command text from its function code and reads two kinds of answer back.
 * Each query case breaks out to the text after its switch, so a function value outside the named
 * ones gets the query, or ":CAL:INIT" for calibration.
 */
#include "driver/CommandTexts.h"

#include <algorithm>

#include "platform/system/NumberText.h"

namespace hm::driver {

std::string AverageCommand(AverageFunction function, uint16_t count) {
    // Any function value other than Count queries, named or not.
    if (function == AverageFunction::Count) return ":AVER:COUN " + sys::FormatInt(count);
    return ":AVER:COUN?";
}

std::string CalibrationCommand(CalibrationFunction function) {
    switch (function) {
        case CalibrationFunction::ZERO: return ":CAL:ZER";
        case CalibrationFunction::STATeQuery: return ":CAL:STAT?";
        case CalibrationFunction::STATeON: return ":CAL:STAT ON";
        case CalibrationFunction::STATeOFF: return ":CAL:STAT OFF";
        case CalibrationFunction::INITiate: break;
    }
    return ":CAL:INIT";
}

std::string FormatCommand(FormatFunction function) {
    switch (function) {
        case FormatFunction::ASCii: return ":FORM ASC";
        case FormatFunction::INTeger: return ":FORM INT";
        case FormatFunction::PACKed1: return ":FORM PACK,1";
        case FormatFunction::PACKed2: return ":FORM PACK";
        case FormatFunction::Query: break;
    }
    return ":FORM?";
}

std::string SenseCommand(SenseFunction function, std::string_view range) {
    // Anything but SENSe asks for both the range and the auto state in one line.
    if (function != SenseFunction::SENSe) return ":SENS?;:SENS:AUTO?";
    // Only an exact "Auto" turns auto-ranging on; any other text, even "auto" or an empty one, is
    // sent as a fixed range.
    if (range == kAutoRange) return ":SENS:AUTO ON";
    std::string command = ":SENS:AUTO OFF;:SENS ";
    command += range;
    return command;
}

std::string TriggerSetupCommand(const TriggerSetup& setup) {
    // IMM is used for any source value other than TIMer and BUS.
    const char* word = "IMM";
    if (setup.source == TriggerSource::TIMer) word = "TIM";
    if (setup.source == TriggerSource::BUS) word = "BUS";
    std::string command = ":ABOR;:TRIG:SOUR ";
    command += word;
    // For example, BUS with count 5 gives ":ABOR;:TRIG:SOUR BUS;:TRIG:COUN 5".
    command += ";:TRIG:COUN " + sys::FormatInt(setup.count);
    if (setup.source == TriggerSource::TIMer) {
        // Locale-free number text: the instrument reads a point, whatever the host's locale.
        command += ";:TRIG:TIM " + sys::FormatFixed(setup.periodS, 9) + " s;:INIT:CONT ";
        command += setup.continuous ? "1" : "0";
    }
    return command;
}

std::string TriggerCommand(TriggerFunction function, const TriggerSetup& setup) {
    switch (function) {
        case TriggerFunction::Setup: return TriggerSetupCommand(setup);
        case TriggerFunction::INITiate: return ":INIT";
        case TriggerFunction::ABORt: return ":ABOR";
        case TriggerFunction::SetupQuery: break;
    }
    return kTriggerSetupQuery;
}

uint16_t AverageCountFromAnswer(std::string_view answer) {
    // The 64-bit scan is clamped before narrowing, so "-3" gives 0 and "70000" gives 65535.
    return static_cast<uint16_t>(std::clamp<int64_t>(sys::ScanInt(answer), 0, UINT16_MAX));
}

SenseAnswer SenseAnswerFromText(std::string_view answer) {
    const size_t semicolon = answer.find(';');
    if (semicolon == std::string_view::npos) return {false, std::string(answer)};
    // The compared part keeps the ";" itself: "1e-3;ON" gives range "1e-3" with auto on, and
    // "1e-3;OFF" gives auto off.
    return {answer.substr(semicolon) == ";ON", std::string(answer.substr(0, semicolon))};
}

}  // namespace hm::driver
