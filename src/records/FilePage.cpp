/*
 * Sets up the "File" page through panel::Panel: the block slides' scales and values, the rate
 * lamps' colours, the recording and review switches, and the messages. ShowFileBlocks builds on
 * the slide-maximum and range helpers. RefuseFullRecordFile switches recording off and then shows
 * a message made by RecordFileMessage through ShowEveryTime.
 */
#include "records/FilePage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "records/RecordingFile.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

namespace ctl = screen::ctl;

namespace {
constexpr uint32_t kYellow = 0x00FFFF;  // red in the low byte, then green

// Sets the minimum to 0 as well as the maximum, so a scale with any other minimum is reset each
// time.
void SetSlideMaximum(panel::Panel& p, std::string_view slide, uint32_t maximum) {
    panel::Control& c = p.edit(slide);
    c.scale.minimum = 0.0;
    c.scale.maximum = static_cast<double>(maximum);
}
}  // namespace

// For example, lastBlock 3 gives 10 and lastBlock 250 gives 250, so a short file still gets a
// slide range of 0 to 10.
uint32_t SlideMaximum(uint32_t lastBlock) { return std::max(kLeastSlideMaximum, lastBlock); }

void SetStartingSlideMaximum(panel::Panel& p, uint32_t maximum) {
    SetSlideMaximum(p, ctl::StartingBlockSlide.label, maximum);
}

void SetEndingSlideMaximum(panel::Panel& p, uint32_t maximum) {
    SetSlideMaximum(p, ctl::EndingBlockSlide.label, maximum);
}

void SetRateLampColours(panel::Panel& p, bool review) {
    for (std::string_view lamp : {ctl::RateFile.label, ctl::RatePlot.label, ctl::RateNum.label, ctl::RateSetup.label}) {
        panel::Control& c = p.edit(lamp);
        c.offColour = review ? kYellow : panel::kBlack;
        c.onColour = review ? kYellow : panel::kRed;
    }
}

void SwitchRecordingOff(panel::Panel& p) {
    p.set(ctl::Record, false);
    p.set(ctl::RecordLight, false);
}

void SwitchRecordingAndReviewOff(panel::Panel& p) {
    SwitchRecordingOff(p);
    p.set(ctl::Review, false);
    SetRateLampColours(p, false);
}

// "File offset" is only set, while both block numbers are sent as value changes so that their
// handlers run.
void SignalBlockRange(panel::Panel& p, uint32_t last) {
    p.set(ctl::FileOffset, int32_t{-1});
    p.signal(ctl::StartingBlock, uint32_t{0});
    p.signal(ctl::EndingBlock, last);
}

// For example, last 3 and next 4 give slides 0 and 3, "Cur. Block" 4, both scale maxima 10, and
// "Ending block" signalled as 3.
void ShowFileBlocks(panel::Panel& p, uint32_t last, uint32_t next) {
    p.set(ctl::StartingBlockSlide, uint32_t{0});
    p.set(ctl::EndingBlockSlide, last);
    p.set(ctl::CurBlock, next);
    const uint32_t maximum = SlideMaximum(last);
    SetStartingSlideMaximum(p, maximum);
    SignalBlockRange(p, last);
    SetEndingSlideMaximum(p, maximum);
}

// For example, heading "Record file is full", path "a.txt" and detail "d" give "Record file is
// full\na.txt:\n\nd".
std::string RecordFileMessage(std::string_view heading, const std::filesystem::path& path, std::string_view detail) {
    std::string text(heading);
    text += "\n" + path.string() + ":\n\n";
    text += detail;
    return text;
}

mainroutine::StateQueue ShowEveryTime(panel::Panel& p, std::string text) {
    p.set(ctl::Message, std::move(text));
    // Emptying "Message (T-1)" makes the new text differ from the last one shown, so a repeated
    // message appears again.
    p.set(ctl::MessageT1, std::string());
    return {mainroutine::UIState::Message};
}

// The detail gives kLargestBlockNumber in decimal, and recording is switched off before the
// message is shown.
mainroutine::StateQueue RefuseFullRecordFile(panel::Panel& p) {
    const std::string detail = "no block number is left\n(the largest is " + std::to_string(kLargestBlockNumber) +
                               ");\nchoose another file\nto record into";
    SwitchRecordingOff(p);
    return ShowEveryTime(p, RecordFileMessage(kRecordFileFullText, p.get(ctl::RecordFile), detail));
}

}  // namespace hm::records
