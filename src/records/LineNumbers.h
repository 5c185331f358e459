#pragma once
// The block number of a line of a recording file, read at a byte position with
// only the bytes it needs: the decimal digits a line starts with.
#include <cstdint>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/RegularFile.h"

namespace hm::records {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A line that carries block `block`: it starts with digits whose value is `block`.
// A line without a number (the header line, an empty line) carries no block.
bool LineCarriesBlock(std::string_view line, uint32_t block);

struct LineNumber {
    bool startsWithDigit = false;
    uint32_t number = 0;  // the digits' value, 4294967295 when larger; 0 without digits
};

// The digits at `position` of `file` and nothing after them, read in small pieces
// (a line of any length costs only its digits). At or past the end of the file:
// no digit. A read error is returned with `source`.
sys::ErrorRecord LeadingNumberAt(const sys::RegularFile& file, int64_t position, LineNumber& out,
                                 std::string_view source);

}  // namespace hm::records
