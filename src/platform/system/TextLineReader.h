#pragma once
// Reads lines of a file in text mode from a byte position on: a line ends at
// CR LF, at a lone CR or at a lone LF, and the line end is not part of the text.
// The reader never reads beyond the size the file had when it was opened, holds at
// most one buffer of the file and a line of at most the length its caller allows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/RegularFile.h"

namespace hm::sys {

class TextLineReader {
  public:
    // Starts at `position` (0 is the first byte; at or past the size every read
    // meets the end of the file).
    TextLineReader(const RegularFile& file, int64_t position, std::string_view source);

    // Where the next line starts.
    int64_t position() const { return bufferStart_ + static_cast<int64_t>(next_); }

    // Reads the next line into `line`. At the end of the file (nothing left to
    // read) the error has code 4 and `line` is empty; a last line without a line
    // end is a line. A line longer than `maxBytes` is an error (code 2).
    ErrorRecord readLine(std::string& line, size_t maxBytes);

    // Passes over the next line whatever its length, keeping only the value of the
    // decimal digits it starts with (0 without digits, 4294967295 when larger),
    // whether it starts with one and whether a TAB follows those digits. At the
    // end of the file the error has code 4.
    ErrorRecord skipLine(uint32_t& leadingNumber, bool* startsWithDigit = nullptr, bool* tabAfterDigits = nullptr);

  private:
    // Makes sure a byte is in the buffer; false at the end of the file or on an error.
    bool fill();
    // After a CR: takes the LF that completes a CR LF pair.
    void takeLineFeedAfterCR();

    const RegularFile& file_;
    std::string_view source_;
    int64_t bufferStart_ = 0;  // file position of buffer_[0]
    size_t length_ = 0;        // bytes in the buffer
    size_t next_ = 0;          // next unread byte in the buffer
    ErrorRecord error_;        // a read failure met by fill()
    std::array<char, 16384> buffer_;
};

// Adds the digit to a leading number, staying at 4294967295 instead of wrapping.
inline uint32_t AppendDigit(uint32_t number, char digit) {
    const uint64_t next = uint64_t{number} * 10 + static_cast<uint64_t>(digit - '0');
    return next > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(next);
}

// The value of the decimal digits at the start of `text`: 0 when it starts with no
// digit, 4294967295 when the digits make a larger number.
uint32_t LeadingNumber(std::string_view text);

}  // namespace hm::sys
