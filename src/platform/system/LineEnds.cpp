/*
 * Converts line ends between the bytes in memory and the bytes of a text-mode file, judging each
 * CR or LF only by its one neighbour, so CR LF pairs pass through unchanged one way and become LF
 * the other way.
 */
#include "platform/system/LineEnds.h"

namespace hm::sys {

namespace {
constexpr char kCR = '\r';
constexpr char kLF = '\n';
}  // namespace

std::string ToTextModeLineEnds(std::string_view bytes) {
    std::string out;
    // The extra eighth is only a guess at growth: a text made of lone line ends doubles, and the
    // string then grows on its own.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        const bool loneCR = b == kCR && (i + 1 == bytes.size() || bytes[i + 1] != kLF);
        // Trace "\r\n\n": the first LF follows a CR and stays, the second does not, giving
        // "\r\n\r\n".
        const bool loneLF = b == kLF && (i == 0 || bytes[i - 1] != kCR);
        if (loneCR || loneLF) {
            out.push_back(kCR);
            out.push_back(kLF);
        } else {
            out.push_back(b);
        }
    }
    return out;
}

std::string FromTextModeLineEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b != kCR) {
            out.push_back(b);
        } else if (i + 1 == bytes.size() || bytes[i + 1] != kLF) {
            out.push_back(kLF);
        }
        // A CR right before an LF joins it: the LF follows on the next byte.
    }
    return out;
}

}  // namespace hm::sys
