/*
 * Handles a press of the record-file button from the save dialog to the panel and settings state.
 * SelectRecordFile calls the dialog, then CheckRecordFile, which either stops at a cancelled or
 * failed dialog or runs ScanRecordFile to scan an existing file or create a new one.
 * ApplyRecordFile then sets the controls for the outcome and reads "Record comment" as the scan
 * left it, so the scan must run first. The returned path and comment go into "UIFConfig", and a
 * file with no block number left puts the refusal's states ahead of the others.
 */
#include "records/SelectRecordFile.h"

#include <string>
#include <utility>

#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"
#include "records/FilePage.h"
#include "records/RecordFind.h"
#include "records/RecordingFile.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

using mainroutine::UIState;
namespace ctl = screen::ctl;

namespace {
// Source text handed to CreateEmptyFile, so a creation error names this step.
constexpr std::string_view kCreateSource = "Open/Create/Replace File in ScanRecordFile";
}  // namespace

sys::FileDialogResult RecordFileDialog(sys::UserServices& services) {
    sys::FileDialogRequest request;
    request.startFolder = sys::DocumentsDir();
    request.defaultName = "Zorvix_Record.txt";
    request.pattern = "*.txt";
    request.description = "Zorvix record files";
    request.title = "Record file name";
    return services.saveFileDialog(request);
}

sys::ErrorRecord ScanRecordFile(panel::Panel& p, const sys::ErrorRecord& errorIn, const std::filesystem::path& path,
                                bool exists) {
    if (exists) {
        // The incoming error goes to RecordFind too, and its result decides both the shown block
        // range and the returned error.
        const RecordFindResult found = RecordFind(errorIn, kRecordFindLastLine, path);
        ShowFileBlocks(p, found.lastBlock, found.nextBlock);
        return found.error;
    }
    p.set(ctl::EndingBlockSlide, uint32_t{0});
    p.set(ctl::StartingBlockSlide, uint32_t{0});
    p.set(ctl::CurBlock, uint32_t{0});
    p.set(ctl::RecordComment, std::string());
    // An error already present is passed on as it is, and no file is created then.
    const sys::ErrorRecord error = errorIn.status ? errorIn : sys::CreateEmptyFile(path, kCreateSource);
    SetEndingSlideMaximum(p, kLeastSlideMaximum);
    SetStartingSlideMaximum(p, kLeastSlideMaximum);
    SignalBlockRange(p, 0);
    return error;
}

bool CheckRecordFile(panel::Panel& p, const sys::FileDialogResult& dialog) {
    // True means failed; a cancelled or failed dialog returns before ScanRecordFile, so the panel
    // is untouched and no file is created.
    if (dialog.cancelled || dialog.error.status) return true;
    return ScanRecordFile(p, dialog.error, dialog.path, dialog.exists).status;
}

ApplyRecordFileResult ApplyRecordFile(panel::Panel& p, bool failed, const std::filesystem::path& path) {
    if (!failed) {
        p.set(ctl::RecordFile, path.string());
        // The result is built before the controls are enabled; its path and comment are what the
        // caller writes into "UIFConfig".
        ApplyRecordFileResult r{{UIState::FullScreen}, path.string(), p.get(ctl::RecordComment)};
        screen::SetDisabled(
            p,
            {ctl::Review.label, ctl::StartingBlock.label, ctl::EndingBlock.label, ctl::EndingBlockSlide.label,
             ctl::Record.label, ctl::PlaybackDelay.label, ctl::StartingBlockSlide.label},
            screen::kEnabled);
        return r;
    }
    // Failure clears the record file, the comment and the block controls, so no control still
    // points at the previously chosen file.
    p.set(ctl::StartingBlockSlide, uint32_t{0});
    p.set(ctl::EndingBlockSlide, uint32_t{0});
    p.set(ctl::CurBlock, uint32_t{0});
    p.set(ctl::RecordFile, std::string());
    p.set(ctl::RecordComment, std::string());
    SwitchRecordingOff(p);
    p.set(ctl::Review, false);
    p.setDisabled(ctl::PlaybackDelay.label, screen::kDisabledGreyed);
    SetRateLampColours(p, false);
    SetEndingSlideMaximum(p, kLeastSlideMaximum);
    SetStartingSlideMaximum(p, kLeastSlideMaximum);
    SignalBlockRange(p, 0);
    screen::SetDisabled(p,
                        {ctl::EndingBlock.label, ctl::StartingBlock.label, ctl::EndingBlockSlide.label,
                         ctl::Record.label, ctl::StartingBlockSlide.label, ctl::Review.label},
                        screen::kDisabledGreyed);
    // Told at every failed choice, also when the text is the one shown last.
    mainroutine::StateQueue states = ShowEveryTime(p, kCouldNotSelectRecordFileText);
    // "UI: Full screen" follows the message states so the screen is restored after the message.
    states.push_back(UIState::FullScreen);
    // Empty path and comment make "UIFConfig" forget the previous record file too.
    return {std::move(states), {}, {}};
}

mainroutine::StateQueue SelectRecordFile(mainroutine::MainContext& ctx, bool newValue) {
    if (!newValue) return {};
    panel::Panel& p = ctx.panel;
    // The button is put back at once, so the next press arrives as a fresh true value.
    p.set(ctl::SetRecordFile, false);
    const sys::FileDialogResult dialog = RecordFileDialog(ctx.runtime.services());
    const bool failed = CheckRecordFile(p, dialog);
    ApplyRecordFileResult applied = ApplyRecordFile(p, failed, dialog.path);
    // A read, change and write of the whole record, so its other elements keep their values.
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    uif.RecordFilePath = applied.path;
    uif.RecordComment = applied.comment;
    p.set(ctl::UIFConfig, uif);
    // A file already at the largest block number is kept for the replay; the
    // user learns now that it takes no more blocks, and recording stops.
    if (!failed && !BlockNumberLeft(p.get(ctl::CurBlock))) {
        mainroutine::StateQueue states = RefuseFullRecordFile(p);
        // The refusal's states come first, followed by the success request, giving [ "UI:
        // Message", "UI: Full screen" ].
        states.insert(states.end(), applied.states.begin(), applied.states.end());
        return states;
    }
    return std::move(applied.states);
}

}  // namespace hm::records
