#pragma once
// Reading one recorded block for the replay: where it starts, and its lines from
// there up to the first line of the next block.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"
#include "records/RecordFind.h"

namespace hm::records {

struct ReplayFindResult {
    int32_t position = 0;
    sys::ErrorRecord error;
    std::filesystem::path path;
    // The block that starts at `position`: the one asked for, or, where the file
    // does not hold it, the block recorded next after it.
    uint32_t block = 0;
    // The file holds sample lines, but neither the block nor any later one:
    // `position` is the file size.
    bool noneFromBlock = false;
};

// A stored position (`fileOffset` 0 or more) is used as it is; otherwise
// RecordFind in block mode gives where `block` starts (with `keepSearching` and
// `order`, see there), or where the file lacks it (a gap in the numbers, or a file that starts
// at a later block), where the next block recorded after it starts (RecordFind's
// later line). A file of fewer than two lines gives position 0 and the block.
ReplayFindResult ReplayFindBlock(int32_t fileOffset, uint32_t block, const std::filesystem::path& recordFile,
                                 const KeepSearching& keepSearching = {}, RecordOrder* order = nullptr);

// Whether a position kept from the pass before no longer points at block `block`
// in the file at `path`, so that the block must be searched for. It still does
// when it is a line start after the first line, the line there carries `block`
// and the line before it does not (or is the first line). Reads the two lines'
// numbers and the text of the line before, nothing else. A file that cannot be
// opened gives false: the read that follows reports it.
bool KeptPositionStale(const std::filesystem::path& path, int32_t position, uint32_t block);

struct ReplayClearErrorsResult {
    sys::ErrorRecord error;
    int32_t position = -1;
};
// The end of the file (code 4) is no error and gives the position -1; any other
// record and the position are passed on.
ReplayClearErrorsResult ReplayClearErrors(const sys::ErrorRecord& readError, int32_t positionBeforeRead);

struct ReplayBlock {
    std::vector<double> b, bx, by, bz;  // microtesla
    std::vector<sys::TimeStamp> timestamps;
    bool questionable = false;  // some line does not fit the instrument or unit in use
    sys::ErrorRecord error;
    // Where the line that ended the block starts (the next block's first line), -1
    // at the end of the file and after an error.
    int32_t position = -1;
    // The number of that line (0 when it starts with no digit, and where position
    // is -1): where the numbers skip some, the block recorded next.
    uint32_t followingNumber = 0;
};

// Reads block `block` from `path`, starting at `position` (ReplayFindBlock):
// opens the file read-only, reads the line there, then keeps reading lines while
// they carry `block` (start with its number), parsing each with RecordParse
// (`units`, `divisors`, `serial`, `unit` as there) and appending its values; the
// first line that does not is read but not parsed, and of a line too long to
// read only its number is needed. The file is closed again.
//
// So at least one line is always parsed: a position at the end of the file, or
// an error before the first line, gives one sample of zeros with the zero time
// stamp. The end of the file is no error. An incoming error in `errorIn` is
// passed on without reading. Errors: the open's (only a regular file of at most
// kMaxRecordingFileBytes is read), a negative position (code 1), a file, a line of
// the block or a block beyond kMaxRecordingFileBytes, kMaxRecordLineBytes or
// kMaxReplayBlockLines lines (code 2);
// the lines parsed before an error stay in the arrays.
//
// The second form fills `out`, keeping its arrays' memory for the next block.
void ReplayStep(const sys::ErrorRecord& errorIn, const std::filesystem::path& path, int32_t position, uint32_t block,
                std::span<const std::string> units, std::span<const double> divisors, std::string_view serial,
                std::string_view unit, ReplayBlock& out);
ReplayBlock ReplayStep(const sys::ErrorRecord& errorIn, const std::filesystem::path& path, int32_t position,
                       uint32_t block, std::span<const std::string> units, std::span<const double> divisors,
                       std::string_view serial, std::string_view unit);

}  // namespace hm::records
