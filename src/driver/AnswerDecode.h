#pragma once
// Decoding of the instrument's answer to a measurement query. The encoding is
// recognised from the answer: "#6" integer blocks, "#5" packed blocks, anything
// else ASCII. Answers are byte strings (binary blocks may hold any byte, NUL
// included); nothing is ever read outside the answer, and a malformed answer
// gives values by the same rules instead of an error.
#include <cstdint>
#include <string_view>
#include <vector>

#include "driver/MeasureRecords.h"

namespace hm::driver {

Output AnswerDecode(std::string_view answer, const Select& select);

// The same into `out`, whose arrays keep their capacity: a caller that keeps one
// `Output` for every block allocates only when a block is larger than before.
void AnswerDecodeInto(std::string_view answer, const Select& select, Output& out);

// The steps of the decoder. A block step takes the text that holds the block
// (`text`) and the offset of its data there, leaves `text` just past the block's
// separator byte, and replaces the contents of `values`.

// `n` data bytes read as big-endian signed 32-bit integers (whole values only).
void IntegerBlockDecode(std::string_view& text, int64_t offset, int64_t n, std::vector<double>& values);
// `n` - 1 payload bytes expanded with difference width `width`.
void PackedBlockDecode(std::string_view& text, int64_t offset, int64_t n, uint8_t width, std::vector<double>& values);
// One ";"-ended list of ","-separated numbers; `text` moves past the ";".
// Always at least one value: an empty list gives 0, a trailing "," a last 0.
void AsciiAxisDecode(std::string_view& text, std::vector<double>& values);
// Characters after the first "." of the answer's text before its first blank
// (low 8 bits of the count); 0 without a ".".
uint8_t AsciiDecimals(std::string_view answer);
// The integer before the first ";" of `rest`, low 16 bits; `rest` moves past the ";".
uint16_t TemperatureDecode(std::string_view& rest);
// Two characters skipped, eight hexadecimal digits of the high 32 bits, then the
// low 32 bits' digits: nanoseconds, given in seconds.
double TimestampDecode(std::string_view rest);

// `count` big-endian signed 32-bit integers from `bytes` as doubles, in one pass
// without a branch per value.
void BigEndianInt32ToDouble(const char* bytes, size_t count, double* out);

}  // namespace hm::driver
