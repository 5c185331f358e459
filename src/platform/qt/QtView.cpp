#include "platform/qt/QtView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>

#include "platform/panel/Panel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/ScreenFit.h"

namespace hm::qt {

QtView::QtView(panel::Runtime& runtime, ViewOptions options) : runtime_(runtime) {
    scale_ = options.scale;
    if (scale_ <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        scale_ = screen ? ScaleFor(screen->geometry().size(), screen->availableGeometry().size()) : 1;
    }
    runtime_.setWaitingPumpHook([this](uint32_t waitMs) { pump(waitMs); });
    // A wake from another thread is posted to this one, where it ends the wait.
    runtime_.setWakeHook([this] {
        QMetaObject::invokeMethod(
            &wakeContext_, [this] { activity(); }, Qt::QueuedConnection);
    });
    runtime_.setWindowHooks([this](panel::Panel& p) { opened(p); }, [this](panel::Panel& p) { closed(p); });
    // Panels opened before the view existed get their windows now.
    for (panel::Panel* p : runtime_.openWindows()) opened(*p);
}

QtView::~QtView() {
    runtime_.setWakeHook({});
    runtime_.setPumpHook({});
    runtime_.setWindowHooks({}, {});
    while (!windows_.empty()) windows_.pop_back();  // dialogs first, then the main window
}

void QtView::sync() {
    for (auto& w : windows_) w->sync();
}

void QtView::pump(uint32_t waitMs) {
    sync();
    if (waitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    if (runtime_.stopRequested()) return;
    // A chart change that came too soon for its frame is drawn when it is due.
    if (const auto due = nextChartFrameIn()) waitMs = std::min(waitMs, std::max<uint32_t>(*due, 1));
    // A wait can begin inside another's loop (a dialog that opens and waits
    // from a callback of Qt's event loop): it sleeps in a loop of its own, one
    // level deeper, and the outer wait goes on once it returns. The loops and
    // their timers are made once per level and kept, so an idle wait costs no
    // object made or destroyed.
    if (depth_ == waits_.size()) {
        auto wait = std::make_unique<Wait>();
        wait->deadline.setSingleShot(true);
        wait->deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wait->deadline, &QTimer::timeout, &wait->loop, &QEventLoop::quit);
        waits_.push_back(std::move(wait));
    }
    Wait& wait = *waits_[depth_];
    if (waitMs != panel::Runtime::kNoDeadline)
        wait.deadline.start(static_cast<int>(std::min<uint32_t>(waitMs, std::numeric_limits<int>::max())));
    // The loop handles what is pending first (input among it ends the wait
    // through activity()), then sleeps.
    ++depth_;
    wait.loop.exec();
    --depth_;
    wait.deadline.stop();
}

void QtView::activity() {
    // Every wait in progress ends and looks again: input to a dialog, or a
    // window closed, may be what an outer wait is waiting for too.
    for (size_t level = 0; level < depth_; ++level) waits_[level]->loop.quit();
}

std::optional<uint32_t> QtView::nextChartFrameIn() const {
    const uint32_t now = runtime_.clock().tickMs();
    std::optional<uint32_t> soonest;
    for (const auto& w : windows_)
        if (const auto due = w->nextChartFrameIn(now)) soonest = std::min(soonest.value_or(*due), *due);
    return soonest;
}

PanelWindow* QtView::windowFor(const panel::Panel& panel) const {
    for (const auto& w : windows_)
        if (&w->panel() == &panel) return w.get();
    return nullptr;
}

PanelWindow* QtView::mainWindow() const { return windows_.empty() ? nullptr : windows_.front().get(); }
PanelWindow* QtView::topWindow() const { return windows_.empty() ? nullptr : windows_.back().get(); }

void QtView::raiseMainWindow() {
    PanelWindow* w = topWindow();
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

void QtView::setDecorationImage(const std::string& label, const QImage& image) {
    images_[label] = image;
    for (auto& w : windows_) w->setDecorationImage(label, image);
}

void QtView::opened(panel::Panel& panel) {
    if (windowFor(panel)) return;
    auto window = std::make_unique<PanelWindow>(panel, scale_, [this] { activity(); });
    for (const auto& [label, image] : images_) window->setDecorationImage(label, image);
    bool fullScreen = false;
    if (PanelWindow* main = mainWindow()) {
        // A dialog: modal, over the main window; full screen over a full-screen
        // one, where a frame would take it past the screen's edge.
        window->setWindowModality(Qt::ApplicationModal);
        window->move(main->pos());
        window->winId();
        if (window->windowHandle() && main->windowHandle())
            window->windowHandle()->setTransientParent(main->windowHandle());
        fullScreen = main->isFullScreen();
    }
    if (fullScreen)
        window->showFullScreen();
    else
        window->show();
    windows_.push_back(std::move(window));
}

void QtView::closed(panel::Panel& panel) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return &w->panel() == &panel; });
    if (it == windows_.end()) return;
    windows_.erase(it);
}

}  // namespace hm::qt
