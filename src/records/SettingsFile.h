#pragma once
// The settings file (its layout: SettingsLayout.h): reading it with all that can
// be wrong with it told, writing it, and the messages of both.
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
#include "records/SettingsLayout.h"

namespace hm::records {

// "Error reading %s:\n%s" / "Error writing %s:\n%s" filled with the path and the code text.
std::string ReadErrorMessage(const std::string& path, const sys::ErrorRecord& error);
std::string SaveErrorMessage(const std::string& path, const sys::ErrorRecord& error);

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

// What the message box says of the file at `path`: "Settings in <path>:", then
// what was wrong with the file as a whole (`fileFault`, "" when nothing), then
// "these values cannot be used;\nthe defaults are used:" and the replaced lines,
// each on a line of its own (none when `replaced` is empty).
std::string SettingsNotice(const std::string& path, const std::string& fileFault,
                           const std::vector<std::string>& replaced);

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
    sys::ErrorRecord error;         // for "error out" when it holds an error
    // What the platform's message box tells the user: why the file could not be
    // read, that it was empty, cut or too long, and which values took the
    // defaults. "" when the file was read whole and every value could be used.
    std::string notice;
};

// A settings file is about 100 bytes; anything much larger is not one.
inline constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;

// Reads the settings file at `path`. `fileInfoError` is the outcome of asking for
// the file's information: with an error there is no settings file (the first
// start) and `defaults` apply without a word. Otherwise:
// - a file that cannot be read (only a regular file is, see sys::ReadRegularFile;
//   a FIFO or a device never keeps the window waiting) gives `recordOnError`, the
//   error and a notice with the "Error reading %s:\n%s" text;
// - a file that is empty, ends within the record, holds bytes after it, or is
//   larger than kMaxSettingsFileBytes (not read) gives every element it holds
//   whole, `defaults` for the rest, and a notice that says so;
// - values the program cannot use take those of `defaults`, named in the notice
//   (`lists` as for ReplaceUnusableValues).
// The file is read as stored, or through the reverse line-end conversion when
// it looks written by it (see the top of this file).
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
