#include "records/FinishInit.h"

#include <string>

#include "platform/system/RegularFile.h"
#include "records/FilePage.h"
#include "records/RecordFind.h"
#include "records/RecordingFile.h"
#include "records/SelectRecordFile.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

using mainroutine::UIState;
namespace ctl = screen::ctl;

namespace {
constexpr std::string_view kOpenSource = "Open/Create/Replace File in FinishInit";
constexpr std::string_view kCloseSource = "Close File in FinishInit";
}  // namespace

std::string RecordFileIndexErrorText(const std::filesystem::path& path, const sys::ErrorRecord& error) {
    return RecordFileMessage(kCouldNotSelectRecordFileText, path, error.source);
}

bool InitSucceeded(int32_t code) { return code == 0 || (code >= 204 && code <= 207); }

RecordFileIndex IndexRecordFile(const std::filesystem::path& recordFile) {
    RecordFileIndex index;
    if (recordFile.empty()) return index;
    sys::ErrorRecord openError;
    sys::RegularFile file = sys::RegularFile::Open(recordFile, sys::FileAccess::Append, kOpenSource, openError);
    if (openError.status) {
        index.error = openError;
        return index;
    }
    index.usable = true;
    const sys::ErrorRecord closeError = file.close(kCloseSource);
    const RecordFindResult found = RecordFind(closeError, kRecordFindLastLine, recordFile);
    index.lastBlock = found.lastBlock;
    index.nextBlock = found.nextBlock;
    index.error = found.error;
    return index;
}

mainroutine::StateQueue FinishInit(mainroutine::MainContext& ctx, int32_t code) {
    if (!InitSucceeded(code)) return {UIState::FailedToInitialize};
    panel::Panel& p = ctx.panel;
    p.set(ctl::Failed, false);

    const std::string path = p.get(ctl::RecordFile);
    RecordFileIndex index = IndexRecordFile(path);
    mainroutine::StateQueue states{UIState::ThermometerDisplay, UIState::ClearPlot, UIState::CloseMessage};
    if (index.error.status) {
        // A file whose last block cannot be found would be continued at block 0
        // beside the blocks it holds, and a file that no longer opens for writing
        // (removed, made read-only) can take no block: neither is used, and the
        // user is told why rather than finding the "File" page emptied.
        p.set(ctl::Message, RecordFileIndexErrorText(path, index.error));
        states.push_back(UIState::Message);
        index = RecordFileIndex{false, 0, 0, index.error};
    }
    if (!index.usable) {
        // Without a file to record to or replay from nothing may stay switched on
        // behind greyed buttons: a recording would fail at every block and a
        // review could not be ended.
        if (!path.empty()) p.set(ctl::RecordFile, std::string());
        p.set(ctl::RecordComment, std::string());
        SwitchRecordingAndReviewOff(p);
    }
    const uint32_t maximum = SlideMaximum(index.lastBlock);
    SetEndingSlideMaximum(p, maximum);
    SetStartingSlideMaximum(p, maximum);
    p.set(ctl::EndingBlockSlide, index.lastBlock);
    p.set(ctl::CurBlock, index.nextBlock);
    p.set(ctl::ErrorOut, index.error);
    p.signal(ctl::EndingBlock, index.lastBlock);
    screen::SetDisabled(ctx, screen::kRecordControls, index.usable ? screen::kEnabled : screen::kDisabledGreyed);
    screen::SetDisabled(ctx, screen::kInitInstrumentControls, screen::kEnabled);
    return states;
}

}  // namespace hm::records
