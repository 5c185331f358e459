#pragma once
// The message box overlay ("Message" with its "CLOSE" button) and the status
// texts of the instrument states.
#include <string>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"

namespace hm::screen {

inline constexpr const char* kInitializingText = "\nInitializing... ";
inline constexpr const char* kNoInstrumentText = "\nNo instrument\nconnected ";
inline constexpr const char* kFailedToInitializeText = "\nZorvix\nfailed\nto initialize ";
inline constexpr const char* kIoErrorPrefix = "Zorvix I/O error:\n";
// Added below the no-instrument text when no VISA library could be loaded: a
// user started from a desktop never sees standard error, which says more.
inline constexpr const char* kNoVisaLibraryLine = "no VISA library: see README";

// The no-instrument text, with the missing library's line when it is missing.
std::string NoInstrumentText(bool visaLibraryMissing);

// Where newer firmware is to be had; a build setting (HM_FIRMWARE_DOWNLOAD_ADDRESS).
std::string FirmwareDownloadAddress();
// "Firmware is too old.\nPlease download and install v 3.x or later from\n" and the address.
std::string OlderFirmwareText();

// Shows the box when `changed`: "Keyboard" off, "Close" shown, the soft keyboard
// put away, "Message" shown. Nothing when not changed.
void ShowMessage(mainroutine::MainContext& ctx, bool changed);

// With `olderFw` set: "Older fw" := false and [ "UI: Init Start" ]. Otherwise the
// initialising text and [ "UI: Message", "UI: Init Start" ].
mainroutine::StateQueue InitializingMessage(mainroutine::MainContext& ctx, bool olderFw);

// "Code %d\n\n%s" of the record's code and source.
std::string ErrorCodeText(const sys::ErrorRecord& error);

// Shows the older-firmware box unless this probe was warned already, then
// remembers its serial number.
void OlderFirmwareWarning(mainroutine::MainContext& ctx, bool alreadyWarned, const std::string& serialNumber,
                          const std::string& text);
// The platform message box with the text, then a 200 ms wait that keeps the
// windows responsive.
void OlderFirmwareBox(mainroutine::MainContext& ctx, const std::string& text);

}  // namespace hm::screen
