#include "controller/StateCases.h"
#include "measure/RunningMaxima.h"
#include "platform/system/Files.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/InitUIFromConfig.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

StateQueue UIReadSettings(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const std::string path = p.get(ctl::SettingsFilePath);
    const sys::ErrorRecord info = sys::FileInformation(path);

    // At start the file read is the one beside the executable; any other file was
    // chosen with "Settings Recall". A file that cannot be read leaves the defaults
    // at start and the records in use after a recall.
    const bool atStart = path == records::LocalSettingsPath(ctx.executableDir).string();
    const config::SettingsRecord current{p.get(ctl::ZorvixConfig), p.get(ctl::AlarmConfig), p.get(ctl::UIFConfig)};
    // Once an instrument has put its own units and ranges into the rings, the
    // stored indexes are checked against them here; before, at its first
    // identification ("UI: Init Start").
    const records::InstrumentLists lists = records::ShownInstrumentLists(ctx);
    const records::SettingsReadOutcome outcome =
        records::ReadSettingsFile(info, path, ctx.defaultSettings, atStart ? ctx.defaultSettings : current,
                                  ctx.instrumentIdentified ? &lists : nullptr);

    if (outcome.error.status) p.set(ctl::ErrorOut, outcome.error);
    p.set(ctl::UIFConfig, outcome.record.uifConfig);
    p.set(ctl::AlarmConfig, outcome.record.alarmConfig);
    p.set(ctl::ZorvixConfig, outcome.record.zorvixConfig);
    p.set(ctl::Message, std::string());
    // Whatever was wrong with the file. The overlay would give way to
    // "Initializing..." at once; the platform's box waits until it is read.
    if (!outcome.notice.empty()) ctx.runtime.services().messageBox(outcome.notice);
    return SMEmptyState();
}

StateQueue UISaveSettings(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const config::SettingsRecord record{p.get(ctl::ZorvixConfig), p.get(ctl::AlarmConfig), p.get(ctl::UIFConfig)};
    const std::string path = p.get(ctl::SettingsFilePath);
    const sys::ErrorRecord error = records::WriteSettingsFile(path, record);
    StateQueue request = records::SaveSettingsResult(ctx, error, path);
    p.set(ctl::ErrorOut, error);  // also without an error: clears an older one
    return request;
}

StateQueue UIInitVariables(Ctx& ctx) {
    ctx.panel.set(ctl::Version, std::string("4.0"));
    screen::InitUIFromConfig(ctx, measure::ResetMaxValues);
    return SMEmptyState();
}

StateQueue UIThermometerDisplay(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const uint16_t i = p.get(ctl::Range);
    const size_t n = p.control(ctl::Range.label).items.size();
    // "Auto" shows against the largest range.
    const int64_t j = i == 0 ? static_cast<int64_t>(n) - 1 : i;
    const std::vector<double> rangeNum = p.get(ctl::RangeNum);
    const double fullScale = (j >= 0 && static_cast<size_t>(j) < rangeNum.size()) ? rangeNum[j] : 0.0;
    p.set(ctl::ScaleMax, fullScale);
    p.setVisible(ctl::OverRangeNum.label, i > 0);
    p.edit(ctl::OverRangeNum.label).scale.maximum = fullScale;
    p.edit(ctl::OverRangeSetup.label).scale.maximum = fullScale;
    p.setVisible(ctl::OverRangeSetup.label, i > 0);
    return SMEmptyState();
}

}  // namespace hm::controller
