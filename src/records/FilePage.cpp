#include "records/FilePage.h"

#include <algorithm>
#include <string_view>

#include "screen/MainPanelControls.h"

namespace hm::records {

namespace ctl = screen::ctl;

namespace {
constexpr uint32_t kYellow = 0x00FFFF;  // red in the low byte, then green

void SetSlideMaximum(panel::Panel& p, std::string_view slide, uint32_t maximum) {
    panel::Control& c = p.edit(slide);
    c.scale.minimum = 0.0;
    c.scale.maximum = static_cast<double>(maximum);
}
}  // namespace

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

}  // namespace hm::records
