#include "records/RecordingFile.h"

namespace hm::records {

namespace {
bool Breaks(char c, bool keepTabs) { return c == '\r' || c == '\n' || (c == '\t' && !keepTabs); }
}  // namespace

bool NeedsRecordTextFieldChange(std::string_view text, bool keepTabs) {
    for (char c : text)
        if (Breaks(c, keepTabs)) return true;
    return false;
}

std::string RecordTextField(std::string_view text, bool keepTabs) {
    std::string out(text);
    for (char& c : out)
        if (Breaks(c, keepTabs)) c = ' ';
    return out;
}

}  // namespace hm::records
