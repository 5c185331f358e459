#pragma once
// The three encodings of array answers and the joining of one message's answers.
//   ASCII:   values with "." and the asked-for decimals, separated by ",".
//   INTeger: "#6", six digits (4 bytes per sample), big-endian int32 per sample.
//   PACKed:  "#5", five digits (1 + payload length), the width digit (2 or 1),
//            the first sample as big-endian int32, then the differences as
//            big-endian int16 or int8. A difference that does not fit is clamped
//            and the rest carried into the next one, so the sum never wraps.
// Before every array block after the first, filler bytes make its data start at
// a multiple of 4 counted from the start of the reply.
#include <cstdint>
#include <string>
#include <vector>

namespace hm::sim {

enum class DataFormat { Ascii, Integer, Packed2, Packed1 };

struct Answer {
    std::string bytes;
    bool arrayBlock = false;  // a binary array block: aligned by filler bytes
};

inline constexpr size_t kArrayHeaderLength = 8;  // "#6nnnnnn" and "#5nnnnnw"
inline constexpr char kFillerByte = ' ';

std::string EncodeAscii(const std::vector<double>& values, int decimals);
std::string EncodeIntegerBlock(const std::vector<int32_t>& values);
std::string EncodePackedBlock(const std::vector<int32_t>& values, int width);

// The reply to one message: the answers joined by ";" and ended by a line feed;
// empty when the message asked nothing.
std::string JoinReply(const std::vector<Answer>& answers);

}  // namespace hm::sim
