#pragma once
// One sample line of a recording file back into values.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/TimeStamp.h"

namespace hm::records {

struct RecordParseResult {
    std::string_view comment;  // field 10 (TABs included); a view into the parsed line
    uint32_t blockNo = 0;      // field 1
    double b = 0, bx = 0;      // fields 2 and 3 times the unit's divisor: microtesla
    double by = 0;             // field 4 times the divisor
    bool unitsQuestionable = false;
    sys::TimeStamp timestamp;  // field 8; the zero time stamp when it does not read as a date
    double bz = 0;             // field 5 times the divisor
};

// Parses `line` (without its line end; the replay hands the first of the lines it
// read, "" when it read none). `units` and `divisors` are the instrument's unit
// names (with "ADC") and their microtesla per unit, `serialNo` the instrument in
// use and `selectedUnits` the unit shown.
//
// Fields 1 to 9 lie between TABs, the comment is everything after the ninth TAB;
// missing fields are empty. The block number is the leading decimal digits of
// field 1 (0 without, 4294967295 when larger). The values are decimal numbers with
// optional sign, fraction and exponent, and "NaN", "Inf", "-Inf" as Record writes
// them; a field that is not a number is 0. Each is multiplied by the divisor of
// the first unit equal to field 6 (0 when none is). Never fails; questionable when
// field 9 is not `serialNo`, when exactly one of field 6 and `selectedUnits` is
// "ADC", or when field 6 is not among `units`.
RecordParseResult RecordParse(std::string_view line, std::span<const std::string> units,
                              std::span<const double> divisors, std::string_view serialNo,
                              std::string_view selectedUnits);

}  // namespace hm::records
