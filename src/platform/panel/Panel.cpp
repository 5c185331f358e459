/*
 * Keeps a panel's controls, each owned through a unique_ptr in panel order and found through a
 * label-to-position map. An unknown label or a wrong type is reported to the run-time as an
 * internal failure rather than thrown. Writes and view input bump the control's and the panel's
 * revisions, and only registered labels reach the event queue. View input is also clamped,
 * deferred while held, and dropped when it does not fit. waitForEvent drains that queue, pumping
 * or sleeping until an event, a time-out or a stop.
 */
#include "platform/panel/Panel.h"

#include <algorithm>

namespace hm::panel {

namespace {
// Longest sleep between pumps when the run-time cannot sleep inside the platform; it bounds how
// late a time-out is noticed.
constexpr uint32_t kWaitSliceMs = 5;
}

namespace {

// A typed entry of a numeric input with an increment becomes the nearest limit
// of its data range; every other entry is taken as it is.
Value LimitTyped(const Control& c, const Value& v) {
    // The negated comparison also skips an increment that is NaN. Example: a range of 0 to 10 and
    // a typed 12 give 10, stored by NumericLike in the alternative the entry held.
    if (c.kind != Kind::NumericInput || !c.dataRange || !(c.dataRange->increment > 0.0)) return v;
    const double x = NumericOf(v);
    if (x < c.dataRange->minimum) return NumericLike(v, c.dataRange->minimum);
    if (x > c.dataRange->maximum) return NumericLike(v, c.dataRange->maximum);
    return v;
}

}  // namespace

Panel::Panel(Runtime& runtime, std::string title, Rect bounds)
    : runtime_(runtime), title_(std::move(title)), bounds_(bounds) {}

Panel::~Panel() { runtime_.closeWindow(*this); }

Control& Panel::addControl(std::string_view label, Kind kind, Value defaultValue) {
    auto c = std::make_unique<Control>();
    c->label = std::string(label);
    c->kind = kind;
    c->value = defaultValue;
    c->defaultValue = std::move(defaultValue);
    Control& ref = *c;
    // A duplicate is reported but still added; emplace leaves the existing map entry in place, so
    // lookups by that label keep finding the first control.
    if (find(label) != nullptr) runtime_.setInternalFailure("Duplicate control label: " + std::string(label));
    index_.emplace(ref.label, controls_.size());
    controls_.push_back(std::move(c));
    ++revision_;
    return ref;
}

Control& Panel::addWithoutValue(std::string_view label, Kind kind) { return addControl(label, kind, Value{}); }

Control* Panel::find(std::string_view label) const {
    auto it = index_.find(label);
    return it == index_.end() ? nullptr : controls_[it->second].get();
}

const Control& Panel::control(std::string_view label) const {
    if (Control* c = find(label)) return *c;
    runtime_.setInternalFailure("No control labelled \"" + std::string(label) + "\" in " + title_);
    // Reset on every miss, so a change written into the placeholder earlier does not carry over to
    // the next missing lookup.
    missing_ = Control{};
    return missing_;
}

Control& Panel::edit(std::string_view label) {
    Control* c = find(label);
    if (!c) {
        runtime_.setInternalFailure("No control labelled \"" + std::string(label) + "\" in " + title_);
        missing_ = Control{};
        return missing_;
    }
    touch(*c);
    return *c;
}

void Panel::typeMismatch(std::string_view label) const {
    runtime_.setInternalFailure("Control \"" + std::string(label) + "\" read with the wrong type");
}

void Panel::writeValue(std::string_view label, const Value& v, bool asValueChange) {
    Control* c = find(label);
    if (!c) {
        runtime_.setInternalFailure("No control labelled \"" + std::string(label) + "\" in " + title_);
        return;
    }
    // Index 0 is monostate, so a control added without a value accepts a first write of any type,
    // and from then on only that type.
    if (c->value.index() != v.index() && c->value.index() != 0) {
        runtime_.setInternalFailure("Control \"" + c->label + "\" written with the wrong type");
        return;
    }
    Value old = c->value;
    c->value = v;
    touch(*c);
    if (asValueChange) queueEvent(c->label, std::move(old), v);
}

void Panel::queueEvent(const std::string& label, Value oldValue, Value newValue) {
    // Unregistered labels produce no event; the tick is stamped when the event is queued, not when
    // it is taken.
    if (!isRegistered(label)) return;
    Event e;
    e.type = Event::Type::ValueChange;
    e.label = label;
    e.oldValue = std::move(oldValue);
    e.newValue = std::move(newValue);
    e.tick = runtime_.clock().tickMs();
    events_.push_back(std::move(e));
}

void Panel::setVisible(std::string_view label, bool visible) { edit(label).visible = visible; }
void Panel::setDisabled(std::string_view label, uint8_t state) { edit(label).disabled = state; }
void Panel::setTextColour(std::string_view label, uint32_t colour) { edit(label).textColour = colour; }
void Panel::setBackgroundColour(std::string_view label, uint32_t colour) { edit(label).backgroundColour = colour; }
void Panel::setItems(std::string_view label, std::vector<std::string> items) { edit(label).items = std::move(items); }

void Panel::registerEvents(std::vector<std::string> labels) {
    for (const auto& l : labels)
        if (!find(l)) runtime_.setInternalFailure("Event registered for a missing control: " + l);
    registered_ = std::move(labels);
}

void Panel::setCloseButton(std::string label) {
    if (!find(label)) runtime_.setInternalFailure("Close button is a missing control: " + label);
    closeButton_ = std::move(label);
}

bool Panel::isRegistered(std::string_view label) const {
    return std::find(registered_.begin(), registered_.end(), label) != registered_.end();
}

void Panel::userInput(std::string_view label, const Value& v) {
    if (held_) {
        // Held input is replayed by releaseInput in arrival order, and only then is it looked up,
        // type-checked and clamped.
        heldInput_.emplace_back(std::string(label), v);
        return;
    }
    Control* c = find(label);
    // Unlike writeValue, input for an unknown label or of another type is dropped without a
    // failure.
    if (!c) return;
    if (c->value.index() != v.index()) return;  // a view never changes a control's type
    Value old = c->value;
    c->value = LimitTyped(*c, v);
    touch(*c);
    queueEvent(c->label, std::move(old), c->value);
}

void Panel::releaseInput() {
    // Cleared before the replay so that the userInput calls below apply the input instead of
    // holding it again.
    held_ = false;
    while (!heldInput_.empty()) {
        auto [label, v] = std::move(heldInput_.front());
        heldInput_.pop_front();
        userInput(label, v);
    }
}

bool Panel::pressWaiting(std::string_view label) const {
    const auto pressed = [label](std::string_view l, const Value& v) {
        const bool* on = ValueAs<bool>(v);
        // Only an input of true counts; an input of false does not.
        return l == label && on != nullptr && *on;
    };
    return std::any_of(heldInput_.begin(), heldInput_.end(),
                       [&](const auto& in) { return pressed(in.first, in.second); }) ||
           std::any_of(events_.begin(), events_.end(), [&](const Event& e) { return pressed(e.label, e.newValue); });
}

Event Panel::waitForEvent(uint32_t startTick, int32_t timeoutMs) {
    sys::Clock& clock = runtime_.clock();
    for (;;) {
        // A stop wins over pending events, and pending events win over a time-out, so an event
        // already queued is returned even after its deadline.
        if (runtime_.stopRequested()) return Event{Event::Type::Stop, {}, {}, {}, clock.tickMs()};
        if (!events_.empty()) {
            Event e = std::move(events_.front());
            events_.pop_front();
            return e;
        }
        uint32_t elapsed = sys::TicksSince(clock.tickMs(), startTick);
        if (timeoutMs >= 0 && elapsed >= static_cast<uint32_t>(timeoutMs))
            return Event{Event::Type::Timeout, {}, {}, {}, clock.tickMs()};
        if (runtime_.waitsInPlatform()) {
            // One sleep until input, a window closing or the deadline.
            runtime_.pumpAndWait(timeoutMs >= 0 ? static_cast<uint32_t>(timeoutMs) - elapsed : Runtime::kNoDeadline);
            continue;
        }
        runtime_.pump();
        if (!events_.empty() || runtime_.stopRequested()) continue;
        uint32_t step = kWaitSliceMs;
        // Example: a time-out of 12 with 9 elapsed gives a 3 ms sleep instead of 5; the max keeps
        // every sleep at least 1 ms.
        if (timeoutMs >= 0) step = std::min(step, static_cast<uint32_t>(timeoutMs) - elapsed);
        clock.sleepMs(std::max<uint32_t>(step, 1));
    }
}

}  // namespace hm::panel
