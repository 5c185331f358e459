#pragma once
// Widgets for the control kinds that Qt has no ready widget for (lamps, slides
// with a scale, pictures, the tab control with its strip) and an adjusted one
// (a ring that aligns and fits its text). The number box and the radio group
// have files of their own.
// They hold only what they draw; the panel model stays the source of truth.
#include <QComboBox>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/panel/Charts.h"
#include "platform/panel/Control.h"
#include "platform/qt/TextFit.h"

class QStyleOptionComboBox;

namespace hm::qt {

// A round or square lamp.
class LampWidget : public QWidget {
  public:
    LampWidget(bool round, QWidget* parent);
    void setLamp(bool on, QColor onColour, QColor offColour);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    bool round_, on_ = false;
    QColor onColour_, offColour_;
};

// A horizontal slide: a track filled from its minimum up to the value, a knob
// at the value, and a scale of markers with labels below the track. The
// widget is taller than the track by the label height. Dragging sets the
// value, unless the slide is an indicator.
class SlideWidget : public QWidget {
  public:
    struct Look {
        panel::SlideScale scale;
        QColor fill, track, scaleColour, thumb;
        QFont scaleFont;
        int trackHeight = 10;
        bool indicator = false;
    };
    SlideWidget(QWidget* parent, std::function<void(double)> onInput);
    void setLook(const Look& look);
    void setSlideValue(double v);
    // The widget height for a track of `trackHeight` pixels with its labels.
    static int HeightFor(int trackHeight, const QFont& scaleFont);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

  private:
    double valueAt(int x) const;
    int xOf(double v) const;
    Look look_;
    double value_ = 0.0;
    std::function<void(double)> onInput_;
};

// A picture: polygons in panel pixels, scaled, on a background colour.
class PictureWidget : public QWidget {
  public:
    PictureWidget(QWidget* parent, int scale);
    void setPicture(const panel::PictureModel& picture, QColor background);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int scale_;
    panel::PictureModel picture_;
    QColor background_;
};

// A tab control: the page area in the page colour and the tab strip at the top
// or the bottom edge. A press on a tab asks for that page.
class TabControlWidget : public QWidget {
  public:
    struct Look {
        std::vector<std::string> tabs;
        QColor page, text;
        QFont font;
        int tabWidth = 0, tabHeight = 20;  // in widget pixels; width 0: shared equally
        bool atBottom = false;
    };
    TabControlWidget(QWidget* parent, std::function<void(int)> onInput);
    void setLook(const Look& look);
    void setPage(int page);
    int page() const { return page_; }
    // The rectangle of tab `i` in widget pixels.
    QRect tabRect(int i) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    Look look_;
    int page_ = 0;
    std::function<void(int)> onInput_;
};

// A drop-down ring that draws its text with the control's alignment, whole:
// a text wider than the box's text area (inside its frame, left of its arrow)
// shows in a smaller font (FitText); one that fits nowhere shows its start. A
// value beyond the items shows no text. The drop-down list is Qt's, in the
// control's font, as wide as its longest item.
class RingBox : public QComboBox {
  public:
    explicit RingBox(QWidget* parent) : QComboBox(parent) {}
    void setTextAlignment(Qt::Alignment a) {
        align_ = a;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QRect textArea(const QStyleOptionComboBox& opt) const;
    const FittedText& fitted(const QString& text, int room);

    Qt::Alignment align_ = Qt::AlignCenter;
    // The text last fitted, in the font and room it was fitted to.
    QString fittedText_;
    QFont fittedFor_;
    int fittedRoom_ = -1;
    FittedText fitted_;
};

}  // namespace hm::qt
