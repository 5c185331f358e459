// Fuzz target: RecordParse. The first byte chooses the mode:
//   even: the rest is one line as read from a file, parsed as it is; the block
//         number, the comment and the "no divisor, no value" rule are checked;
//   odd:  the rest gives a block number, four values, a temperature, a time stamp
//         and texts; Record writes them to a file, and every line read back must
//         give the values within the printed precision and the time within a
//         nanosecond (UTC).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "RecordFuzzFile.h"
#include "platform/system/TimeStamp.h"
#include "records/Record.h"
#include "records/RecordParse.h"
#include "records/RecordingFile.h"

namespace {

using hm::fuzz::Check;

const std::vector<std::string> kUnits = {"T", "MT", "GAUSs", "", "ADC"};
const std::vector<double> kDivisors = {1e6, 1e3, 100, 7, 1};

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <class T>
    T take() {
        T value{};
        const size_t n = size_ < sizeof value ? size_ : sizeof value;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    std::string_view text(size_t max) {
        const size_t n = size_ < max ? size_ : max;
        std::string_view t(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return t;
    }

  private:
    const uint8_t* data_;
    size_t size_;
};

void ParseRawLine(std::string_view line) {
    const auto r = hm::records::RecordParse(line, kUnits, kDivisors, "SN-1", "MT");
    // The comment lies inside the line.
    Check(r.comment.empty() ||
          (r.comment.data() >= line.data() && r.comment.data() + r.comment.size() <= line.data() + line.size()));
    uint64_t n = 0;
    for (char c : line) {
        if (c < '0' || c > '9') break;
        n = n * 10 + static_cast<uint64_t>(c - '0');
        if (n > UINT32_MAX) n = UINT32_MAX;
    }
    Check(r.blockNo == n);
    // The unit: the sixth of the TAB-separated fields, empty when the line has fewer.
    std::string_view rest = line;
    std::string_view unit;
    for (int i = 0; i <= 5; ++i) {
        const size_t tab = rest.find('\t');
        if (i == 5) {
            unit = rest.substr(0, tab);
        } else if (tab == std::string_view::npos) {
            break;
        } else {
            rest.remove_prefix(tab + 1);
        }
    }
    bool listed = false;
    for (const std::string& u : kUnits) listed = listed || u == unit;
    if (!listed) Check(r.b == 0 && r.bx == 0 && r.by == 0 && r.bz == 0 && r.unitsQuestionable);
}

bool Near(double parsed, double written) {
    if (std::isnan(written)) return std::isnan(parsed);
    if (std::isinf(written)) return parsed == written;
    const double magnitude = std::fabs(written);
    // Numbers near the double's limits may read back as infinity or lose the last
    // digit to subnormal rounding; the printed precision holds everywhere else.
    if (magnitude > 1e300 || (magnitude != 0 && magnitude < 1e-300)) return true;
    return std::fabs(parsed - written) <= 5.0000001e-7 * (magnitude < 1.0 ? 1.0 : magnitude);
}

void RecordAndParse(Input in) {
    const uint32_t block = in.take<uint32_t>() % 4;
    double values[4];
    for (double& v : values) v = in.take<double>();
    const auto temperature = in.take<uint16_t>();
    // Times from 1904 to about 2220, in whole seconds plus any fraction.
    const hm::sys::TimeStamp t{static_cast<int64_t>(in.take<uint64_t>() % 10000000000u), in.take<uint64_t>()};
    const std::string unit(kUnits[in.take<uint8_t>() % kUnits.size()]);
    const std::string_view serial = in.text(12);
    const std::string_view comment = in.text(200);

    hm::fuzz::WriteScratch(nullptr, 0);
    const double b[] = {values[0]}, bx[] = {values[1]}, by[] = {values[2]}, bz[] = {values[3]};
    const hm::sys::TimeStamp times[] = {t};
    const auto written =
        hm::records::Record(hm::fuzz::ScratchFile(), temperature, times, block, b, bx, by, bz, unit, serial, comment);
    Check(!written.error.status);

    std::string bytes;
    {
        FILE* f = std::fopen(hm::fuzz::ScratchFile().c_str(), "rb");
        Check(f != nullptr);
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
    }
    std::string_view rest = bytes;
    if (block == 0) {
        Check(rest.substr(0, hm::records::kRecordHeaderLine.size()) == hm::records::kRecordHeaderLine);
        rest.remove_prefix(hm::records::kRecordHeaderLine.size());
    }
    // One line, ending in its CR LF, whatever the texts held.
    Check(rest.size() >= 2 && rest.substr(rest.size() - 2) == "\r\n");
    const std::string_view line = rest.substr(0, rest.size() - 2);
    Check(line.find_first_of("\r\n") == std::string_view::npos);

    const std::string serialWritten = hm::records::RecordTextField(serial);
    const auto r = hm::records::RecordParse(line, kUnits, kDivisors, serialWritten, unit);
    Check(r.blockNo == block);
    Check(r.comment == hm::records::RecordTextField(comment));
    Check(!r.unitsQuestionable);
    size_t index = 0;
    while (kUnits[index] != unit) ++index;
    const double divisor = kDivisors[index];
    Check(Near(r.b / divisor, values[0]) && Near(r.bx / divisor, values[1]) && Near(r.by / divisor, values[2]) &&
          Near(r.bz / divisor, values[3]));
    Check(std::fabs(hm::sys::DiffSeconds(r.timestamp, t)) <= 1e-9);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        ParseRawLine(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        RecordAndParse(Input(data + 1, size - 1));
    }
    return 0;
}
