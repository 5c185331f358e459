/*
 * Makes text fields fit the recording file's line format: CR, LF and TAB each become a blank, so
 * each line keeps its ten tab-separated fields.
 */
#include "records/RecordingFile.h"

namespace hm::records {

namespace {
bool Breaks(char c) { return c == '\r' || c == '\n' || c == '\t'; }
}  // namespace

bool NeedsRecordTextFieldChange(std::string_view text) {
    for (char c : text)
        if (Breaks(c)) return true;
    return false;
}

std::string RecordTextField(std::string_view text) {
    // Bytes are replaced in place, so the length stays: "a\tb" becomes "a b".
    std::string out(text);
    for (char& c : out)
        if (Breaks(c)) c = ' ';
    return out;
}

}  // namespace hm::records
