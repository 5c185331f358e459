/*
 * Big-endian binary flattening: FlatWriter appends fixed-width numbers and count-prefixed texts,
 * and FlatReader reads them back in the same order, marking itself incomplete rather than failing
 * when data runs out.
 */
#include "platform/system/Flatten.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace hm::sys {

void FlatWriter::be(uint64_t v, int width) {
    // Most significant byte first: u16(0x1234) appends 0x12 then 0x34.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        bytes_.push_back(static_cast<char>(static_cast<uint8_t>(v >> shift)));
}

void FlatWriter::u8(uint8_t v) { be(v, 1); }
void FlatWriter::u16(uint16_t v) { be(v, 2); }
void FlatWriter::u32(uint32_t v) { be(v, 4); }
void FlatWriter::i32(int32_t v) { be(static_cast<uint32_t>(v), 4); }
// A double goes out as its 64-bit pattern, so values read back bit for bit.
void FlatWriter::f64(double v) { be(std::bit_cast<uint64_t>(v), 8); }
void FlatWriter::boolean(bool v) { be(v ? 1 : 0, 1); }

void FlatWriter::text(std::string_view v) {
    // The count is a signed 32-bit number; a longer text cannot be stored whole.
    const size_t n = std::min<size_t>(v.size(), std::numeric_limits<int32_t>::max());
    i32(static_cast<int32_t>(n));
    bytes_.append(v.substr(0, n));
}

uint64_t FlatReader::be(int width) {
    const size_t w = static_cast<size_t>(width);
    uint64_t v = 0;
    // pos_ can already lie past the end after an earlier short read, so it is tested before the
    // subtraction.
    if (pos_ <= data_.size() && data_.size() - pos_ >= w) {
        for (size_t i = 0; i < w; ++i) v = (v << 8) | static_cast<uint8_t>(data_[pos_ + i]);
    } else {
        complete_ = false;
    }
    // The position advances even on a short read, so every later read also fails and returns 0.
    pos_ += w;
    return v;
}

uint8_t FlatReader::u8() { return static_cast<uint8_t>(be(1)); }
uint16_t FlatReader::u16() { return static_cast<uint16_t>(be(2)); }
uint32_t FlatReader::u32() { return static_cast<uint32_t>(be(4)); }
int32_t FlatReader::i32() { return static_cast<int32_t>(static_cast<uint32_t>(be(4))); }
double FlatReader::f64() { return std::bit_cast<double>(be(8)); }
bool FlatReader::boolean() { return be(1) != 0; }

std::string FlatReader::text() {
    const int32_t count = i32();
    const size_t remaining = pos_ <= data_.size() ? data_.size() - pos_ : 0;
    // A zero count is a valid empty text and leaves the reader complete.
    if (count == 0) return {};
    if (count < 0 || static_cast<size_t>(count) > remaining) {
        complete_ = false;  // the text stays empty; the next element follows the count
        return {};
    }
    std::string v(data_.substr(pos_, static_cast<size_t>(count)));
    pos_ += static_cast<size_t>(count);
    return v;
}

}  // namespace hm::sys
