#pragma once
// One control on screen: the widget its kind's adapter made, its caption, and
// when the control's value and looks reach them. Input from the widget goes to
// the callback as a value of the control's own type.
//
// A widget is written only when what it shows really changed: a control's
// revision says that it may have changed; the value and the look it shows
// (ControlShown.h) are compared with those applied last. Charts are drawn from
// their models at most once per kChartFrameMs, and a change that came too soon
// is drawn by the first call after that.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/panel/Control.h"
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlShown.h"
#include "platform/qt/Look.h"

namespace hm::qt {

class ChartWidget;

using InputCallback = std::function<void(const std::string& label, const panel::Value& v)>;

// The shortest time between two drawings of one chart: at most 30 a second.
inline constexpr uint32_t kChartFrameMs = 34;

// What a view has written into its widgets, counted (for tests).
struct ViewWrites {
    uint64_t looks = 0;   // looks applied to a widget and its caption
    uint64_t values = 0;  // values written into a widget
    uint64_t charts = 0;  // charts drawn from their models
    ViewWrites& operator+=(const ViewWrites& o) {
        looks += o.looks;
        values += o.values;
        charts += o.charts;
        return *this;
    }
    bool operator==(const ViewWrites&) const = default;
};

class ControlItem {
  public:
    ControlItem(const panel::Control& control, int scale, InputCallback input);
    // Make the caption label and the widget as children of `parent`; what is
    // made later lies above. Hidden state controls get neither.
    void createCaption(QWidget* parent);
    void createWidget(QWidget* parent);

    const panel::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }
    QLabel* caption() const { return caption_; }
    bool hasWidget() const { return widget_ != nullptr; }

    // Writes what changed in the control's value and looks since the last
    // call. True when the control changed at all (its revision moved).
    bool apply();
    // Shows or hides the widget and its caption.
    void setShown(bool shown);
    // Draws a shown chart whose model changed, unless it was drawn less than
    // kChartFrameMs before `nowMs`; such a change stays pending for a later call.
    void refreshChart(uint32_t nowMs);
    // Milliseconds from `nowMs` until a shown chart whose model changed since
    // it was drawn may be drawn again; none when nothing waits.
    std::optional<uint32_t> chartFrameIn(uint32_t nowMs) const;
    // A decoration's image.
    void setImage(const QImage& image);

    const ViewWrites& writes() const { return writes_; }

  private:
    void applyLook();
    void applyCaption();
    void input(const panel::Value& v);

    const panel::Control& control_;
    const ControlAdapter& adapter_;
    int scale_;
    FontCache fonts_;
    InputCallback input_;
    QPointer<QWidget> widget_;
    QPointer<QLabel> caption_;
    ChartWidget* chart_ = nullptr;
    uint64_t seen_ = ~uint64_t{0};
    std::optional<LookShown> look_;    // applied last
    std::optional<ValueShown> value_;  // written last
    // The chart drawn last: the model's and the control's revisions, and when.
    std::optional<std::pair<uint64_t, uint64_t>> chartSeen_;
    uint32_t chartDrawnMs_ = 0;
    bool shown_ = false;
    bool updating_ = false;  // set while the model is written into the widget
    ViewWrites writes_;
};

}  // namespace hm::qt
