#pragma once
// What the application asks of the desktop besides its windows: message boxes,
// the beep, file dialogs, full screen and the soft keyboard. The Qt view
// implements these; HeadlessServices records the calls for tests.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/ErrorRecord.h"

namespace hm::sys {

struct FileDialogRequest {
    std::filesystem::path startFolder;
    std::string defaultName;  // empty: none
    std::string pattern;      // "*.set"
    std::string description;  // "Zorvix settings files"
    std::string title;        // the prompt
};

// What `PDA Full Screen` is asked for, by name.
struct FullScreenOptions {
    bool showKeyboard = false;
    bool showKeyboardButton = false;
    bool fullScreen = false;
};

struct FileDialogResult {
    std::filesystem::path path;
    bool cancelled = true;
    bool exists = false;
    ErrorRecord error;
};

class UserServices {
  public:
    virtual ~UserServices() = default;
    // A modal box with one OK button, above every window, without caption.
    virtual void messageBox(const std::string& text) = 0;
    // The device's simple beep.
    virtual void beep() = 0;
    // An open dialog (existing files only) and a save dialog (no overwrite question).
    virtual FileDialogResult openFileDialog(const FileDialogRequest& request) = 0;
    virtual FileDialogResult saveFileDialog(const FileDialogRequest& request) = 0;
    // Shows or hides the soft keyboard and its button, and with fullScreen takes
    // the whole screen.
    virtual void pdaFullScreen(bool showKeyboard, bool showKeyboardButton, bool fullScreen) = 0;
    // The same with the flags named: pdaFullScreen({.showKeyboard = ..., .fullScreen = ...}).
    void pdaFullScreen(const FullScreenOptions& o) {
        pdaFullScreen(o.showKeyboard, o.showKeyboardButton, o.fullScreen);
    }
};

// Stand-in without a display: remembers what was asked, answers dialogs from a
// queue of prepared results (cancelled when the queue is empty).
class HeadlessServices final : public UserServices {
  public:
    struct FullScreenCall {
        bool showKeyboard, showKeyboardButton, fullScreen;
    };
    std::vector<std::string> messages;
    int beeps = 0;
    std::vector<FileDialogRequest> dialogRequests;
    std::vector<FileDialogResult> dialogAnswers;  // taken from the front
    std::vector<FullScreenCall> fullScreenCalls;

    void messageBox(const std::string& text) override { messages.push_back(text); }
    void beep() override { ++beeps; }
    FileDialogResult openFileDialog(const FileDialogRequest& r) override { return answer(r); }
    FileDialogResult saveFileDialog(const FileDialogRequest& r) override { return answer(r); }
    using UserServices::pdaFullScreen;
    void pdaFullScreen(bool k, bool b, bool f) override { fullScreenCalls.push_back({k, b, f}); }

  private:
    FileDialogResult answer(const FileDialogRequest& r) {
        dialogRequests.push_back(r);
        if (dialogAnswers.empty()) return {};
        FileDialogResult a = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
        return a;
    }
};

}  // namespace hm::sys
