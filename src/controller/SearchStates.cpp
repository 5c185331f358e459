#include "controller/StateCases.h"
#include "driver/Enumerate.h"
#include "driver/VisaServices.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {

driver::EnumerateResult Search(Ctx& ctx, const std::string& serialNumber) {
    driver::EnumerateInputs inputs;  // the instrument's search constants
    inputs.serialNumber = serialNumber;
    return driver::Enumerate(ctx.io, inputs);
}

void ShowSerialNumbers(Ctx& ctx, const driver::EnumerateResult& found) {
    ctx.panel.set(ctl::SerialNo, found.index);
    ctx.panel.setItems(ctl::SerialNo.label, found.serialNumbers);
}

}  // namespace

StateQueue UIOpen(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const driver::EnumerateResult found = Search(ctx, p.get(ctl::UIFConfig).SerialNumber);
    ShowSerialNumbers(ctx, found);
    // Opened also when nothing was found (the empty name); its error then decides nothing.
    const driver::VisaOpenResult opened = driver::VisaOpen(ctx.io, found.errorOut, found.visaResource);
    p.set(ctl::VisaResource, opened.visaResource);
    p.set(ctl::ErrorOut, opened.errorOut);

    if (found.serialNumbers.empty()) {
        ctx.openFailedBefore = false;
        return {UIState::NoInstrument};
    }
    if (opened.errorOut.status) {
        // One immediate second attempt; when that fails too (a device without
        // access rights), the retry behind "UI: Idle" takes over, so that the
        // message is shown and "Stop" still gets through.
        const bool retryAtOnce = !ctx.openFailedBefore;
        ctx.openFailedBefore = true;
        if (retryAtOnce) return {UIState::FlushSM, UIState::ZorvixError, UIState::Open};
        return {UIState::FlushSM, UIState::ZorvixError};
    }
    ctx.openFailedBefore = false;
    return {UIState::Initializing};
}

StateQueue UIUpdateInstrList(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const driver::EnumerateResult found = Search(ctx, p.itemText(ctl::SerialNo.label));
    p.set(ctl::SerialNo, found.index);
    p.set(ctl::ErrorOut, found.errorOut);
    p.setItems(ctl::SerialNo.label, found.serialNumbers);
    if (found.serialNumbers.empty()) return {UIState::NoInstrument};
    if (found.errorOut.status) return {UIState::FlushSM, UIState::ZorvixError};
    return SMEmptyState();
}

}  // namespace hm::controller
