#include "records/SettingsFile.h"

#include "driver/ConfigLimits.h"
#include "platform/system/Files.h"
#include "platform/system/LineEnds.h"
#include "platform/system/NumberText.h"
#include "records/SettingsValues.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::records {

using config::SettingsRecord;
using mainroutine::UIState;

std::string ReadErrorMessage(const std::string& path, const sys::ErrorRecord& error) {
    return "Error reading " + path + ":\n" + screen::ErrorCodeText(error);
}

std::string SaveErrorMessage(const std::string& path, const sys::ErrorRecord& error) {
    return "Error writing " + path + ":\n" + screen::ErrorCodeText(error);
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

std::string SettingsNotice(const std::string& path, const std::string& fileFault,
                           const std::vector<std::string>& replaced) {
    std::string text = "Settings in " + path + ":";
    if (!fileFault.empty()) text += "\n" + fileFault;
    if (!replaced.empty()) text += "\nthese values cannot be used;\nthe defaults are used:";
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
        SettingsNotice(p.get(screen::ctl::SettingsFilePath), "", config::ReplacedLines(replaced)));
}

bool OnlyLineEndPairs(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    }
    return true;
}

namespace {

std::string ByteCount(size_t n) { return sys::FormatInt(static_cast<int64_t>(n)) + (n == 1 ? " byte" : " bytes"); }

// What was wrong with the file as a whole, as the notice says it; "" when it held
// exactly one record.
std::string FileFault(size_t fileBytes, const UnflattenedSettings& parsed) {
    if (fileBytes == 0) return "the file is empty;\nthe defaults are used.";
    if (!parsed.whole())
        return "the file is cut off after " + ByteCount(fileBytes) + ";\nfrom " + parsed.firstMissing +
               " on\nthe defaults are used.";
    if (parsed.bytesAfter > 0)
        return "the file is too long by " + ByteCount(parsed.bytesAfter) +
               ";\nthe bytes after its record\nare ignored.";
    return "";
}

}  // namespace

SettingsReadOutcome ReadSettingsFile(const sys::ErrorRecord& fileInfoError, const std::filesystem::path& path,
                                     const SettingsRecord& defaults, const SettingsRecord& recordOnError,
                                     const InstrumentLists* lists) {
    // No file yet: the first start.
    if (fileInfoError.status) return SettingsReadOutcome{defaults, {}, ""};

    const std::string pathText = path.string();
    sys::FileReadResult file = sys::ReadRegularFile(path, kMaxSettingsFileBytes, "Read Text", "File Read");
    // The overlay would give way to "Initializing..." at once, so every fault of
    // the file goes to the notice, which waits until it is read.
    if (file.error.status && file.error.code == sys::kFileOutOfMemory)
        return SettingsReadOutcome{
            defaults,
            {},
            SettingsNotice(pathText, "the file is too long (over 1 MiB)\nand is not read;\nthe defaults are used.",
                           {})};
    if (file.error.status)
        return SettingsReadOutcome{recordOnError, file.error,
                                   ReadErrorMessage(pathText, file.error) + "\nits settings are not used."};

    // Whatever the file does not hold whole takes the default: zeros would hide
    // every plot channel and set every alarm limit to 0, and "X" would save them.
    UnflattenedSettings parsed = UnflattenSettings(file.bytes, defaults);
    // A file stored as flattened unflattens to exactly its own length. One that
    // does not is damaged or of the older text-mode form; only the latter, whose
    // every CR and LF stands in a CR LF pair, goes through the reverse conversion,
    // which would change values of any other file.
    if (!parsed.exact() && OnlyLineEndPairs(file.bytes))
        parsed = UnflattenSettings(sys::FromTextModeLineEnds(file.bytes), defaults);
    UsableSettings usable = ReplaceUnusableValues(parsed.record, defaults, lists);
    const std::string fault = FileFault(file.bytes.size(), parsed);
    SettingsReadOutcome outcome{std::move(usable.record), {}, ""};
    if (!fault.empty() || !usable.replaced.empty()) outcome.notice = SettingsNotice(pathText, fault, usable.replaced);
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
