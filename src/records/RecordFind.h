#pragma once
// Finds the last block or the start of a given block in a recording file, from
// the file's text alone: the block number of a line is the value of the decimal
// digits it starts with; a line without them (the header line, an empty line)
// carries no block. Lines end in CR LF, a lone CR or a lone LF.
#include <cstdint>
#include <filesystem>

#include "platform/system/ErrorRecord.h"
#include "records/LinesForward.h"
#include "records/RecordOrder.h"
#include "records/RecordingFile.h"

namespace hm::records {

struct RecordFindResult {
    sys::ErrorRecord error;
    int32_t offset = 0;      // "offset (in bytes)": see RecordFind
    uint32_t lastBlock = 0;  // "Last block"
    std::filesystem::path pathOut;
    // Last-line mode: the number for the next block to record: 0 for a file that
    // holds no record line yet (empty, or the header line alone, perhaps with
    // empty lines or a line cut off within its number after it); otherwise
    // lastBlock + 1, staying at 4294967295. 0 after an error.
    uint32_t nextBlock = 0;
    // Block mode: a line that carries the block starts at offset.
    bool blockFound = false;
    // Block mode, where no line carries the block: the first line after the header
    // whose number, followed by a TAB, is larger (where the numbers rise, the block
    // recorded next after a gap in them): where it starts, -1 when there is none or
    // after an error, and its number.
    int32_t laterOffset = -1;
    uint32_t laterBlock = 0;
};

// With an error in `errorIn` nothing is done: that error, offset 0, lastBlock 0.
// The file must be a regular file of at most kMaxRecordingFileBytes (code 2 when
// larger); it is opened read-only and closed again within the call. After an
// error offset and lastBlock are 0, except where said.
//
// Last-line mode (`block` == kRecordFindLastLine): lastBlock is the number of the
// last record line, a line whose number is followed by a TAB, found going back
// from the end of the file, so that lines after the last block (an extra line
// end, a line without a number, a line cut off within its number or without its
// line end) do not hide it; 0 when the file holds no record line. offset is the
// file size. Errors (code 2): a line longer than kMaxRecordLineBytes on the way,
// and more than kMaxBytesAfterLastBlock of lines without a block after the last block.
//
// Block mode: the first line is taken for the header and passed over; offset is
// where the first later line that carries `block` starts and lastBlock `block`.
// A block not in the file gives the file size and the last line's number, without
// an error, and the later line where there is one (laterOffset); a file of fewer
// than two lines gives 0 and 0. A read error of the search line by line stops it
// with offset at the line whose read failed and lastBlock the last number read.
// The file is first read whole once (RecordOrder.h, kept in `order` where given,
// else learnt anew by every call): where its numbers rise the block is then found
// by bisection (BlockSearch.h), reading a few kilobytes after the header however
// long that is; elsewhere it is searched line by line from the first sample line
// as the rules above say.
//
// `keepSearching`, where given, is called after every MiB that the reading of
// the whole file and the search line by line read (the only parts that may read a
// large file), within a line as between lines: it may let the platform handle its
// window messages, and false ends the search there with an error (code 6,
// "...: stopped"), offset 0 and lastBlock 0; `order` then keeps how far the file
// was read, and the next call goes on from there.
RecordFindResult RecordFind(const sys::ErrorRecord& errorIn, uint32_t block, const std::filesystem::path& pathIn,
                            const KeepSearching& keepSearching = {}, RecordOrder* order = nullptr);

}  // namespace hm::records
