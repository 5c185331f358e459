/*
 * Splits one sample line into its ten TAB-separated fields and turns them into a block number,
 * values scaled by the matching unit's divisor, a time stamp and the comment, with a flag for a
 * unit or serial number that does not fit the instrument in use.
 */
#include "records/RecordParse.h"

#include <array>

#include "platform/system/NumberText.h"
#include "platform/system/TextLineReader.h"
#include "records/TimeStampText.h"

namespace hm::records {

namespace {

constexpr size_t kFields = 10;
constexpr std::string_view kRawUnits = "ADC";

// Fields 1 to 9 between TABs, field 10 the rest of the line.
std::array<std::string_view, kFields> SplitFields(std::string_view line) {
    std::array<std::string_view, kFields> fields{};
    // Fields 0 to 8; a line with fewer TABs ends early and leaves the later fields empty, so
    // "5\t1.2" gives field 0 "5" and field 1 "1.2".
    for (size_t i = 0; i + 1 < kFields; ++i) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            fields[i] = line;
            return fields;
        }
        fields[i] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    // After nine TABs the whole remainder, TABs included, is the comment.
    fields[kFields - 1] = line;
    return fields;
}

}  // namespace

RecordParseResult RecordParse(std::string_view line, std::span<const std::string> units,
                              std::span<const double> divisors, std::string_view serialNo,
                              std::string_view selectedUnits) {
    const std::array<std::string_view, kFields> field = SplitFields(line);
    RecordParseResult r;
    r.blockNo = sys::LeadingNumber(field[0]);

    const std::string_view unit = field[5];
    // units.size() stands for no match, so the divisor check and `listed` below both find nothing.
    size_t index = units.size();  // none
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == unit) {
            index = i;
            break;
        }
    }
    // Without a divisor the values are 0, also where the text says "Inf" or "NaN".
    if (index < divisors.size()) {
        const double divisor = divisors[index];
        r.b = sys::ScanDoubleOrNonFinite(field[1]) * divisor;
        r.bx = sys::ScanDoubleOrNonFinite(field[2]) * divisor;
        r.by = sys::ScanDoubleOrNonFinite(field[3]) * divisor;
        r.bz = sys::ScanDoubleOrNonFinite(field[4]) * divisor;
    }

    r.timestamp = TimeStampIn(field[7]).timeStamp;  // its error is not the caller's concern
    r.comment = field[9];

    const std::string_view listed = index < units.size() ? std::string_view(units[index]) : std::string_view();
    // Example: field 6 "ADC" while "uT" is selected flags the line even when field 9 equals
    // serialNo.
    r.unitsQuestionable = field[8] != serialNo || (unit == kRawUnits) != (selectedUnits == kRawUnits) || listed != unit;
    return r;
}

}  // namespace hm::records
