// Fuzz target: the measurement answer decoder with every selection. The first
// byte chooses the selection (its five low bits), the rest is the answer. The
// answer is a view of the fuzzer's own buffer, so any read past its end is
// caught by AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "driver/AnswerDecode.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    hm::driver::Select select;
    select.X = data[0] & 0x01;
    select.Y = data[0] & 0x02;
    select.Z = data[0] & 0x04;
    select.Temperature = data[0] & 0x08;
    select.Timestamp = data[0] & 0x10;
    const std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);

    const hm::driver::Output out = hm::driver::AnswerDecode(answer, select);

    // An unselected field stays empty or 0, whatever the answer holds.
    Check(select.X || out.X.empty());
    Check(select.Y || out.Y.empty());
    Check(select.Z || out.Z.empty());
    Check(select.Temperature || out.Temperature == 0);
    Check(select.Timestamp || out.Timestamp == 0.0);
    // No more values than the answer has bytes (an empty list still gives one).
    for (const auto* axis : {&out.X, &out.Y, &out.Z}) Check(axis->size() <= answer.size() + 1);
    const bool binary = answer.size() >= 2 && answer[0] == '#' && (answer[1] == '5' || answer[1] == '6');
    if (binary) {
        Check(out.Decimals == 0);
    } else {
        // An ASCII answer gives every selected axis at least one value.
        Check(!select.X || !out.X.empty());
        Check(!select.Y || !out.Y.empty());
        Check(!select.Z || !out.Z.empty());
    }
    return 0;
}
