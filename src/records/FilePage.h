#pragma once
// Steps on the "File" page that recording, replay, the choice of a recording file
// and the start-up share: the block slides' scale, the rate lamps' colours for
// review or measuring, and switching recording or review off.
#include <cstdint>

#include "platform/panel/Panel.h"

namespace hm::records {

// The least scale maximum of the two block slides.
inline constexpr uint32_t kLeastSlideMaximum = 10;

// The larger of 10 and `lastBlock`: the block slides' scale maximum.
uint32_t SlideMaximum(uint32_t lastBlock);

// Scale of "Starting block slide" and "Ending block slide": 0 to `maximum`.
void SetStartingSlideMaximum(panel::Panel& p, uint32_t maximum);
void SetEndingSlideMaximum(panel::Panel& p, uint32_t maximum);

// The rate lamps "Rate File", "Rate Plot", "Rate Num" and "Rate Setup": yellow
// whether on or off while reviewing, else off black and on red.
void SetRateLampColours(panel::Panel& p, bool review);

// "Record" and "Record Light" off.
void SwitchRecordingOff(panel::Panel& p);

// "Record", "Record Light" and "Review" off and the rate lamps in their
// measuring colours: nothing is left running on a recording file that is gone.
void SwitchRecordingAndReviewOff(panel::Panel& p);

}  // namespace hm::records
