/*
 * Handles the Record and Review buttons of the main panel. Switching recording on first reads the
 * file's last block with RecordFind and refuses when the file cannot be read or has no block
 * number left; Review switches recording off and resets the file offset.
 */
#include "records/RecordingButtons.h"

#include <string>

#include "platform/system/Files.h"
#include "records/FilePage.h"
#include "records/RecordFind.h"
#include "records/RecordingFile.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

namespace ctl = screen::ctl;

RecordSwitch StartRecording(panel::Panel& p) {
    const std::string path = p.get(ctl::RecordFile);
    // Last-line mode: nextBlock is the number the file expects next, 0 for a file without record
    // lines.
    const RecordFindResult found = RecordFind({}, kRecordFindLastLine, path);
    if (found.error.status) {
        // A file removed meanwhile is said so in words; other errors name their source.
        const std::string why = found.error.code == sys::kFileNotFound ? "not found" : found.error.source;
        return {false, ShowEveryTime(p, RecordFileMessage(kCouldNotStartRecordingText, path, why))};
    }
    // When the panel's counter disagrees with the file, for example a file ending at 41 while the
    // counter shows 30, the file's numbers are shown so that recording goes on after them.
    if (found.nextBlock != p.get(ctl::CurBlock)) ShowFileBlocks(p, found.lastBlock, found.nextBlock);
    if (!BlockNumberLeft(found.nextBlock)) return {false, RefuseFullRecordFile(p)};
    return {true, {}};
}

RecordSwitch RecordButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue) {
    // A press that is not accepted keeps the old value and changes nothing else.
    if (!accepted) return {oldValue, {}};
    ctx.runtime.services().beep();
    ctx.panel.set(ctl::Debounce, tick);
    // Only a change from off to on checks the file; switching off or a repeated on just takes the
    // new value.
    if (newValue && !oldValue) return StartRecording(ctx.panel);
    return {newValue, {}};
}

bool ReviewButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue) {
    panel::Panel& p = ctx.panel;
    // A rejected press puts the control back to its old value.
    if (!accepted) {
        p.set(ctl::Review, oldValue);
        return false;
    }
    p.set(ctl::FileOffset, int32_t{-1});
    SwitchRecordingOff(p);
    p.set(ctl::Debounce, tick);
    ctx.runtime.services().beep();
    SetRateLampColours(p, newValue);
    return true;
}

}  // namespace hm::records
