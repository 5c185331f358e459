#pragma once
// The Qt view of the panel run-time: a window for every panel the application
// opens (the first is the main window; later ones are modal over it), the pump
// that keeps them in step with their models, and window management for the
// services. One QtView lives beside the Runtime for the whole program; it
// installs the Runtime's pump and window hooks and removes them again. A
// dialog opened while the main window is full screen is shown full screen
// too, as the main window, without a frame.
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/panel/Runtime.h"

namespace hm::qt {

class PanelWindow;

struct ViewOptions {
    int scale = 0;  // whole-number scale of the panels; 0: the largest that fits the screen (ScaleFor)
};

class QtView {
  public:
    explicit QtView(panel::Runtime& runtime, ViewOptions options = {});
    ~QtView();
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    int scale() const { return scale_; }

    // Applies model changes to every open window, then lets Qt process pending
    // input and painting. With `waitMs` above 0 it then sleeps in Qt's event
    // loop until the user gives input to a window, a window is closed, a
    // chart is due for its next frame, or `waitMs` have passed
    // (Runtime::kNoDeadline: no limit), so that an idle wait costs one wake-up
    // rather than one every few milliseconds. Installed as the Runtime's
    // waiting pump.
    void pump(uint32_t waitMs = 0);
    void sync();

    PanelWindow* windowFor(const panel::Panel& panel) const;
    PanelWindow* mainWindow() const;  // the first window opened, if still open
    PanelWindow* topWindow() const;   // the last window opened
    void raiseMainWindow();

    // An image for every decoration control of this label, in open windows and
    // in those opened later.
    void setDecorationImage(const std::string& label, const QImage& image);

  private:
    void opened(panel::Panel& panel);
    void closed(panel::Panel& panel);
    // Input or a window closing: a wait in progress ends.
    void activity();
    std::optional<uint32_t> nextChartFrameIn() const;

    panel::Runtime& runtime_;
    int scale_;
    std::vector<std::unique_ptr<PanelWindow>> windows_;  // in opening order
    std::map<std::string, QImage> images_;
    struct Wait {
        QEventLoop loop;
        QTimer deadline;  // ends the loop
    };
    std::vector<std::unique_ptr<Wait>> waits_;  // one per level of nested waits, kept for the next wait
    size_t depth_ = 0;                          // the waits in progress: waits_[0 .. depth_)
    QObject wakeContext_;                       // receives wakes posted from other threads
};

}  // namespace hm::qt
