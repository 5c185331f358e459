#pragma once
// A panel: controls keyed by label, in panel order, with their values and
// properties, the labels that raise value-change events, and the event queue.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/panel/Control.h"
#include "platform/panel/ControlId.h"
#include "platform/panel/Runtime.h"

namespace hm::panel {

struct Event {
    enum class Type : uint8_t { ValueChange, Timeout, Stop };
    Type type = Type::Timeout;
    std::string label;  // the control, for a value change
    Value oldValue, newValue;
    uint32_t tick = 0;  // when it arose
};

// The new value of a Boolean control's value change: a button pressed or a box
// ticked; false for any other event.
inline bool NewBoolValue(const Event& e) {
    const bool* v = ValueAs<bool>(e.newValue);
    return v != nullptr && *v;
}

class Panel {
  public:
    Panel(Runtime& runtime, std::string title, Rect bounds = {0, 0, 240, 320});
    // A panel still open when it goes away is closed first, so no view keeps it.
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    Runtime& runtime() { return runtime_; }
    const std::string& title() const { return title_; }
    const Rect& bounds() const { return bounds_; }
    uint32_t backgroundColour = 0xD0D0D0;

    // Adds a control in panel order; its type comes from the handle.
    template <class T>
    Control& add(const ControlId<T>& id, Kind kind, const T& defaultValue) {
        return addControl(id.label, kind, ToValue(defaultValue));
    }
    // Adds a control without a value of its own (decorations, charts, pictures).
    Control& addWithoutValue(std::string_view label, Kind kind);

    bool has(std::string_view label) const { return index_.count(std::string(label)) != 0; }
    const Control& control(std::string_view label) const;
    // Mutable access for property changes; marks the control changed.
    Control& edit(std::string_view label);
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // Plain read and write.
    template <class T>
    T get(const ControlId<T>& id) const {
        const Control& c = control(id.label);
        if (const T* v = ValueAs<T>(c.value)) return *v;
        typeMismatch(id.label);
        return T{};
    }
    template <class T>
    void set(const ControlId<T>& id, const T& value) {
        writeValue(id.label, ToValue(value), false);
    }
    // A write as a value change: always queues the control's value-change event
    // when the control is registered, even when the value does not change.
    template <class T>
    void signal(const ControlId<T>& id, const T& value) {
        writeValue(id.label, ToValue(value), true);
    }
    // Untyped access for views and generic code.
    const Value& value(std::string_view label) const { return control(label).value; }
    void setValue(std::string_view label, const Value& v) { writeValue(label, v, false); }

    // Property shortcuts.
    void setVisible(std::string_view label, bool visible);
    void setDisabled(std::string_view label, uint8_t state);
    void setTextColour(std::string_view label, uint32_t colour);
    void setBackgroundColour(std::string_view label, uint32_t colour);
    void setItems(std::string_view label, std::vector<std::string> items);
    // The text of a ring's selected item; "" beyond its items.
    std::string itemText(std::string_view label) const { return control(label).itemText(); }

    // Events: the labels that raise value-change events, in order.
    void registerEvents(std::vector<std::string> labels);
    const std::vector<std::string>& registeredEvents() const { return registered_; }
    bool isRegistered(std::string_view label) const;
    // The Boolean button whose press closing the window through the platform
    // stands for (a dialog's "Cancel"); none for the main window, whose close
    // ends the application (Runtime::windowClosedByUser).
    void setCloseButton(std::string label);
    const std::string& closeButton() const { return closeButton_; }

    // User input from a view: writes the value and queues its value-change event
    // when registered. While the input hold is on, the input waits in order.
    void userInput(std::string_view label, const Value& v);
    void holdInput() { held_ = true; }
    void releaseInput();
    // Whether a press of the Boolean control `label` (input of true) waits: held
    // while a handler runs, or queued as an event not yet taken. A long step that
    // takes no other input still sees this one press.
    bool pressWaiting(std::string_view label) const;

    // The oldest pending event, else a time-out once `timeoutMs` have passed since
    // `startTick` (a negative time-out: none), else stop when the run-time stops.
    // The wait pumps the platform and lets the clock run.
    Event waitForEvent(uint32_t startTick, int32_t timeoutMs);
    Event waitForEvent(int32_t timeoutMs) { return waitForEvent(runtime_.clock().tickMs(), timeoutMs); }
    size_t pendingEvents() const { return events_.size(); }
    void discardEvents() { events_.clear(); }

    // Changes to any control since the panel was built.
    uint64_t revision() const { return revision_; }

  private:
    Control& addControl(std::string_view label, Kind kind, Value defaultValue);
    Control* find(std::string_view label) const;
    void writeValue(std::string_view label, const Value& v, bool asValueChange);
    void queueEvent(const std::string& label, Value oldValue, Value newValue);
    void typeMismatch(std::string_view label) const;
    void touch(Control& c) {
        ++c.revision;
        ++revision_;
    }

    Runtime& runtime_;
    std::string title_;
    Rect bounds_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::string, size_t, std::less<>> index_;
    std::vector<std::string> registered_;
    std::string closeButton_;
    std::deque<Event> events_;
    bool held_ = false;
    std::deque<std::pair<std::string, Value>> heldInput_;
    uint64_t revision_ = 0;
    mutable Control missing_;  // handed out for an unknown label after reporting the failure
};

}  // namespace hm::panel
