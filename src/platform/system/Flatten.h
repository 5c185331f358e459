#pragma once
// Flattening of record elements into bytes and back: big-endian, no padding, no
// alignment; Booleans one byte; doubles IEEE 754 binary64; texts a signed 32-bit
// byte count followed by the bytes.
//
// Unflattening is tolerant and bounds-checked: an element whose bytes do not lie
// wholly inside the data reads as zero (the position still advances by its
// width), and a text whose count exceeds the remaining bytes reads as empty, with
// the position left right after the count. Nothing is allocated for a count that
// the data cannot hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hm::sys {

class FlatWriter {
  public:
    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v);
    void f64(double v);
    void boolean(bool v);
    void text(std::string_view v);

    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

  private:
    void be(uint64_t v, int width);
    std::string bytes_;
};

class FlatReader {
  public:
    // The reader only looks at the data, which must outlive it.
    explicit FlatReader(std::string_view data) : data_(data) {}
    explicit FlatReader(std::string&&) = delete;

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32();
    double f64();
    bool boolean();  // any byte other than 0 is true
    std::string text();

    // Where the next element would start; may lie beyond the data.
    size_t position() const { return pos_; }
    // Every element read so far lay wholly inside the data.
    bool complete() const { return complete_; }
    // Every element fitted and the elements used up the data exactly.
    bool exact() const { return complete_ && pos_ == data_.size(); }

  private:
    // The big-endian number of `width` bytes at the position, 0 when it does not fit.
    uint64_t be(int width);
    std::string_view data_;
    size_t pos_ = 0;
    bool complete_ = true;
};

}  // namespace hm::sys
