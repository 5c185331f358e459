#pragma once
// "UI: Record": the block just measured appended to the recording file.
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"

namespace hm::records {

struct RecordResultOut {
    mainroutine::StateQueue states;
    bool lamp = false;  // the value for "Record Light"
};

// `Record`'s error: "error out" := it, "Record" switched off, lamp false and
// [ "UI: Flush SM", "UI: Zorvix Error" ]: the error is shown once and recording
// ends there, instead of failing again at every following block. No error: the
// lamp follows `trigContinuous` and the request is empty.
RecordResultOut RecordResult(panel::Panel& p, const sys::ErrorRecord& recordError, bool trigContinuous);

// One pass of "UI: Record": b := "Cur. Block" is the block's number ("Cur.
// Block" advances even when the recording fails); "Ending block slide" := b,
// "Ending block" := b as a value change, both slides' scale maximum the larger
// of 10 and b; the four arrays divided by "Divisor", time stamps from
// "Timestamp" and "SamplePeriod", the selected unit and serial number and
// "Record comment" go to `Record`; "Record Light" and the request from
// RecordResult. Allocates nothing once the buffers have reached the block size.
// A "Cur. Block" above kLargestBlockNumber writes nothing and changes no
// counter: RefuseFullRecordFile's message and request.
mainroutine::StateQueue RecordMeasuredBlock(mainroutine::MainContext& ctx);

}  // namespace hm::records
