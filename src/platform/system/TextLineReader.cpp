/*
 * Buffered line reading: fill() alone reads the file, moving the buffer window past what was
 * consumed. readLine and skipLine scan for CR or LF and call fill() whenever a line runs past the
 * buffer's end. A read failure stays in error_, and both scanners return it.
 */
#include "platform/system/TextLineReader.h"

#include "platform/system/Files.h"

namespace hm::sys {

namespace {
constexpr char kCR = '\r';
constexpr char kLF = '\n';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Stops at the first non-digit: "42ab" gives 42, "x1" gives 0, and AppendDigit saturates a longer
// run at 4294967295.
uint32_t LeadingNumber(std::string_view text) {
    uint32_t number = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        number = AppendDigit(number, c);
    }
    return number;
}

TextLineReader::TextLineReader(const RegularFile& file, int64_t position, std::string_view source)
    : file_(file), source_(source), bufferStart_(position < 0 ? 0 : position) {}

bool TextLineReader::fill() {
    if (next_ < length_) return true;
    if (error_.status) return false;
    // The previous buffer is used up, so the window moves past it: after 16384 bytes read from 0,
    // the next read starts at 16384.
    bufferStart_ += static_cast<int64_t>(length_);
    length_ = 0;
    next_ = 0;
    const int64_t left = file_.size() - bufferStart_;
    if (left <= 0) return false;
    const size_t want = left < static_cast<int64_t>(buffer_.size()) ? static_cast<size_t>(left) : buffer_.size();
    size_t got = 0;
    // A failed read stays in error_, so every later fill() returns false; bytes it still delivered
    // are used.
    error_ = file_.readAt(bufferStart_, buffer_.data(), want, got, source_);
    length_ = got;
    return got > 0;
}

// A CR at the buffer's end makes fill() read the next block to look for its LF.
void TextLineReader::takeLineFeedAfterCR() {
    if (fill() && buffer_[next_] == kLF) ++next_;
}

ErrorRecord TextLineReader::readLine(std::string& line, size_t maxBytes) {
    line.clear();
    if (!fill()) return error_.status ? error_ : ErrorRecord{true, kFileEndOfFile, std::string(source_)};
    do {
        size_t end = next_;
        while (end < length_ && buffer_[end] != kCR && buffer_[end] != kLF) ++end;
        const size_t piece = end - next_;
        // Compared as a remainder so the sum cannot overflow: with maxBytes 10 and 8 bytes kept, a
        // piece of 3 fails.
        if (piece > maxBytes - line.size()) {
            return ErrorRecord{true, kFileOutOfMemory,
                               std::string(source_) + ": line longer than " + std::to_string(maxBytes) + " bytes"};
        }
        line.append(buffer_.data() + next_, piece);
        next_ = end;
        if (end < length_) {
            const char lineEnd = buffer_[next_++];
            if (lineEnd == kCR) takeLineFeedAfterCR();
            return error_;
        }
    } while (fill());
    return error_;  // the last line, without a line end
}

ErrorRecord TextLineReader::skipLine(uint32_t& leadingNumber, bool* startsWithDigit, bool* tabAfterDigits) {
    leadingNumber = 0;
    if (startsWithDigit) *startsWithDigit = false;
    if (tabAfterDigits) *tabAfterDigits = false;
    if (!fill()) return error_.status ? error_ : ErrorRecord{true, kFileEndOfFile, std::string(source_)};
    bool leading = true;
    bool digits = false;
    do {
        while (next_ < length_) {
            const char c = buffer_[next_++];
            if (c == kCR) {
                takeLineFeedAfterCR();
                return error_;
            }
            if (c == kLF) return error_;
            if (leading && IsDigit(c)) {
                leadingNumber = AppendDigit(leadingNumber, c);
                digits = true;
                if (startsWithDigit) *startsWithDigit = true;
            } else {
                // A TAB counts only right after leading digits; any other byte, the TAB too, ends
                // the leading part.
                if (leading && digits && c == '\t' && tabAfterDigits) *tabAfterDigits = true;
                leading = false;
            }
        }
    } while (fill());
    return error_;
}

}  // namespace hm::sys
