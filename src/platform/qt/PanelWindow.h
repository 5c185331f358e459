#pragma once
// The window of one panel: a widget per shown control, laid out at the panel's
// geometry times a whole scale factor, kept in step with the panel model by
// `sync`. Input from the widgets becomes Panel::userInput. Closing the window
// through the desktop goes to Runtime::windowClosedByUser (a dialog's close
// button, or the end of the application). Both also call `onActivity`, so that
// a wait of the view ends at once.
#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/panel/Panel.h"
#include "platform/qt/ControlItem.h"

class QLabel;

namespace hm::qt {

class PanelWindow : public QWidget {
  public:
    PanelWindow(panel::Panel& panel, int scale, std::function<void()> onActivity = {});
    ~PanelWindow() override;

    panel::Panel& panel() const { return panel_; }
    int scale() const { return scale_; }

    // Applies what changed in the model since the last call: the values and
    // looks that changed, the shown page, and charts whose history changed
    // (each drawn at most once per kChartFrameMs of the run-time's clock; a
    // change that came sooner is drawn by a later call).
    void sync();

    // What the window has written into its widgets so far (for tests).
    ViewWrites writes() const;

    // Milliseconds from `nowMs` until a chart whose change is waiting for its
    // next frame may be drawn; none when no chart waits.
    std::optional<uint32_t> nextChartFrameIn(uint32_t nowMs) const;

    // The widget and the caption label made for a control; nullptr for none
    // (hidden state controls, unknown labels).
    QWidget* widgetFor(std::string_view label) const;
    QLabel* captionFor(std::string_view label) const;

    // The image drawn by a decoration control.
    void setDecorationImage(std::string_view label, const QImage& image);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void addItems();
    bool shownOnScreen(const panel::Control& c) const;

    panel::Panel& panel_;
    int scale_;
    std::function<void()> onActivity_;
    std::vector<std::unique_ptr<ControlItem>> items_;
    std::map<std::string, ControlItem*, std::less<>> byLabel_;
    std::vector<ControlItem*> charts_;
    const panel::Control* tabControl_ = nullptr;
    uint64_t seenRevision_ = ~uint64_t{0};
    std::optional<std::pair<bool, double>> shownPage_;  // the tab control's visibility and page last shown
};

}  // namespace hm::qt
