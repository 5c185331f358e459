#pragma once
// Plays the user of the help dialog in virtual time: remembers what the dialog
// showed when its window opened, and presses "OK" (or closes its window, or the
// main window, through the platform) at given times after it opened.
#include <cstdint>
#include <deque>
#include <string>

#include "dialogs/HelpPanel.h"
#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"

namespace hm::test {

struct HelpUser {
    enum class Close : uint8_t { None, Dialog, MainWindow };
    struct Action {
        uint32_t afterMs;
        Close close;  // a window closed through the platform instead of a press
        bool value;   // the new value of "OK"
    };

    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};

    // What the window showed when it opened.
    std::string title, text;
    int32_t selector = -1;
    sys::ErrorRecord errorShown;
    bool scrolls = false;
    int opened = 0, closed = 0;
    bool okAtClose = true;  // "OK" as the dialog left it when its window closed

    std::deque<Action> actions;

    HelpUser() {
        runtime.setWindowHooks(
            [this](panel::Panel& p) {
                ++opened;
                dialog_ = &p;
                openedAt_ = clock.tickMs();
                title = p.title();
                text = p.get(dialogs::help::HelpText);
                selector = p.get(dialogs::help::HelpSelector);
                errorShown = p.get(dialogs::help::ErrorOut);
                scrolls = p.control(dialogs::help::HelpText.label).scrollBar;
            },
            [this](panel::Panel& p) {
                if (&p == dialog_) dialog_ = nullptr;
                okAtClose = p.get(dialogs::help::Ok);
                ++closed;
            });
        runtime.setPumpHook([this] { pump(); });
    }
    // "OK" pressed once, 200 ms after the window opened.
    void pressOk(uint32_t afterMs = 200) { actions.push_back({afterMs, Close::None, true}); }

  private:
    void pump() {
        if (dialog_ == nullptr) return;
        if (clock.tickMs() - openedAt_ > 3'600'000u) runtime.requestStop();  // never hang a test
        while (!actions.empty() && clock.tickMs() - openedAt_ >= actions.front().afterMs) {
            Action a = actions.front();
            actions.pop_front();
            if (a.close == Close::Dialog)
                runtime.windowClosedByUser(*dialog_);
            else if (a.close == Close::MainWindow)
                runtime.requestClose();
            else
                dialog_->userInput(dialogs::help::Ok.label, panel::Value{a.value});
        }
    }
    panel::Panel* dialog_ = nullptr;
    uint32_t openedAt_ = 0;
};

}  // namespace hm::test
