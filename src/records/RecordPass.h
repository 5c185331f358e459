#pragma once
// "UI: Record": the block just measured appended to the recording file.
#include <filesystem>
#include <string>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"
#include "records/Record.h"

namespace hm::records {

inline constexpr const char* kCouldNotWriteRecordFileText = "Could not write Record file";

struct RecordResultOut {
    mainroutine::StateQueue states;
    bool lamp = false;  // the value for "Record Light"
};

// The message after a failed `Record` of block `block`: "Could not write Record
// file", the path, the error's source with the system's reason, that recording
// is off, and whether the block was left out whole (with the blocks before it
// whole, when the file was opened) or is cut short in the file.
std::string RecordWriteFailedText(const std::filesystem::path& path, const RecordWritten& written, uint32_t block);

// `Record`'s outcome. An error: "error out" := it, "Record" and its lamp off, and
// RecordWriteFailedText shown until the user closes it ([ "UI: Message" ]). The
// error is shown once and recording ends there, instead of failing again at
// every following block; the instrument is left as it is and measuring goes
// on. No error: the lamp follows `trigContinuous` and the request is empty.
RecordResultOut RecordResult(panel::Panel& p, const RecordWritten& written, uint32_t block, bool trigContinuous);

// One pass of "UI: Record": b := "Cur. Block" is the block's number; the four
// arrays divided by "Divisor", time stamps from "Timestamp" and "SamplePeriod",
// the selected unit and serial number and "Record comment" go to `Record`
// (through the run-time's file writes). Unless the block was left out of the
// file whole, "Ending block slide" := b, "Cur. Block" := b + 1, "Ending block"
// := b as a value change, both slides' scale maximum the larger of 10 and b; a
// block left out changes no counter, so the next recording goes on with its
// number. "Record Light" and the request from RecordResult. Allocates nothing
// once the buffers have reached the block size. A "Cur. Block" above
// kLargestBlockNumber writes nothing and changes no counter:
// RefuseFullRecordFile's message and request.
mainroutine::StateQueue RecordMeasuredBlock(mainroutine::MainContext& ctx);

}  // namespace hm::records
