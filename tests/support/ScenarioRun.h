#pragma once
// A whole application run without a display: the main routine on a virtual
// clock, recorded desktop services, a temporary folder as the executable's
// folder, and a watcher of the passes that decides when to close the window.
#include <functional>
#include <memory>
#include <vector>

#include "controller/MainLoop.h"
#include "platform/panel/Runtime.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

namespace hm::test {

struct ScenarioRun {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    TempFolder exeFolder;
    std::vector<controller::UIState> passes;
    panel::Panel* panel = nullptr;
    std::unique_ptr<panel::Panel> finalPanel;  // kept after the run for inspection
    // Called before each pass; true stops the run at once (without the states of
    // "Stop": nothing saved). Closing the main window is Runtime::windowClosedByUser.
    std::function<bool(controller::UIState, const controller::StateQueue&)> closeWhen;
    size_t passLimit = 2000;  // a run that never reaches its end fails instead of hanging

    sys::ErrorRecord run(visa::Visa& visa) {
        controller::ZorvixOptions options;
        options.executableDir = exeFolder.path();
        options.onMainPanel = [this](panel::Panel& p) { panel = &p; };
        options.keepMainPanel = [this](std::unique_ptr<panel::Panel> p) { finalPanel = std::move(p); };
        options.passObserver = [this](controller::UIState s, const controller::StateQueue& rest) {
            passes.push_back(s);
            if ((closeWhen && closeWhen(s, rest)) || passes.size() >= passLimit) runtime.requestStop();
        };
        return controller::Zorvix(runtime, visa, options);
    }

    // The states run from the first time `from` ran, `count` of them.
    std::vector<controller::UIState> after(controller::UIState from, size_t count) const {
        for (size_t i = 0; i < passes.size(); ++i)
            if (passes[i] == from)
                return {passes.begin() + static_cast<std::ptrdiff_t>(i),
                        passes.begin() + static_cast<std::ptrdiff_t>(std::min(passes.size(), i + count))};
        return {};
    }
    size_t count(controller::UIState s) const {
        return static_cast<size_t>(std::count(passes.begin(), passes.end(), s));
    }
};

}  // namespace hm::test
