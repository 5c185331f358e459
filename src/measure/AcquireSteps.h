#pragma once
// The steps of one block's acquisition around the driver calls: start the
// block, the bus-trigger dialog, the status code's meaning, the rotation
// correction with the magnitude B, and the state that follows the dialog.
#include <cstdint>
#include <vector>

#include "driver/MeasureRecords.h"
#include "driver/StraightenCache.h"
#include "driver/VisaResource.h"
#include "driver/WaitForBusTrigger.h"
#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/UIState.h"
#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/panel/SlicedWait.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::measure {

// The instrument's measurement warnings: 204 trigger too fast, 205 over range,
// 206 and 207 data overrun. They are status codes, never failures.
inline constexpr int32_t kTriggerTooFast = 204;
inline constexpr int32_t kOverRange = 205;
inline constexpr int32_t kDataOverrun = 206;
inline constexpr int32_t kDataOverrunLost = 207;

struct TriggerStart {
    sys::ErrorRecord chainError;    // what goes on to the bus-trigger dialog (warnings cleared)
    sys::ErrorRecord triggerError;  // as the trigger start gave it: first in the status code
    bool holdValue = false;
    driver::VisaResource session;
};

// Continuous measurement: nothing is sent, the hold value is `hold`. Otherwise
// ":INIT" starts one block with `timeoutMs`, and the hold value is true (one
// block per release of Hold).
TriggerStart AcquireBlock(driver::DriverIo& io, const driver::VisaResource& session, bool continuous,
                          uint32_t timeoutMs, bool hold);

// How long the probe takes for one block of the record, in seconds: `TrigCount`
// samples at the probe's own spacing (config::SampleSpacing). A bus-triggered
// block is complete once the bus-trigger dialog has sent its triggers: 0.
double BlockSeconds(const config::ZorvixConfig& cfg);

// How the fetch waits for a block of `blockSeconds` that began `sinceBlockBeganMs`
// ago (at the latest): the block's time plus the time-out `timeoutMs` as the
// margin. The part beyond twice the time-out is waited for before the query is
// written, with the windows kept responsive; its answer is then awaited for the
// rest (the exchange's time-out), never less than the time-out and never more
// than twice it, so that a query holds the instrument no longer than that. Of
// that answer wait, the part before the block is due is quiet: the answer
// cannot have come, so the status byte is polled only from then on
// (driver::AnswerWait). The block is due no later than that: it began at the
// latest when the caller says (after the ":INIT" that started it, or when the
// block before it came in). A stop or a press ends either wait.
// Measuring continuously, the query goes out about one time-out before the
// block is due, so a block fetched a little late does not make the next one later.
struct FetchWait {
    uint64_t beforeReadMs = 0;
    uint32_t readTimeoutMs = 0;
    uint32_t quietMs = 0;
    bool operator==(const FetchWait&) const = default;
};
FetchWait PlanFetchWait(double blockSeconds, uint32_t timeoutMs, uint64_t sinceBlockBeganMs);

// Measuring continuously, the next block began as this one's last sample was
// taken: at t0 + `lastSampleSeconds` (the instrument's time of it) on the
// application's clock, which reads `now` at the tick `nowTick`. Gives that
// moment as a tick; it lies between one block (`blockSeconds`) and nothing
// before `nowTick`, so that a probe whose clock strays from the application's
// never makes a block wait more than a block. A block read late thus does not
// make the next one's answer read late too.
uint32_t NextBlockBeganTick(const sys::TimeStamp& now, uint32_t nowTick, const sys::TimeStamp& t0,
                            double lastSampleSeconds, double blockSeconds);

// How the wait before the query ended: the query is due, or the user's input
// or a stop came first.
enum class QueryWaitEnd : uint8_t { QueryDue, Input, Stopped };

// Waits `ms` milliseconds with the windows kept responsive, until the query is
// due. It ends at once when the application stops and, given a panel, when
// user input to it waits to be handled (within 50 ms of the press, at once for
// input that came before the wait), also for a wait of 0.
QueryWaitEnd WaitUntilQueryDue(panel::Runtime& runtime, uint64_t ms, const panel::Panel* inputEnds = nullptr);

// No error for the codes 204 to 207, the record unchanged otherwise.
sys::ErrorRecord TriggerClearErrors(const sys::ErrorRecord& error);
sys::ErrorRecord MeasureClearErrors(const sys::ErrorRecord& error);

struct BusTriggerStep {
    sys::ErrorRecord error;  // what the fetch starts with
    bool holdValue = false;
    driver::VisaResource session;
    bool windowClosed = false;  // the application is stopping: nothing of the dialog is taken
};

// Trigger source 2 ("BUS"): the bus-trigger dialog for `count` triggers, its
// error, "Hold Out" and session. Any other source: no error (a failed trigger
// start does not stop the fetch), the hold value and the session unchanged.
BusTriggerStep BusTriggerWait(driver::DriverIo& io, uint16_t source, uint16_t count, uint32_t timeoutMs,
                              const TriggerStart& start, const driver::ShowHelpPage& showHelpPage);

// The status code of a block: the code of the first error of the trigger start
// and the fetch, 0 when neither carries one.
int32_t StatusCode(const sys::ErrorRecord& triggerError, const sys::ErrorRecord& fetchError);

// The time of a block's first sample on the application's clock: the
// instrument's time `instrumentTime` belongs to the last of `samples` samples,
// so t0 + (instrumentTime - period x (samples - 1)); no sample gives one period
// after the instrument's time.
sys::TimeStamp BlockStartTime(const sys::TimeStamp& t0, double instrumentTime, double period, size_t samples);

// The rate lamps light for 204, 206 and 207.
bool StatusCodeCheck(int32_t code);

// Where the corrected block goes: the arrays keep their capacity, so a block of
// a size seen before allocates nothing.
struct BlockArrays {
    std::vector<double>& bx;
    std::vector<double>& by;
    std::vector<double>& bz;
    std::vector<double>& b;
};

// Raw converter values ("ADC"): the fetched arrays as they are. Otherwise each
// sample triple multiplied by the probe's rotation matrix (read once per
// instrument into `cache`; the identity after an incoming error). B is the
// magnitude of each corrected sample, over the shortest axis; the corrected
// axes have that length too. Gives the error after the correction.
sys::ErrorRecord StraightenBlock(driver::DriverIo& io, driver::StraightenCache& cache, bool raw,
                                 const sys::ErrorRecord& error, const driver::Output& fetched,
                                 const driver::VisaResource& session, BlockArrays out);

// [ "UI: Full screen" ] after the bus-trigger dialog (source 2), else nothing.
mainroutine::StateQueue MeasureFollowUp(uint16_t source);

}  // namespace hm::measure
