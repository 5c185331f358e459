#pragma once
// The driver on a simulated instrument in virtual time, and a scripted user for
// a modal dialog: presses and entries by label at given times after the dialog
// opened, or a close of the window through the platform.
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"

namespace hm::sys {
// Readable error records in test failures.
inline void PrintTo(const ErrorRecord& e, std::ostream* os) {
    *os << "{" << (e.status ? "error" : "no error") << ", " << e.code << ", \"" << e.source << "\"}";
}
}  // namespace hm::sys

namespace hm::test {

struct SimFixture {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa visa{clock};
    visa::SemaphoreRegistry semaphores{runtime};
    driver::DriverIo io{visa, semaphores, runtime};
    driver::VisaResource resource;

    SimFixture() {
        resource = visa.instrument().resourceName();
        visa::ViSession session = 0;
        visa.open(resource, session);  // as "UI: Open" does; the driver finds it by name
    }
    sim::SimulatedInstrument& instrument() { return visa.instrument(); }

    // Messages with the time-out in force when each arrived.
    struct Sent {
        std::string text;
        uint32_t timeoutMs;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (const auto& e : visa.transcript())
            if (e.kind == sim::TranscriptEntry::Kind::Message) out.push_back({e.text, e.timeoutMs});
        return out;
    }
    size_t triggersReceived() const {
        size_t n = 0;
        for (const auto& e : visa.transcript()) n += e.kind == sim::TranscriptEntry::Kind::Trigger;
        return n;
    }
};

// Plays the user of a modal dialog (the first window opened while it lives)
// through the window hooks and the pump: presses and entries by label at given
// times after the dialog opened, checks of the dialog at given times, a close
// of the dialog's window through the platform, or a close of the main window
// (the application ends). A window opened over the dialog (the help dialog) is
// closed with its "OK" at once.
class DialogUser {
  public:
    enum class Close : uint8_t { None, Dialog, MainWindow };
    struct Action {
        uint32_t afterMs;   // since the dialog opened
        std::string label;  // the control given `value`, unless `call` or `close` is set
        panel::Value value{true};
        std::function<void(panel::Panel&)> call;  // set: runs on the dialog instead of an input
        Close close = Close::None;
    };

    DialogUser(sys::VirtualClock& clock, panel::Runtime& runtime) : clock_(clock), runtime_(runtime) {
        runtime.setWindowHooks(
            [this](panel::Panel& p) {
                if (dialog_ == nullptr) {
                    dialog_ = &p;
                    openedAt_ = clock_.tickMs();
                    ++dialogsOpened;
                } else {
                    otherWindow_ = &p;  // the help dialog
                    ++helpWindowsOpened;
                }
            },
            [this](panel::Panel& p) {
                if (&p == dialog_) {
                    dialog_ = nullptr;
                    ++dialogsClosed;
                } else if (&p == otherWindow_) {
                    otherWindow_ = nullptr;
                }
            });
        runtime.setPumpHook([this] { pump(); });
    }
    explicit DialogUser(SimFixture& f) : DialogUser(f.clock, f.runtime) {}

    void at(uint32_t afterMs, std::string label, bool value = true) {
        actions_.push_back({afterMs, std::move(label), panel::Value{value}, {}, Close::None});
    }
    // A typed entry: the value must have the control's own type.
    void enter(uint32_t afterMs, std::string label, panel::Value value) {
        actions_.push_back({afterMs, std::move(label), std::move(value), {}, Close::None});
    }
    // Runs `f` on the dialog at that time, e.g. to look at what it shows.
    void call(uint32_t afterMs, std::function<void(panel::Panel&)> f) {
        actions_.push_back({afterMs, {}, panel::Value{}, std::move(f), Close::None});
    }
    // The dialog's window closed through the platform (the desktop's close button).
    void closeAt(uint32_t afterMs) { actions_.push_back({afterMs, {}, panel::Value{true}, {}, Close::Dialog}); }
    // The main window closed through the platform while the dialog is open.
    void closeMainWindowAt(uint32_t afterMs) {
        actions_.push_back({afterMs, {}, panel::Value{true}, {}, Close::MainWindow});
    }
    // `n` presses of "Trigger", `stepMs` apart, starting `stepMs` after opening.
    void triggers(int n, uint32_t stepMs = 100) {
        for (int i = 1; i <= n; ++i) at(static_cast<uint32_t>(i) * stepMs, "Trigger");
    }
    size_t pendingActions() const { return actions_.size(); }
    // The tick of the last press the user made.
    uint32_t lastActionTick = 0;

    int dialogsOpened = 0, dialogsClosed = 0, helpWindowsOpened = 0;
    // Called first at every pump, with or without a dialog: what else the test
    // does meanwhile (the pump hook is the user's).
    std::function<void()> onPump;

  private:
    void pump() {
        if (onPump) onPump();
        // A dialog that never ends would hang the test: after an hour of virtual
        // time the run-time stops at once, and the test sees `windowClosed`.
        if (dialog_ != nullptr && clock_.tickMs() - openedAt_ > kWatchdogMs) runtime_.requestStop();
        if (otherWindow_ != nullptr && otherWindow_->has("OK")) otherWindow_->userInput("OK", panel::Value{true});
        if (dialog_ == nullptr) return;
        while (!actions_.empty() && clock_.tickMs() - openedAt_ >= actions_.front().afterMs) {
            Action a = actions_.front();
            actions_.pop_front();
            lastActionTick = clock_.tickMs();
            if (a.call)
                a.call(*dialog_);
            else if (a.close == Close::Dialog)
                runtime_.windowClosedByUser(*dialog_);
            else if (a.close == Close::MainWindow)
                runtime_.requestClose();
            else
                dialog_->userInput(a.label, a.value);
        }
    }

    static constexpr uint32_t kWatchdogMs = 3'600'000;
    sys::VirtualClock& clock_;
    panel::Runtime& runtime_;
    panel::Panel* dialog_ = nullptr;
    panel::Panel* otherWindow_ = nullptr;
    uint32_t openedAt_ = 0;
    std::deque<Action> actions_;
};

}  // namespace hm::test
