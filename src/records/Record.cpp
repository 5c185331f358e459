#include "records/Record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/system/Files.h"
#include "platform/system/NumberTextG6.h"
#include "platform/system/RegularFile.h"
#include "records/RecordingFile.h"
#include "records/TimeStampText.h"

namespace hm::records {

namespace {

constexpr std::string_view kOpenSource = "Open/Create/Replace File in Record";
constexpr std::string_view kWriteSource = "Write File+ (string) in Record";
constexpr std::string_view kCloseSource = "Close File+ in Record";
constexpr std::string_view kCutSource = "Set File Size in Record";

// The numbers of a line around its texts: "%d\t%g\t%g\t%g\t%g\t" before the unit,
// "\t%d\t%s\t" (temperature, time stamp) after it.
constexpr size_t kFrontMaxChars = 10 + 1 + 4 * (sys::kG6MaxChars + 1);
constexpr size_t kMiddleMaxChars = 1 + 5 + 1 + kTimeStampTextMaxChars + 1;
// With the TAB before the comment, the line's fixed part at its longest.
static_assert(kFrontMaxChars + kMiddleMaxChars + 1 == kMaxRecordLineFixedBytes);

// A text field in its written form: the caller's text itself when it needs no
// change (no copy on the measuring path), else the changed copy.
class TextField {
  public:
    explicit TextField(std::string_view text) : view_(text) {
        if (NeedsRecordTextFieldChange(text)) {
            copy_ = RecordTextField(text);
            view_ = copy_;
        }
    }
    std::string_view view() const { return view_; }

  private:
    std::string copy_;
    std::string_view view_;
};

char* WriteNumber(char* p, double value) {
    p += sys::FormatG6(value, p);
    *p++ = '\t';
    return p;
}

// Appends the pieces unless they would take the file past kMaxRecordingFileBytes.
sys::ErrorRecord AppendWithin(sys::RegularFile& file, std::span<const std::string_view> pieces) {
    int64_t length = 0;
    for (std::string_view piece : pieces) length += static_cast<int64_t>(piece.size());
    if (file.size() + length > kMaxRecordingFileBytes)
        return sys::ErrorRecord{true, sys::kFileOtherFailure,
                                std::string(kWriteSource) + ": the recording file is full (2 GB)"};
    return file.append(pieces, kWriteSource);
}

// Whether the file of `size` bytes at `path` ends with a line end (or is empty).
// A file whose last line has none (cut off, or edited without one) would glue the
// next line written to it, and that line's block would lose a sample.
bool EndsWithLineEnd(const std::filesystem::path& path, int64_t size) {
    if (size == 0) return true;
    sys::ErrorRecord error;
    sys::RegularFile file = sys::RegularFile::Open(path, sys::FileAccess::Read, kOpenSource, error);
    if (error.status) return true;  // what cannot be read is left as it is
    char last = '\n';
    size_t got = 0;
    (void)file.readAt(size - 1, &last, 1, got, kOpenSource);
    (void)file.close(kCloseSource);
    return got != 1 || last == '\r' || last == '\n';
}

}  // namespace

RecordWritten Record(const std::filesystem::path& filePath, uint16_t temperature,
                     std::span<const sys::TimeStamp> timestampArray, uint32_t recordNo, std::span<const double> bArray,
                     std::span<const double> bxArray, std::span<const double> byArray, std::span<const double> bzArray,
                     std::string_view units, std::string_view serialNo, std::string_view comment,
                     sys::FileWrites* writes) {
    sys::ErrorRecord error;
    sys::RegularFile file = sys::RegularFile::Open(filePath, sys::FileAccess::Append, kOpenSource, error, writes);
    if (error.status) return {error, true, {}};
    // The end of the last whole block: a block that fails part-way is cut off here.
    const int64_t wholeBlocksEnd = file.size();

    const TextField unitText(units);
    const TextField serialText(serialNo);
    const TextField commentText(comment);
    if (kMaxRecordLineFixedBytes + unitText.view().size() + serialText.view().size() + commentText.view().size() >
        kMaxRecordLineBytes) {
        error = sys::ErrorRecord{true, sys::kFileInvalidName,
                                 std::string(kWriteSource) + ": unit, serial number and comment too long"};
    }

    if (!error.status && !EndsWithLineEnd(filePath, file.size())) {
        const std::string_view lineEnd[] = {kRecordLineEnd};
        error = AppendWithin(file, lineEnd);
    }

    // Block 0 opens a file with the header; a file that holds anything (a header
    // alone, or blocks from before) gets none in its middle.
    if (!error.status && recordNo == 0 && file.size() == 0) {
        const std::string_view header[] = {kRecordHeaderLine};
        error = AppendWithin(file, header);
    }

    const size_t n = std::min({bArray.size(), bxArray.size(), byArray.size(), bzArray.size(), timestampArray.size()});
    char front[kFrontMaxChars];
    char middle[kMiddleMaxChars];
    char* middleTime = std::to_chars(middle + 1, middle + 7, temperature).ptr;
    middle[0] = '\t';
    *middleTime++ = '\t';
    char* const frontNumbers = std::to_chars(front, front + 10, recordNo).ptr;
    *frontNumbers = '\t';
    for (size_t i = 0; i < n && !error.status; ++i) {
        char* p = frontNumbers + 1;
        p = WriteNumber(p, bArray[i]);
        p = WriteNumber(p, bxArray[i]);
        p = WriteNumber(p, byArray[i]);
        p = WriteNumber(p, bzArray[i]);
        char* m = middleTime + FormatTimeStampText(timestampArray[i], middleTime);
        *m++ = '\t';
        const std::string_view pieces[] = {
            std::string_view(front, static_cast<size_t>(p - front)),
            unitText.view(),
            std::string_view(middle, static_cast<size_t>(m - middle)),
            serialText.view(),
            "\t",
            commentText.view(),
            kRecordLineEnd,
        };
        error = AppendWithin(file, pieces);
    }

    // A block is in the file whole or not at all: a reader would take a cut
    // block for one the probe measured with fewer samples.
    sys::ErrorRecord cutError;
    if (error.status && file.size() > wholeBlocksEnd) cutError = file.cutBack(wholeBlocksEnd, kCutSource);

    const sys::ErrorRecord closeError = file.close(kCloseSource);
    if (error.status) return {error, !cutError.status, cutError, true};
    return {closeError, false, {}, true};
}

}  // namespace hm::records
