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
    char piece[32];
    for (int64_t at = position; at < file.size();) {
        size_t got = 0;
        const size_t want = static_cast<size_t>(std::min<int64_t>(sizeof piece, file.size() - at));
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
