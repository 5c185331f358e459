#pragma once
// How one kind of control reaches the screen: the widget made for it, what of
// its value the widget shows (worked out without Qt, see ControlShown.h), and
// how a value and a look are written into the widget. The generic renderer
// (ControlItem) finds the adapter of a control's kind in a table and decides
// when to call it; an adapter only writes.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <functional>

#include "platform/panel/Control.h"
#include "platform/qt/ControlShown.h"
#include "platform/qt/Look.h"

namespace hm::qt {

// Input from a widget, as a value of the control's own type.
using InputSink = std::function<void(const panel::Value& v)>;

// A look being applied. The renderer fills it from the control; the adapter
// sets its own colours in the palette, adjusts the geometry and the input
// blocking where its kind needs it, and writes what only its widget has. The
// renderer then sets palette, geometry, enabled state and input blocking.
struct LookParts {
    int scale = 1;
    FontCache& fonts;
    QFont font;                  // the control's font, already set on the widget when the adapter uses fonts
    QPalette palette;            // the application's palette for the widget
    QColor text;                 // the control's text colour, or the usual one
    QColor background;           // the control's background colour, or the palette's window colour
    bool ownBackground = false;  // the control has a background colour of its own
    QRect geometry;              // the control's rectangle at scale
    bool blockInput = false;     // disabled (looks as usual) or an indicator
};

struct ControlAdapter {
    // Makes the widget as a child of `parent`, hidden. Input goes to `input`.
    QWidget* (*create)(QWidget* parent, const panel::Control& c, int scale, InputSink input);
    // What the widget shows of the control's value; no Qt.
    ValueShown (*shown)(const panel::Control& c);
    void (*applyValue)(QWidget* w, const panel::Control& c, const ValueShown& v);
    void (*applyLook)(QWidget* w, const panel::Control& c, LookParts& look);
    bool usesFont = true;  // the widget draws text in the control's font
};

// The adapter of a control: the one of its kind, but the scrolling text for a
// string display marked `scrollBar` and the radio group for an enumeration
// with radio dots (chosen when the widget is made). FindAdapter gives the adapter of a kind,
// nullptr for a kind the table lacks.
const ControlAdapter& AdapterFor(const panel::Control& c);
const ControlAdapter* FindAdapter(panel::Kind kind);

// One adapter per family of kinds, each in a file of its own.
extern const ControlAdapter kDisplayAdapter;        // numeric and string displays, resource names
extern const ControlAdapter kValueBoxAdapter;       // arrays, records, time stamps, error records
extern const ControlAdapter kNumberInputAdapter;    // numeric inputs
extern const ControlAdapter kTextInputAdapter;      // string inputs
extern const ControlAdapter kButtonAdapter;         // push buttons
extern const ControlAdapter kLampAdapter;           // round and square lamps
extern const ControlAdapter kCheckBoxAdapter;       // check boxes
extern const ControlAdapter kRingAdapter;           // text rings and enumerations
extern const ControlAdapter kRadioAdapter;          // enumerations with radio dots
extern const ControlAdapter kSlideAdapter;          // slides
extern const ControlAdapter kChartAdapter;          // waveform charts and XY graphs (drawn apart)
extern const ControlAdapter kPictureAdapter;        // pictures
extern const ControlAdapter kTabControlAdapter;     // tab controls
extern const ControlAdapter kDecorationAdapter;     // drawn parts without a value
extern const ControlAdapter kScrollingTextAdapter;  // string displays marked `scrollBar`

// The look of a label showing text (displays and value boxes): colours, the
// alignment (`autoAlign` for the control's automatic one) and the indent.
void ApplyLabelLook(QWidget* w, const panel::Control& c, LookParts& look, Qt::Alignment autoAlign);

// Nothing to write: for the kinds whose widget has no value or no look of its own.
inline void ApplyNoValue(QWidget*, const panel::Control&, const ValueShown&) {}
inline void ApplyNoLook(QWidget*, const panel::Control&, LookParts&) {}

}  // namespace hm::qt
