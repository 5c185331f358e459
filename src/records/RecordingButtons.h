#pragma once
// The "Record" and "Review" buttons: presses debounced against the one tick
// count kept in "Debounce" (shared with the Hold buttons).
#include <cstdint>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::records {

// Dead times after an accepted press (screen::PressAccepted tells): 100 ms for
// "Record" (as for Hold), 500 ms for "Review".
inline constexpr uint32_t kRecordDebounceMs = 100;
inline constexpr uint32_t kReviewDebounceMs = 500;

inline constexpr const char* kCouldNotStartRecordingText = "Could not start recording";

struct RecordSwitch {
    bool value = false;              // for "Record"
    mainroutine::StateQueue states;  // [ "UI: Message" ] when the file turns recording down
};

// Recording about to be switched on. The file is indexed again as it stands (the
// last line of RecordFind), for another program may have emptied, cut or replaced
// it since it was chosen or recorded to: numbering goes on after its last block
// (block 0 with the header for an empty file). When that number is not "Cur.
// Block", the block controls follow the file (ShowFileBlocks). A file that cannot
// be indexed (ShowEveryTime: "Could not start recording", its path and "not
// found" for a missing file, else the error's source) or has no block number
// left (RefuseFullRecordFile) keeps recording off with [ "UI: Message" ];
// nothing is written to it.
RecordSwitch StartRecording(panel::Panel& p);

// Accepted: one beep, "Debounce" := `tick`, the new value, and StartRecording's
// outcome when it switches recording on. Refused: the old value.
RecordSwitch RecordButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue);

// Accepted: "File offset" := -1, recording switched off ("Record Light",
// "Record"), "Debounce" := `tick`, one beep, the rate lamps in the colours of the
// new mode (yellow while reviewing). Refused: "Review" := `oldValue`. The caller
// clears the running maxima of the raw display on an accepted press; this tells
// whether it was.
bool ReviewButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue);

}  // namespace hm::records
