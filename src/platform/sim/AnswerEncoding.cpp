/*
 * Builds the byte strings of array answers and joins one message's answers into a reply. Each
 * encoder turns a whole array into one answer string. JoinReply then sets the answers in order,
 * separated by semicolons. Before each binary block it pads so the block's data lands on a
 * four-byte boundary counted from the start of the reply.
 */
#include "platform/sim/AnswerEncoding.h"

#include <algorithm>
#include <limits>

#include "platform/system/NumberText.h"

namespace hm::sim {

namespace {
void AppendBigEndian(std::string& out, uint32_t value, int bytes) {
    // Writes the low `bytes` bytes of value, most significant first, so a negative step cast to
    // uint32_t keeps its two's-complement low bytes.
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Digits(size_t value, int width) {
    std::string text = std::to_string(value);
    // Pads with leading zeros only; a number longer than width is left whole.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}
}  // namespace

std::string EncodeAscii(const std::vector<double>& values, int decimals) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += sys::FormatFixed(values[i], decimals);
    }
    return out;
}

std::string EncodeIntegerBlock(const std::vector<int32_t>& values) {
    // Three samples, for example, give "#6000012" followed by 12 data bytes.
    std::string out = "#6" + Digits(values.size() * 4, 6);
    for (int32_t v : values) AppendBigEndian(out, static_cast<uint32_t>(v), 4);
    return out;
}

std::string EncodePackedBlock(const std::vector<int32_t>& values, int width) {
    std::string payload;
    if (!values.empty()) {
        AppendBigEndian(payload, static_cast<uint32_t>(values.front()), 4);
        // A width of 2 allows steps from -32768 to 32767; any other width allows -128 to 127.
        const int64_t limit = width == 1 ? std::numeric_limits<int8_t>::max() : std::numeric_limits<int16_t>::max();
        int64_t running = values.front();
        for (size_t i = 1; i < values.size(); ++i) {
            // running is what a reader rebuilds by summing the steps, so a clamped step leaves its
            // remainder in the next difference. With width 1 and values 0, 300, 300, the steps are
            // 127 and then 127 again.
            const int64_t step = std::clamp<int64_t>(values[i] - running, -limit - 1, limit);
            running += step;
            AppendBigEndian(payload, static_cast<uint32_t>(static_cast<int32_t>(step)), width);
        }
    }
    // The count includes the width digit, so an empty array still gives a length of 1 and a bare
    // header.
    return "#5" + Digits(payload.size() + 1, 5) + static_cast<char>('0' + width) + payload;
}

std::string JoinReply(const std::vector<Answer>& answers) {
    if (answers.empty()) return {};
    std::string reply;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (i) reply += ';';
        if (answers[i].arrayBlock) {
            // The ';' is already in reply, and the 8 header bytes are counted too, so the data
            // rather than the '#' starts at a multiple of 4. After "1.5;" (4 bytes), (4+8)%4 is 0
            // and no filler goes in.
            const size_t misalignment = (reply.size() + kArrayHeaderLength) % 4;
            if (misalignment) reply.append(4 - misalignment, kFillerByte);
        }
        reply += answers[i].bytes;
    }
    reply += '\n';
    return reply;
}

}  // namespace hm::sim
