#pragma once
// A recording file as a reader sees it: lines split at CR LF (a bare CR or LF
// anywhere is a fault of the writer) and the fields of each line split at TAB.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/TestFolders.h"

namespace hm::test {

struct RecordedLines {
    std::vector<std::string> lines;                // without their line ends
    std::vector<std::vector<std::string>> fields;  // per line, split at TAB
    bool endsWithCrLf = false;                     // the last line ends with CR LF too
    size_t bareLineEnds = 0;                       // CR or LF that is not part of a CR LF pair
};

inline RecordedLines ReadRecordedLines(const std::filesystem::path& file) {
    const std::string bytes = ReadBytes(file);
    RecordedLines r;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (!crlf) {
            r.bareLineEnds += bytes[i] == '\r' || bytes[i] == '\n';
            continue;
        }
        r.lines.push_back(bytes.substr(start, i - start));
        start = i + 2;
        ++i;
    }
    r.endsWithCrLf = start == bytes.size() && !bytes.empty();
    for (const std::string& line : r.lines) {
        std::vector<std::string> f;
        size_t from = 0;
        for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
            f.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        f.push_back(line.substr(from));
        r.fields.push_back(std::move(f));
    }
    return r;
}

// The lines of a recording file's bytes, without their CR LF; a last line
// without one is a fault of the writer.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

// How many TAB-separated fields a line has.
inline size_t FieldCount(const std::string& line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
}

// A number field as written ("1234.567891", "1.234568E+4"); NaN when it is not one.
inline double NumberField(std::string_view text) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : std::nan("");
}

// What a number keeps through its text in the file: six decimals in the fixed
// form, seven significant digits in the exponent form, so within half of the
// sixth decimal or half a unit of the seventh significant digit.
inline ::testing::AssertionResult WithinPrintedPrecision(double written, double read) {
    const double tolerance = 5.0001e-7 * std::max(1.0, std::fabs(written));
    if (std::fabs(written - read) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << read << " is not " << written << " within " << tolerance;
}

}  // namespace hm::test
