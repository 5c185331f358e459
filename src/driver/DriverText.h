#pragma once
// Text operations of the driver's parsers, all clamped to the text so that no
// malformed answer can make them read outside it. Texts are byte strings: they
// may hold NUL and any other byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hm::driver {

// The piece of `text` from `offset` on, at most `length` bytes. An offset at or
// past the end gives an empty piece, a negative offset counts as 0; a negative
// length, or one that runs past the end, gives the rest.
std::string_view SubText(std::string_view text, int64_t offset, int64_t length = -1);

// `text` cut at the first occurrence of `separator`: the part before it (the
// whole text when it does not occur) and the part from the separator on (empty
// when it does not occur).
struct SplitText {
    std::string_view before;
    std::string_view from;
};
SplitText SplitAt(std::string_view text, std::string_view separator);

// The part after the first occurrence of `separator`; empty when it does not occur.
std::string_view AfterFirst(std::string_view text, std::string_view separator);

// Reads hexadecimal digits at the start of `text` (leading blanks skipped) as an
// unsigned 32-bit value, saturating at its largest value; 0 when none.
uint32_t ScanHex32(std::string_view text);

// A big-endian signed 32-bit integer from the first four bytes of `bytes`
// (which must hold at least four).
int32_t BigEndianInt32(std::string_view bytes);

}  // namespace hm::driver
