#pragma once
// The end of "UI: Init": on success the instrument is in service, the controls
// that need it are enabled, and the "File" page is prepared from the recording
// file the settings named.
#include <cstdint>
#include <filesystem>
#include <string>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"

namespace hm::records {

// Codes 0 and the measurement warnings 204 to 207 count as success.
bool InitSucceeded(int32_t code);

// What the stored recording file gives the "File" page.
struct RecordFileIndex {
    bool usable = false;     // the file opens: the record controls are enabled
    uint32_t lastBlock = 0;  // the number of its last line
    uint32_t nextBlock = 0;  // "Cur. Block": 0 for a file without sample lines
    sys::ErrorRecord error;  // of opening or indexing the file
};

// `OpenRecordFile` and `IndexRecordFile`: an empty path gives an unusable file
// without error. Otherwise the existing regular file is opened for writing (so a
// file that cannot be recorded to is not offered) and closed again; when it does
// not open it is unusable with the open's error. When it opens, the last line
// is found with RecordFind and its error kept.
RecordFileIndex IndexRecordFile(const std::filesystem::path& recordFile);

// "Could not select Record file", the file's path and the error's source: why the
// stored recording file is not used.
std::string RecordFileIndexErrorText(const std::filesystem::path& path, const sys::ErrorRecord& error);

// Success: "Failed" := false; the recording file is indexed ("Ending block slide",
// "Cur. Block", "error out", "Ending block" as a value change, both slides'
// scale maximum the larger of 10 and the last block); the record controls are
// enabled when the file is usable, else disabled and greyed with "Record file"
// and "Record comment" emptied and recording and review switched off; the
// instrument controls are enabled; [ "UI: Thermometer display", "UI: Clear Plot",
// "UI: Close Message" ]. A file that opens but cannot be indexed is not usable
// either: its error stays in "error out", "Message" says why and "UI: Message"
// follows. Otherwise [ "UI: Failed to Initialize" ] and nothing else changes.
mainroutine::StateQueue FinishInit(mainroutine::MainContext& ctx, int32_t code);

}  // namespace hm::records
