/*
 * Text parsing of the identification and capability answers: the first answer line is cut into
 * maker, model and version parts, and the capability answer into ranges and unit/divisor pairs.
 */
#include "driver/Identification.h"

#include "driver/DriverText.h"
#include "platform/system/NumberText.h"

namespace hm::driver {

bool IsZorvixIdentification(std::string_view answer) {
    // An answer shorter than the prefix compares only its own bytes and so never matches.
    return answer.substr(0, kZorvixIdentificationPrefix.size()) == kZorvixIdentificationPrefix;
}

IdentificationInfo ParseIdentification(std::string_view identification) {
    const std::string_view line = SplitAt(identification, "\n").before;
    const SplitText atModel = SplitAt(line, ",Z");
    const std::string_view maker = atModel.before;
    const std::string_view modelPart = SubText(atModel.from, 1);  // begins with "Z"
    const SplitText atVersion = SplitAt(modelPart, ",el");
    const std::string_view identity = atVersion.before;
    // "Maker,Z1,SN,el2,fw 3.1" gives maker "Maker", identity "Z1,SN" and version part "el2,fw
    // 3.1"; with no ",Z" the maker is the whole line and both other parts are empty.
    const std::string_view versionPart = SubText(atVersion.from, 1);  // begins with "el"
    // Blanks between "fw" and the number are skipped.
    const double fw = sys::ScanDouble(AfterFirst(versionPart, "fw"));

    IdentificationInfo out;
    // The two newlines take the place of the two dropped commas, so the text fits in the line's
    // length.
    out.info.reserve(line.size() + 2);
    out.info.append(maker).append("\n").append(identity).append("\n").append(versionPart);
    out.fwVersion = fw;
    return out;
}

std::vector<std::string_view> CommaItems(std::string_view part) {
    std::vector<std::string_view> items;
    size_t i = 0;
    for (;;) {
        while (i < part.size() && part[i] == ',') ++i;
        // "a,,b," gives "a", "b" and an empty item.
        if (i == part.size()) {
            // Trailing commas, or no item at all, give one empty item at the end.
            items.emplace_back();
            return items;
        }
        const size_t end = part.find(',', i);
        if (end == std::string_view::npos) {
            items.push_back(part.substr(i));
            return items;
        }
        items.push_back(part.substr(i, end - i));
        i = end;
    }
}

Capabilities ParseCapabilities(std::string_view answer) {
    const SplitText cut = SplitAt(answer, ";");
    Capabilities caps;
    // "Auto" goes in front of whatever the instrument lists.
    caps.ranges.emplace_back("Auto");
    for (std::string_view item : CommaItems(cut.before)) caps.ranges.emplace_back(item);

    const std::vector<std::string_view> unitItems = CommaItems(SubText(cut.from, 1));
    for (size_t i = 0; i < unitItems.size(); i += 2) {
        caps.units.emplace_back(unitItems[i]);
        // A unit with no divisor after it gets 0; an answer with no ";" still yields one empty
        // unit with divisor 0.
        caps.divisors.push_back(i + 1 < unitItems.size() ? sys::ScanDouble(unitItems[i + 1]) : 0.0);
    }
    return caps;
}

Capabilities BuiltInCapabilities() {
    return {{"Auto", "0.1 T", "0.5 T", "3 T", "20 T"},
            {"T", "MT", "GAUSs", "KGAUss", "MAHZp"},
            {1000000, 1000, 100, 100000, 23486.6}};
}

}  // namespace hm::driver
