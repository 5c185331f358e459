#include "driver/AnswerDecode.h"

#include <bit>
#include <cstring>

#include "driver/DriverText.h"
#include "driver/ExpandData.h"
#include "platform/analysis/VectorClones.h"
#include "platform/system/NumberText.h"

namespace hm::driver {
namespace {

enum class Encoding { Ascii, Integer, Packed };

Encoding EncodingOf(std::string_view answer) {
    // Case folding cannot change "#5" or "#6", and a shorter head never equals them.
    const std::string_view head = SubText(answer, 0, 2);
    if (head == "#5") return Encoding::Packed;
    if (head == "#6") return Encoding::Integer;
    return Encoding::Ascii;
}

// A remainder that is never negative, so a malformed (negative) count still
// gives a filler of 0 to 3 bytes.
int64_t FloorMod4(int64_t v) { return ((v % 4) + 4) % 4; }

// Decodes the selected axes in the order X, Y, Z; the first selected block's data
// is at offset 8, every later one `step` bytes after the previous separator.
template <class DecodeBlock>
std::string_view DecodeBinaryAxes(std::string_view answer, const Select& select, int64_t step, Output& out,
                                  DecodeBlock decodeBlock) {
    std::string_view text = answer;
    int64_t offset = 8;
    const auto axis = [&](bool selected, std::vector<double>& values) {
        if (!selected) return;
        decodeBlock(text, offset, values);
        offset = step;
    };
    axis(select.X, out.X);
    axis(select.Y, out.Y);
    axis(select.Z, out.Z);
    return text;
}

}  // namespace

HM_VECTOR_CLONES void BigEndianInt32ToDouble(const char* bytes, size_t count, double* out) {
    // memcpy and the byte swap compile to plain loads and shuffles; the loop has
    // no branch, so the compiler turns it into vector code.
    for (size_t i = 0; i < count; ++i) {
        uint32_t u;
        std::memcpy(&u, bytes + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::little) u = __builtin_bswap32(u);
        out[i] = static_cast<double>(static_cast<int32_t>(u));
    }
}

void IntegerBlockDecode(std::string_view& text, int64_t offset, int64_t n, std::vector<double>& values) {
    const std::string_view block = SubText(text, offset);
    const std::string_view data = SubText(block, 0, n);
    values.resize(data.size() / 4);
    BigEndianInt32ToDouble(data.data(), values.size(), values.data());
    text = SubText(block, n + 1);
}

void PackedBlockDecode(std::string_view& text, int64_t offset, int64_t n, uint8_t width, std::vector<double>& values) {
    const std::string_view block = SubText(text, offset);
    ExpandDataInto(width, SubText(block, 0, n - 1), values);
    text = SubText(block, n);
}

void AsciiAxisDecode(std::string_view& text, std::vector<double>& values) {
    const SplitText cut = SplitAt(text, ";");
    std::string_view list = cut.before;
    text = SubText(cut.from, 1);
    values.clear();
    for (;;) {
        const size_t comma = list.find(',');
        values.push_back(sys::ScanDouble(list.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

uint8_t AsciiDecimals(std::string_view answer) {
    const std::string_view head = SplitAt(answer, " ").before;
    const size_t point = head.find('.');
    if (point == std::string_view::npos) return 0;
    return static_cast<uint8_t>(head.size() - point - 1);  // kept in 8 bits: the low byte
}

uint16_t TemperatureDecode(std::string_view& rest) {
    const SplitText cut = SplitAt(rest, ";");
    const int64_t value = sys::ScanInt(cut.before);
    rest = SubText(cut.from, 1);
    return static_cast<uint16_t>(static_cast<uint64_t>(value));  // low 16 bits
}

double TimestampDecode(std::string_view rest) {
    const uint32_t high = ScanHex32(SubText(rest, 2, 8));
    const uint32_t low = ScanHex32(SubText(rest, 10));
    return high * 4.294967296 + low * 1e-9;
}

void AnswerDecodeInto(std::string_view answer, const Select& select, Output& out) {
    // An unselected axis is empty; clear() keeps the capacity for the next block.
    // A selected one is resized by its decoding step, which writes every value.
    if (!select.X) out.X.clear();
    if (!select.Y) out.Y.clear();
    if (!select.Z) out.Z.clear();
    out.Temperature = 0;
    out.Timestamp = 0.0;
    out.Decimals = 0;
    std::string_view rest;
    switch (EncodingOf(answer)) {
        case Encoding::Integer: {
            const int64_t n = sys::ScanInt(SubText(answer, 2, 6));
            const int64_t step = FloorMod4(4 - FloorMod4(n + 1)) + 8;
            rest = DecodeBinaryAxes(answer, select, step, out,
                                    [n](std::string_view& text, int64_t offset, std::vector<double>& values) {
                                        IntegerBlockDecode(text, offset, n, values);
                                    });
            break;
        }
        case Encoding::Packed: {
            const auto width = static_cast<uint8_t>(sys::ScanInt(SubText(answer, 7, 1)));
            const int64_t n = sys::ScanInt(SubText(answer, 2, 5));
            const int64_t step = FloorMod4(4 - FloorMod4(n)) + 8;
            rest = DecodeBinaryAxes(answer, select, step, out,
                                    [n, width](std::string_view& text, int64_t offset, std::vector<double>& values) {
                                        PackedBlockDecode(text, offset, n, width, values);
                                    });
            break;
        }
        case Encoding::Ascii: {
            rest = answer;
            if (select.X) AsciiAxisDecode(rest, out.X);
            if (select.Y) AsciiAxisDecode(rest, out.Y);
            if (select.Z) AsciiAxisDecode(rest, out.Z);
            out.Decimals = AsciiDecimals(answer);
            break;
        }
    }
    if (select.Temperature) out.Temperature = TemperatureDecode(rest);
    if (select.Timestamp) out.Timestamp = TimestampDecode(rest);
}

Output AnswerDecode(std::string_view answer, const Select& select) {
    Output out;
    AnswerDecodeInto(answer, select, out);
    return out;
}

}  // namespace hm::driver
