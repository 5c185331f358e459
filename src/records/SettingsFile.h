#pragma once
// The settings file: the three configuration records flattened in the order
// ZorvixConfig, AlarmConfig, UIFConfig (big-endian, no padding, texts with a
// signed 32-bit length; 100 bytes plus the three texts), reading it back, and the
// messages and requests of the read and the write.
//
// The flattened bytes are stored exactly as they are. Older files passed a
// text-mode line-end conversion on the way to the disk (every lone CR or LF
// written as CR LF), which loses every flattened CR byte; such files are still
// read: a file that unflattens to exactly its own length is taken as it is, and
// so is any file that holds a CR or LF outside a CR LF pair (the conversion
// never leaves one). Only the rest is read back through the reverse conversion.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "mainroutine/MainContext.h"
#include "mainroutine/SettingsRecord.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"

namespace hm::records {

// "Error reading %s:\n%s" / "Error writing %s:\n%s" filled with the path and the code text.
std::string ReadErrorMessage(const std::string& path, const sys::ErrorRecord& error);
std::string SaveErrorMessage(const std::string& path, const sys::ErrorRecord& error);

// The record whose every element is zero, false or empty: where unflattening starts.
config::SettingsRecord ZeroSettings();

// The flattened record, as the file holds it.
std::string FlattenSettings(const config::SettingsRecord& record);

struct UnflattenedSettings {
    config::SettingsRecord record;  // ZeroSettings() with the elements that fitted filled in
    sys::ErrorRecord error;
    bool exact = false;  // every element fitted and the data ended with the last one
};

// Fills the elements in record order from the data. An element that does not fit
// keeps its zero value; a text whose count exceeds the remaining bytes stays
// empty; bytes after the last element are ignored. The only error is empty data
// (code 1, "PDAClusterUnflatten"). An incoming error skips the work and is passed on.
UnflattenedSettings UnflattenSettings(std::string_view data, const sys::ErrorRecord& errorIn = {});

// The instrument's own lists, once an instrument has given them: the items of
// the units rings (its units and "ADC") and of "Range" ("Auto" first).
struct InstrumentLists {
    std::vector<std::string> unitItems;
    std::vector<std::string> rangeItems;
};
// The lists the rings of the main panel hold now.
InstrumentLists ShownInstrumentLists(const mainroutine::MainContext& ctx);

// A damaged or foreign file can hold values the program cannot use: values the
// instrument refuses at every attempt, a trigger the setup never offers, an
// enumerated element past its ring's items, an alarm limit that is not a
// number, a comment longer than a record line carries (the tables of
// config::ZorvixConfigChecks, AlarmConfigChecks and UIFConfigChecks), and,
// with `lists`, a `Units` or `Range` past the instrument's lists. Those are
// replaced by the values of `defaults`; every other element is kept. (Without
// the lists, the first identification checks `Units` and `Range`:
// ReplaceUnlistedSettings.)
struct UsableSettings {
    config::SettingsRecord record;
    // One line per replaced value: "Averaging 5000 (1 to 1000): 10".
    std::vector<std::string> replaced;
};
UsableSettings ReplaceUnusableValues(config::SettingsRecord record, const config::SettingsRecord& defaults,
                                     const InstrumentLists* lists = nullptr);

// What the message box says after values of the file at `path` were replaced:
// "Settings in <path>:\nthese values cannot be used;\nthe defaults are used:" and
// the replaced lines, each on a line of its own.
std::string ReplacedValuesNotice(const std::string& path, const std::vector<std::string>& replaced);

// At the first identification of an instrument: a `Units` or `Range` of the
// "ZorvixConfig" control past the lists the rings now hold takes its default,
// in the control, and the platform's message box names it with the notice of
// the file at "Settings File path".
void ReplaceUnlistedSettings(mainroutine::MainContext& ctx);

// Whether `bytes` look written through the older text-mode line-end conversion:
// every CR stands before an LF and every LF after a CR.
bool OnlyLineEndPairs(std::string_view bytes);

struct SettingsReadOutcome {
    config::SettingsRecord record;  // the records to apply
    std::string message;            // the text for "Message"; "" without an error
    mainroutine::StateQueue request;
    sys::ErrorRecord error;  // for "error out" when it holds an error
    // Read without an error, but values the program cannot use were replaced by
    // the defaults: what the platform's message box tells the user. "" otherwise.
    std::string notice;
};

// The outcome of a parse: without an error the parsed record, an empty text and
// an empty request; with one `recordOnError`, the "Error reading %s:\n%s" text and
// [ "UI: Flush SM", "UI: Message", "UI: Init variables", "UI: Open" ].
SettingsReadOutcome ReadSettingsResult(const sys::ErrorRecord& parseError, const config::SettingsRecord& parsed,
                                       const std::string& path, const config::SettingsRecord& recordOnError);

// A settings file is about 100 bytes; anything much larger is not one.
inline constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;

// Reads the settings file at `path`. `fileInfoError` is the outcome of asking for
// the file's information: with an error there is no settings file and `defaults`
// apply without a message. Otherwise the file is read and unflattened (see the top
// of this file), unusable values are replaced by those of `defaults` (with the
// notice that says so; `lists` as for ReplaceUnusableValues), and a read
// or unflatten error gives `recordOnError` with the error message. Only a regular
// file of at most kMaxSettingsFileBytes is read (see sys::ReadRegularFile): a FIFO,
// a device or a larger file is a read error and never keeps the window waiting.
SettingsReadOutcome ReadSettingsFile(const sys::ErrorRecord& fileInfoError, const std::filesystem::path& path,
                                     const config::SettingsRecord& defaults,
                                     const config::SettingsRecord& recordOnError,
                                     const InstrumentLists* lists = nullptr);

// Writes the flattened record to `path`, replacing the old file only once the new
// one is whole on disk. Failures carry the source "Write Binary".
sys::ErrorRecord WriteSettingsFile(const std::filesystem::path& path, const config::SettingsRecord& record);

// After the write: on an error "Message" := "Error writing %s:\n%s" and the
// request [ "UI: Message" ]; without one the empty request.
mainroutine::StateQueue SaveSettingsResult(mainroutine::MainContext& ctx, const sys::ErrorRecord& writeError,
                                           const std::string& path);

}  // namespace hm::records
