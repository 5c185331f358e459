/*
 * Appends one measured block to the recording file and carries the outcome back to the panel.
 * RecordMeasuredBlock divides the panel's four arrays by the divisor into buffers kept in the
 * RecordingStore, builds the time stamps and calls Record. It then moves the block counters and
 * slide maxima on only when the block reached the file. RecordResult and RecordWriteFailedText
 * turn a failed write into the error output, recording switched off and a message shown to the
 * user.
 */
#include "records/RecordPass.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "records/BlockTime.h"
#include "records/FilePage.h"
#include "records/PanelViews.h"
#include "records/Record.h"
#include "records/RecordingFile.h"
#include "records/RecordingStore.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsChange.h"

namespace hm::records {

using mainroutine::UIState;
namespace ctl = screen::ctl;

namespace {

// The result is written into `out`, a buffer held by the caller, so the returned span stays valid
// after the call; resize allocates only when a block is longer than any before. Example: 2.0 with
// divisor 0.5 becomes 4.0.
std::span<const double> Divided(const std::vector<double>& values, double divisor, std::vector<double>& out) {
    out.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) out[i] = values[i] / divisor;
    return out;
}

}  // namespace

std::string RecordWriteFailedText(const std::filesystem::path& path, const RecordWritten& written, uint32_t block) {
    std::string detail = written.error.source + "\n\nRecording is off.";
    const std::string number = std::to_string(block);
    // A block left out and a block cut short are told apart: the cut error's text is added only
    // when part of the block stayed in the file.
    if (written.blockLeftOut)
        detail +=
            "\nBlock " + number + " is not in the file" + (written.opened ? ";\nthe blocks before it are whole." : ".");
    else if (written.cutError.status)
        detail += "\nBlock " + number + " is cut short in the file:\n" + written.cutError.source;
    return RecordFileMessage(kCouldNotWriteRecordFileText, path, detail);
}

RecordResultOut RecordResult(panel::Panel& p, const RecordWritten& written, uint32_t block, bool trigContinuous) {
    // Without an error the lamp follows trigContinuous and the request queue is empty.
    if (!written.error.status) return {{}, trigContinuous};
    p.set(ctl::ErrorOut, written.error);
    SwitchRecordingOff(p);
    return {ShowEveryTime(p, RecordWriteFailedText(p.get(ctl::RecordFile), written, block)), false};
}

mainroutine::StateQueue RecordMeasuredBlock(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    static const std::vector<double> kNone;
    static const std::string kNoText;
    RecordingStore& k = RecordingStoreOf(ctx);
    // The block before was the largest number a block can have: the file takes no
    // more, and recording stops before anything is written.
    if (!BlockNumberLeft(p.get(ctl::CurBlock))) return RefuseFullRecordFile(p);

    const double divisor = screen::UsableDivisor(p.get(ctl::Divisor));
    // The undivided array is kept as well because its size sets how many time stamps are built.
    const std::vector<double>& b = ValueView(p, ctl::BArray, kNone);
    const std::span<const double> bFile = Divided(b, divisor, k.b);
    const std::span<const double> bxFile = Divided(ValueView(p, ctl::BxArray, kNone), divisor, k.bx);
    const std::span<const double> byFile = Divided(ValueView(p, ctl::ByArray, kNone), divisor, k.by);
    const std::span<const double> bzFile = Divided(ValueView(p, ctl::BzArray, kNone), divisor, k.bz);

    // Read before the counters change below, so Record, the slides and the message all use the
    // same number.
    const uint32_t block = p.get(ctl::CurBlock);
    BlockTimeStamps(b.size(), p.get(ctl::Timestamp), p.get(ctl::SamplePeriod), k.times);
    const RecordWritten written =
        Record(ValueView(p, ctl::RecordFile, kNoText), p.get(ctl::Temperature), k.times, block, bFile, bxFile, byFile,
               bzFile, SelectedItem(p, ctl::UnitsNum.label), SelectedItem(p, ctl::SerialNo.label),
               ValueView(p, ctl::RecordComment, kNoText), ctx.runtime.fileWrites());

    // A block left out of the file uses up no number: the file and the block
    // controls still end at the block before, and "Record" again goes on there.
    const uint32_t maximum = SlideMaximum(block);
    // Counters move only when the block is in the file, so a block left out keeps its number for
    // the next try; block 41 written gives ending block 41 and current block 42.
    if (!written.blockLeftOut) {
        p.set(ctl::EndingBlockSlide, block);
        p.set(ctl::CurBlock, block + 1);
        SetStartingSlideMaximum(p, maximum);
        p.signal(ctl::EndingBlock, block);
    }

    // A default configuration stands in when the panel holds none; its TrigContinuous sets the
    // lamp after a successful write.
    static const config::ZorvixConfig kDefaultConfig;
    const RecordResultOut result =
        RecordResult(p, written, block, ValueView(p, ctl::ZorvixConfig, kDefaultConfig).TrigContinuous);
    p.set(ctl::RecordLight, result.lamp);
    if (!written.blockLeftOut) SetEndingSlideMaximum(p, maximum);
    return result.states;
}

}  // namespace hm::records
