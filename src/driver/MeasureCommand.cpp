/*
 * Assembles the measurement query text from a request. Each selected axis adds an array query with
 * the sample count and digit count. The first axis uses the format of the chosen function and
 * later axes are fetches. The optional temperature, time and sleep tails follow, all joined by
 * semicolons.
 */
#include "driver/MeasureCommand.h"

namespace hm::driver {
namespace {

// The format of the first selected axis ("%s? %d,,%d" or "%s? %d,%d" after the axis word).
struct AxisFormat {
    const char* head;
    const char* separator;
};

// READ and MEASure put an empty middle field (",,") between the two numbers, while FETCh uses one
// comma. Any other function value falls back to the MEASure head.
AxisFormat ArrayQueryFormat(MeasureFunction function) {
    switch (function) {
        case MeasureFunction::READ: return {":READ:ARR:", ",,"};
        case MeasureFunction::FETCh: return {":FETC:ARR:", ","};
        default: return {":MEAS:ARR:", ",,"};
    }
}

// Later axes start with ";" so they join the previous query in the same message.
constexpr AxisFormat kLaterAxisFormat{";:FETC:ARR:", ","};

std::string AxisQueryFragment(const AxisFormat& format, char axis, const MeasureRequest& request) {
    return std::string(format.head) + axis + "? " + std::to_string(request.size) + format.separator +
           std::to_string(request.digits);
}

}  // namespace

std::string MeasureCommand(const MeasureRequest& request) {
    const Select& s = request.select;
    const AxisFormat first = ArrayQueryFormat(request.function);
    std::string command;
    if (s.X) command += AxisQueryFragment(first, 'X', request);
    if (s.Y) command += AxisQueryFragment(s.X ? kLaterAxisFormat : first, 'Y', request);
    // With Y and Z selected, size 4, digits 5 and MEASure, the text is ":MEAS:ARR:Y?
    // 4,,5;:FETC:ARR:Z? 4,5".
    if (s.Z) command += AxisQueryFragment(s.X || s.Y ? kLaterAxisFormat : first, 'Z', request);
    // QueryTail
    if (s.Temperature) command += ";:FETC:TEMP?";
    if (s.Timestamp) command += ";:FETC:TIM?";
    if (request.sleep) command += ";:SYST:SLEE";
    return command;
}

}  // namespace hm::driver
