#pragma once
// The "Set Record file" button: the recording file chosen in a save dialog, an
// existing file scanned for its last block or a new one created empty, and the
// recording and replay controls and "UIFConfig" set to match.
#include <cstdint>
#include <filesystem>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/UserServices.h"

namespace hm::records {

inline constexpr const char* kCouldNotSelectRecordFileText = "Could not select Record file";

// The save dialog: the documents folder, "Zorvix_Record.txt", "*.txt", "Zorvix
// record files", "Record file name"; no question when the file exists.
sys::FileDialogResult RecordFileDialog(sys::UserServices& services);

// An existing file (`exists`): "Starting block slide" := 0; its last block from
// RecordFind in last-line mode with `errorIn`; "Ending block slide" := last,
// "Cur. Block" := the next block (0 for a file without sample lines, so that
// the first block recorded writes the header), both slides' scale maximum the
// larger of 10 and last, "Starting block" := 0 and "Ending block" := last as
// value changes. Only a regular file is taken: anything else (a folder, a
// device, a pipe) is RecordFind's error. A new file: the block controls 0,
// "Record comment" emptied, the file created empty, the scales 0 to 10,
// "Starting block" and "Ending block" := 0 as value changes. The result is the
// error of the scan or the creation.
sys::ErrorRecord ScanRecordFile(panel::Panel& p, const sys::ErrorRecord& errorIn, const std::filesystem::path& path,
                                bool exists);

// Failed when the dialog was cancelled or failed, else when the scan failed.
bool CheckRecordFile(panel::Panel& p, const sys::FileDialogResult& dialog);

struct ApplyRecordFileResult {
    mainroutine::StateQueue states;
    std::string path, comment;  // for "UIFConfig"
};
// Success: "Record file" := `path`, the record controls enabled, [ "UI: Full
// screen" ]. Failure: no recording file ("Record file", "Record comment" empty,
// recording and review off, the block controls 0, the rate lamps' measuring
// colours), the record controls disabled and greyed, "Could not select Record
// file" shown (ShowEveryTime: also at a second failure in a row) and
// [ "UI: Message", "UI: Full screen" ].
ApplyRecordFileResult ApplyRecordFile(panel::Panel& p, bool failed, const std::filesystem::path& path);

// The whole event for the new value of "Set Record file"; a false value only
// gives an empty request. `Record file path` and `Record comment` of "UIFConfig"
// follow the outcome. An existing file whose last block leaves no number to
// record (BlockNumberLeft) is selected for the replay, with recording off and
// RefuseFullRecordFile's message: [ "UI: Message", "UI: Full screen" ].
mainroutine::StateQueue SelectRecordFile(mainroutine::MainContext& ctx, bool newValue);

}  // namespace hm::records
