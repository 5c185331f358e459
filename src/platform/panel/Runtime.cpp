#include "platform/panel/Runtime.h"

#include <algorithm>

namespace hm::panel {

namespace {
constexpr uint32_t kSliceMs = 5;
}

void Runtime::cooperativeWait(uint32_t ms) {
    const uint32_t start = clock_.tickMs();
    for (;;) {
        pump();
        if (stop_) return;
        uint32_t elapsed = sys::TicksSince(clock_.tickMs(), start);
        if (elapsed >= ms) return;
        clock_.sleepMs(std::min(kSliceMs, ms - elapsed));
    }
}

void Runtime::openWindow(Panel& panel) {
    windows_.push_back(&panel);
    if (opened_) opened_(panel);
}

void Runtime::closeWindow(Panel& panel) {
    auto it = std::find(windows_.begin(), windows_.end(), &panel);
    if (it == windows_.end()) return;
    windows_.erase(it);
    if (closed_) closed_(panel);
}

}  // namespace hm::panel
