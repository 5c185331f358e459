#include "records/SettingsFile.h"

#include "driver/ConfigLimits.h"
#include "platform/system/Files.h"
#include "platform/system/Flatten.h"
#include "platform/system/LineEnds.h"
#include "records/SettingsValues.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::records {

using config::SettingsRecord;
using mainroutine::UIState;

namespace {

void Flatten(sys::FlatWriter& w, const config::ZorvixConfig& z) {
    w.u8(z.Units);
    w.u16(z.Range);
    w.u16(z.AvgCount);
    w.u16(z.TrigSource);
    w.f64(z.TrigPeriod);
    w.u16(z.TrigCount);
    w.u32(z.TrigTimeout);
    w.boolean(z.TrigContinuous);
    w.u16(z.Compression);
}

void Flatten(sys::FlatWriter& w, const config::AlarmConfig& a) {
    w.boolean(a.Audio);
    w.u16(a.AlarmRaw);
    w.f64(a.MaxRaw);
    w.f64(a.MinRaw);
    w.u16(a.AlarmSDev);
    w.f64(a.MaxSDev);
    w.f64(a.MinSDev);
    w.u16(a.AlarmPP);
    w.f64(a.MaxPP);
    w.f64(a.MinPP);
}

void Flatten(sys::FlatWriter& w, const config::UIFConfig& u) {
    w.u16(u.DisplayType);
    w.u16(u.RefAxis3D);
    w.boolean(u.BPlotEnable);
    w.boolean(u.BxPlotEnable);
    w.boolean(u.ByPlotEnable);
    w.boolean(u.BzPlotEnable);
    w.text(u.RecordFilePath);
    w.text(u.RecordComment);
    w.text(u.SerialNumber);
    w.u8(u.PlaybackDelay);
}

void Unflatten(sys::FlatReader& r, config::ZorvixConfig& z) {
    z.Units = r.u8();
    z.Range = r.u16();
    z.AvgCount = r.u16();
    z.TrigSource = r.u16();
    z.TrigPeriod = r.f64();
    z.TrigCount = r.u16();
    z.TrigTimeout = r.u32();
    z.TrigContinuous = r.boolean();
    z.Compression = r.u16();
}

void Unflatten(sys::FlatReader& r, config::AlarmConfig& a) {
    a.Audio = r.boolean();
    a.AlarmRaw = r.u16();
    a.MaxRaw = r.f64();
    a.MinRaw = r.f64();
    a.AlarmSDev = r.u16();
    a.MaxSDev = r.f64();
    a.MinSDev = r.f64();
    a.AlarmPP = r.u16();
    a.MaxPP = r.f64();
    a.MinPP = r.f64();
}

void Unflatten(sys::FlatReader& r, config::UIFConfig& u) {
    u.DisplayType = r.u16();
    u.RefAxis3D = r.u16();
    u.BPlotEnable = r.boolean();
    u.BxPlotEnable = r.boolean();
    u.ByPlotEnable = r.boolean();
    u.BzPlotEnable = r.boolean();
    u.RecordFilePath = r.text();
    u.RecordComment = r.text();
    u.SerialNumber = r.text();
    u.PlaybackDelay = r.u8();
}

}  // namespace

std::string ReadErrorMessage(const std::string& path, const sys::ErrorRecord& error) {
    return "Error reading " + path + ":\n" + screen::ErrorCodeText(error);
}

std::string SaveErrorMessage(const std::string& path, const sys::ErrorRecord& error) {
    return "Error writing " + path + ":\n" + screen::ErrorCodeText(error);
}

SettingsRecord ZeroSettings() {
    SettingsRecord s;
    s.zorvixConfig = config::ZorvixConfig{.Units = 0,
                                          .Range = 0,
                                          .AvgCount = 0,
                                          .TrigSource = 0,
                                          .TrigPeriod = 0.0,
                                          .TrigCount = 0,
                                          .TrigTimeout = 0,
                                          .TrigContinuous = false,
                                          .Compression = 0};
    s.alarmConfig = config::AlarmConfig{.Audio = false,
                                        .AlarmRaw = 0,
                                        .MaxRaw = 0.0,
                                        .MinRaw = 0.0,
                                        .AlarmSDev = 0,
                                        .MaxSDev = 0.0,
                                        .MinSDev = 0.0,
                                        .AlarmPP = 0,
                                        .MaxPP = 0.0,
                                        .MinPP = 0.0};
    s.uifConfig = config::UIFConfig{.DisplayType = 0,
                                    .RefAxis3D = 0,
                                    .BPlotEnable = false,
                                    .BxPlotEnable = false,
                                    .ByPlotEnable = false,
                                    .BzPlotEnable = false,
                                    .RecordFilePath = {},
                                    .RecordComment = {},
                                    .SerialNumber = {},
                                    .PlaybackDelay = 0};
    return s;
}

std::string FlattenSettings(const SettingsRecord& record) {
    sys::FlatWriter w;
    Flatten(w, record.zorvixConfig);
    Flatten(w, record.alarmConfig);
    Flatten(w, record.uifConfig);
    return w.take();
}

UnflattenedSettings UnflattenSettings(std::string_view data, const sys::ErrorRecord& errorIn) {
    UnflattenedSettings out{ZeroSettings(), errorIn, false};
    if (errorIn.status) return out;
    if (data.empty()) {
        out.error = sys::ErrorRecord{true, sys::kFileInvalidName, "PDAClusterUnflatten"};
        return out;
    }
    sys::FlatReader r(data);
    Unflatten(r, out.record.zorvixConfig);
    Unflatten(r, out.record.alarmConfig);
    Unflatten(r, out.record.uifConfig);
    out.exact = r.exact();
    return out;
}

InstrumentLists ShownInstrumentLists(const mainroutine::MainContext& ctx) {
    return {ctx.panel.control(screen::ctl::UnitsNum.label).items, ctx.panel.control(screen::ctl::Range.label).items};
}

UsableSettings ReplaceUnusableValues(SettingsRecord record, const SettingsRecord& defaults,
                                     const InstrumentLists* lists) {
    // Such values fail every initialisation or every block, or leave a ring
    // blank and the program guessing.
    std::vector<config::ReplacedValue> replaced;
    config::ReplaceRefusedValues(record.zorvixConfig, defaults.zorvixConfig, config::ZorvixConfigChecks(), replaced);
    if (lists)
        config::ReplaceUnlistedValues(record.zorvixConfig, defaults.zorvixConfig, lists->unitItems, lists->rangeItems,
                                      replaced);
    config::ReplaceRefusedValues(record.alarmConfig, defaults.alarmConfig, AlarmConfigChecks(), replaced);
    config::ReplaceRefusedValues(record.uifConfig, defaults.uifConfig, UIFConfigChecks(), replaced);
    return UsableSettings{std::move(record), config::ReplacedLines(replaced)};
}

std::string ReplacedValuesNotice(const std::string& path, const std::vector<std::string>& replaced) {
    std::string text = "Settings in " + path + ":\nthese values cannot be used;\nthe defaults are used:";
    for (const std::string& line : replaced) text += "\n" + line;
    return text;
}

void ReplaceUnlistedSettings(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    config::ZorvixConfig record = p.get(screen::ctl::ZorvixConfig);
    const InstrumentLists lists = ShownInstrumentLists(ctx);
    std::vector<config::ReplacedValue> replaced;
    config::ReplaceUnlistedValues(record, ctx.defaultSettings.zorvixConfig, lists.unitItems, lists.rangeItems,
                                  replaced);
    if (replaced.empty()) return;
    p.set(screen::ctl::ZorvixConfig, record);
    ctx.runtime.services().messageBox(
        ReplacedValuesNotice(p.get(screen::ctl::SettingsFilePath), config::ReplacedLines(replaced)));
}

bool OnlyLineEndPairs(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    }
    return true;
}

SettingsReadOutcome ReadSettingsResult(const sys::ErrorRecord& parseError, const SettingsRecord& parsed,
                                       const std::string& path, const SettingsRecord& recordOnError) {
    if (!parseError.status) return SettingsReadOutcome{parsed, "", {}, {}, ""};
    return SettingsReadOutcome{
        recordOnError,
        ReadErrorMessage(path, parseError),
        {UIState::FlushSM, UIState::Message, UIState::InitVariables, UIState::Open},
        parseError,
        "",
    };
}

SettingsReadOutcome ReadSettingsFile(const sys::ErrorRecord& fileInfoError, const std::filesystem::path& path,
                                     const SettingsRecord& defaults, const SettingsRecord& recordOnError,
                                     const InstrumentLists* lists) {
    if (fileInfoError.status) return SettingsReadOutcome{defaults, "", {}, {}, ""};

    sys::FileReadResult file = sys::ReadRegularFile(path, kMaxSettingsFileBytes, "Read Text", "File Read");
    UnflattenedSettings parsed = UnflattenSettings(file.bytes, file.error);
    // A file stored as flattened unflattens to exactly its own length. One that
    // does not is damaged or of the older text-mode form; only the latter, whose
    // every CR and LF stands in a CR LF pair, goes through the reverse conversion,
    // which would change values of any other file.
    if (!parsed.error.status && !parsed.exact && OnlyLineEndPairs(file.bytes))
        parsed = UnflattenSettings(sys::FromTextModeLineEnds(file.bytes));
    if (parsed.error.status) return ReadSettingsResult(parsed.error, parsed.record, path.string(), recordOnError);
    UsableSettings usable = ReplaceUnusableValues(parsed.record, defaults, lists);
    SettingsReadOutcome outcome = ReadSettingsResult(parsed.error, usable.record, path.string(), recordOnError);
    if (!usable.replaced.empty()) outcome.notice = ReplacedValuesNotice(path.string(), usable.replaced);
    return outcome;
}

sys::ErrorRecord WriteSettingsFile(const std::filesystem::path& path, const SettingsRecord& record) {
    return sys::ReplaceFileContents(path, FlattenSettings(record), "Write Binary");
}

mainroutine::StateQueue SaveSettingsResult(mainroutine::MainContext& ctx, const sys::ErrorRecord& writeError,
                                           const std::string& path) {
    if (!writeError.status) return {};
    ctx.panel.set(screen::ctl::Message, SaveErrorMessage(path, writeError));
    return {UIState::Message};
}

}  // namespace hm::records
