#include <cmath>

#include "controller/IdleTimeouts.h"
#include "controller/StateCases.h"
#include "driver/Initialize.h"
#include "driver/RevisionQuery.h"
#include "driver/ZorvixConfig.h"
#include "measure/RunningMaxima.h"
#include "records/FinishInit.h"
#include "records/SettingsFile.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"
#include "screen/UnitsAndRanges.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {
constexpr double kMinimumFirmware = 3.0;

// The version passes when it is at least the minimum, a difference within a
// relative 1e-14 counting as equal.
bool FirmwareAtLeast(double version, double minimum) {
    return version >= minimum || std::fabs(version - minimum) <= 1e-14 * std::fabs(minimum);
}
}  // namespace

StateQueue UIInitializing(Ctx& ctx) {
    ctx.panel.set(ctl::Timeout, kInitTimeoutMs);
    ctx.panel.set(ctl::Failed, false);
    return screen::InitializingMessage(ctx, ctx.panel.get(ctl::OlderFw));
}

StateQueue UIInitStart(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    measure::ResetMaxValues(ctx);
    const bool reset = true, idQuery = true;
    const driver::InitializeResult init = driver::Initialize(ctx.io, {}, p.get(ctl::VisaResource), reset, idQuery);
    const driver::RevisionQueryResult revision =
        driver::RevisionQuery(ctx.io, init.errorOut, init.zorvixDescription, init.dupVisaResource);
    const bool firmwarePasses = FirmwareAtLeast(revision.fwVersion, kMinimumFirmware);
    screen::UnitsAndRanges(ctx, init.units, init.divisors, init.ranges, revision.calOver18Months, firmwarePasses,
                           !ctx.instrumentIdentified);
    // Only an identification that succeeded put an instrument's own list into the
    // rings; after a failed one the stored unit is still to be restored. At the
    // first one, a stored unit or range past the instrument's lists (a damaged
    // settings file) takes its default, and the user is told.
    if (!revision.errorOut.status && !ctx.instrumentIdentified) records::ReplaceUnlistedSettings(ctx);
    if (!revision.errorOut.status) ctx.instrumentIdentified = true;
    p.set(ctl::CalDate, revision.calDate);
    p.set(ctl::Info, revision.info);
    p.set(ctl::Software, revision.instrumentDriverRevision);
    p.set(ctl::ErrorOut, revision.errorOut);
    if (revision.errorOut.status) return {UIState::FlushSM, UIState::ZorvixError};
    return {firmwarePasses ? UIState::Init : UIState::OlderFirmware};
}

StateQueue UIInit(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const std::string resource = p.get(ctl::VisaResource);
    config::ZorvixConfig record = p.get(ctl::ZorvixConfig);
    // A range the instrument does not have would be refused at every attempt.
    // A stored one was checked at the first identification ("UI: Init Start");
    // another probe chosen since may have fewer ranges: "UI: Init Start" has
    // put its list into "Range", so the index is checked against it here.
    const bool rangeUnknown = record.Range >= p.control(ctl::Range.label).items.size();
    if (rangeUnknown) record.Range = ctx.defaultSettings.zorvixConfig.Range;
    // The instrument works in the unit the rings show, with the calibration that
    // unit needs: "UI: Init Start" may have found the selection at another place
    // of this instrument's list, or not at all.
    const uint8_t shownUnit = p.get(ctl::UnitsNum);
    const bool unitMoved = record.Units != shownUnit;
    record.Units = shownUnit;
    if (rangeUnknown || unitMoved) p.set(ctl::ZorvixConfig, record);
    p.set(ctl::Range, record.Range);
    // Without continuous triggering measuring waits for the user to release Hold.
    p.set(ctl::Hold, !record.TrigContinuous);
    const driver::ZorvixConfigResult applied = driver::ZorvixConfig(ctx.io, {}, record, resource);
    p.set(ctl::T0, applied.t0);
    return records::FinishInit(ctx, applied.errorOut.code);
}

StateQueue UIOlderFirmware(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Range, uint16_t{0});
    p.set(ctl::OlderFw, true);
    const std::string serial = p.itemText(ctl::SerialNo.label);
    screen::OlderFirmwareWarning(ctx, serial == p.get(ctl::SerialNoOlderFw), serial, screen::OlderFirmwareText());
    screen::SetDisabled(ctx, screen::kInstrumentControls, screen::kDisabledGreyed);
    return {UIState::Close, UIState::CloseMessage, UIState::Idle, UIState::Open};
}

StateQueue UIFailedToInitialize(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Message, std::string(screen::kFailedToInitializeText));
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Range, uint16_t{0});
    screen::SetDisabled(ctx, screen::kInstrumentControls, screen::kDisabledGreyed);
    return {UIState::Message, UIState::Idle, UIState::InitStart};
}

}  // namespace hm::controller
