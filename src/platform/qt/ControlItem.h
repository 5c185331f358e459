#pragma once
// One control on screen: the widget made for its kind, its caption, and how
// the control's value and properties reach them. Input from the widget goes
// to the callback as a value of the control's own type.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <QFont>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/panel/Control.h"

namespace hm::qt {

class ChartWidget;

using InputCallback = std::function<void(const std::string& label, const panel::Value& v)>;

// The text a display shows for a control's value.
std::string ValueText(const panel::Control& c);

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

    // Applies value and properties when the control changed since the last call.
    void apply();
    // Shows or hides the widget and its caption.
    void setShown(bool shown);
    // Draws a chart whose model changed, or that has become visible after a change.
    void refreshChart();
    // A decoration's image.
    void setImage(const QImage& image);

  private:
    void applyValue();
    void applyLook();
    void applyCaption();
    void input(const panel::Value& v) const;
    uint64_t chartRevision() const;

    // Fonts by their panel look: working out a font's size takes a measurement.
    QFont fontFor(const panel::Font& f);

    const panel::Control& control_;
    int scale_;
    std::vector<std::pair<panel::Font, QFont>> fonts_;
    InputCallback input_;
    QPointer<QWidget> widget_;
    QPointer<QLabel> caption_;
    ChartWidget* chart_ = nullptr;
    uint64_t seen_ = ~uint64_t{0};
    uint64_t chartSeen_ = ~uint64_t{0};
    bool shown_ = false;
    bool updating_ = false;  // set while the model is written into the widget
};

}  // namespace hm::qt
