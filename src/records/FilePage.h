#pragma once
// Steps on the "File" page that recording, replay, the choice of a recording file
// and the start-up share: the block slides' scale, the rate lamps' colours for
// review or measuring, switching recording or review off, the block controls
// for a recording file, and the messages about that file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "mainroutine/UIState.h"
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

// The replay range back at block 0: "File offset" := -1 (a position kept for the
// replay belongs to the file before), "Starting block" := 0 and "Ending block" :=
// `last` as value changes, whose handlers keep the slides in step.
void SignalBlockRange(panel::Panel& p, uint32_t last);

// The block controls for a recording file whose last block is `last`, with
// `next` the number of the next block to record: "Starting block slide" := 0,
// "Ending block slide" := `last`, "Cur. Block" := `next`, both slides' scale
// maximum SlideMaximum(`last`), and the replay range from 0 to `last`.
void ShowFileBlocks(panel::Panel& p, uint32_t last, uint32_t next);

// "<heading>\n<path>:\n\n<detail>": a message about the recording file.
std::string RecordFileMessage(std::string_view heading, const std::filesystem::path& path, std::string_view detail);

// "Message" := `text`, shown even when it is the text shown last ("Message
// (T-1)" emptied): a press turned down is explained at every press.
// [ "UI: Message" ].
mainroutine::StateQueue ShowEveryTime(panel::Panel& p, std::string text);

inline constexpr std::string_view kRecordFileFullText = "Record file is full";

// A recording file without a block number left (BlockNumberLeft false):
// recording off, and ShowEveryTime("Record file is full", the path of "Record
// file" and why). Nothing is written to the file.
mainroutine::StateQueue RefuseFullRecordFile(panel::Panel& p);

}  // namespace hm::records
