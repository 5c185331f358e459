// The table from control kind to adapter.
#include <utility>

#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

using panel::Kind;

namespace {

// Every kind appears once. Several kinds share one adapter object: displays, value boxes, lamps,
// rings and charts each serve two or more kinds. FindAdapter returns the first match in this
// order.
constexpr std::pair<Kind, const ControlAdapter*> kTable[] = {
    {Kind::NumericDisplay, &kDisplayAdapter},   {Kind::StringDisplay, &kDisplayAdapter},
    {Kind::ResourceName, &kDisplayAdapter},     {Kind::Array, &kValueBoxAdapter},
    {Kind::Record, &kValueBoxAdapter},          {Kind::TimeStampKind, &kValueBoxAdapter},
    {Kind::ErrorRecordKind, &kValueBoxAdapter}, {Kind::NumericInput, &kNumberInputAdapter},
    {Kind::StringInput, &kTextInputAdapter},    {Kind::Button, &kButtonAdapter},
    {Kind::CircularLED, &kLampAdapter},         {Kind::SquareLED, &kLampAdapter},
    {Kind::CheckBox, &kCheckBoxAdapter},        {Kind::TextRing, &kRingAdapter},
    {Kind::Enumeration, &kRingAdapter},         {Kind::Slide, &kSlideAdapter},
    {Kind::WaveformChart, &kChartAdapter},      {Kind::XYGraph, &kChartAdapter},
    {Kind::Picture, &kPictureAdapter},          {Kind::TabControl, &kTabControlAdapter},
    {Kind::Decoration, &kDecorationAdapter},
};

}  // namespace

// A linear search over the table's entries. It returns null for a kind that has no entry.
const ControlAdapter* FindAdapter(Kind kind) {
    for (const auto& [k, adapter] : kTable)
        if (k == kind) return adapter;
    return nullptr;
}

// Two variants are picked from the control's own fields before the table is searched. A string
// display with a scroll bar gets the scrolling-text adapter, and an enumeration with radio dots
// gets the radio adapter. Otherwise the table decides. The result is a reference and is never
// null.
const ControlAdapter& AdapterFor(const panel::Control& c) {
    if (c.kind == Kind::StringDisplay && c.scrollBar) return kScrollingTextAdapter;
    if (c.kind == Kind::Enumeration && !c.radioDots.empty()) return kRadioAdapter;
    // A kind without an adapter of its own would show as a framed box with its value's text.
    const ControlAdapter* adapter = FindAdapter(c.kind);
    return adapter ? *adapter : kValueBoxAdapter;
}

}  // namespace hm::qt
