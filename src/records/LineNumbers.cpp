#include "records/LineNumbers.h"

#include <algorithm>

#include "platform/system/TextLineReader.h"

namespace hm::records {

bool LineCarriesBlock(std::string_view line, uint32_t block) {
    return !line.empty() && IsDigit(line.front()) && sys::LeadingNumber(line) == block;
}

sys::ErrorRecord LeadingNumberAt(const sys::RegularFile& file, int64_t position, LineNumber& out,
                                 std::string_view source) {
    out = {};
    // A block number has a few digits: the first read is small, later ones (a
    // long run of zeros) larger. Once the value has reached its largest, the
    // digits after it change nothing.
    char piece[4096];
    size_t length = 32;
    for (int64_t at = position; at < file.size() && out.number != UINT32_MAX; length = sizeof piece) {
        size_t got = 0;
        const size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(length), file.size() - at));
        const sys::ErrorRecord e = file.readAt(at, piece, want, got, source);
        if (e.status) return e;
        if (got == 0) return {};  // the file shrank
        for (size_t i = 0; i < got; ++i) {
            if (!IsDigit(piece[i])) return {};
            out.startsWithDigit = true;
            out.number = sys::AppendDigit(out.number, piece[i]);
        }
        at += static_cast<int64_t>(got);
    }
    return {};
}

}  // namespace hm::records
