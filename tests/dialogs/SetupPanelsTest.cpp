// The two setup dialogs' panels as built, before any input is copied in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/SetupAlarmPanel.h"
#include "dialogs/SetupZorvixPanel.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"

using namespace hm;

namespace {

// Only a runtime is needed: the panels are built but no dialog is run.
struct Stand {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
};

struct Shown {
    const char* label;
    panel::Rect rect;
    // Buttons, rings and switches are compared through NumericOf as well; their default here is 0.
    double value;  // the default, as a number
    // nullopt means the control must have no data range at all.
    std::optional<panel::DataRange> range;
    // scientific and arrows are checked only for numeric inputs, so for other kinds these two
    // fields are ignored.
    bool scientific;
    bool arrows;
};

void ExpectShown(const panel::Panel& p, const Shown& c) {
    // An ASSERT in this void helper returns only from the helper, so the test goes on to the next
    // control.
    ASSERT_TRUE(p.has(c.label)) << c.label;
    const panel::Control& k = p.control(c.label);
    EXPECT_EQ(k.rect, c.rect) << c.label;
    EXPECT_EQ(panel::NumericOf(k.value), c.value) << c.label;
    EXPECT_TRUE(k.visible) << c.label;
    EXPECT_EQ(k.dataRange.has_value(), c.range.has_value()) << c.label;
    // The fields are compared only when both ranges exist; a mismatch in presence was already
    // reported by the line above.
    if (k.dataRange && c.range) {
        EXPECT_EQ(k.dataRange->minimum, c.range->minimum) << c.label;
        EXPECT_EQ(k.dataRange->maximum, c.range->maximum) << c.label;
        EXPECT_EQ(k.dataRange->increment, c.range->increment) << c.label;
    }
    if (k.kind == panel::Kind::NumericInput) {
        EXPECT_EQ(k.numberFormat == panel::NumberFormat::Scientific, c.scientific) << c.label;
        EXPECT_EQ(k.incrementArrows, c.arrows) << c.label;
    }
}

}  // namespace

TEST(SetupPanels, InstrumentSetup) {
    Stand s;
    // The panel is built as data only; no window is opened and no input is copied in.
    auto p = dialogs::setupzorvix::SetupZorvixPanelData(s.runtime);
    const Shown cases[] = {
        {"Period (s)", {103, 20, 50, 15}, 2.79, panel::DataRange{0.000435, 2.79, 0}, true, false},
        {"Timer Rate", {169, 20, 56, 15}, 10, panel::DataRange{0.3584, 2300, 0}, true, false},
        {"Size", {103, 56, 50, 15}, 100, panel::DataRange{1, 4096, 1}, false, false},
        {"Block Rate", {169, 56, 56, 15}, 10, panel::DataRange{0.3584, 8192, 0}, true, false},
        {"Timeout (ms)", {101, 86, 124, 15}, 100, std::nullopt, false, false},
        // Typed entries stay within the probe's averaging range.
        {"Averaging", {103, 116, 122, 15}, 10, panel::DataRange{1, 1000, 1}, false, false},
        {"Trigger", {101, 138, 126, 78}, 0, std::nullopt, false, false},
        {"Compression", {101, 222, 126, 24}, 0, std::nullopt, false, false},
        {"Help", {11, 258, 48, 18}, 0, std::nullopt, false, false},
        {"Cancel", {119, 258, 48, 18}, 0, std::nullopt, false, false},
        {"OK", {179, 258, 48, 18}, 0, std::nullopt, false, false},
    };
    for (const auto& c : cases) ExpectShown(*p, c);
    EXPECT_EQ(p->control("Period (s)").decimals, 4);
    EXPECT_EQ(p->control("Trigger").items, (std::vector<std::string>{"Timer, cont.", "Timer", "Immediate", "Bus"}));
    // There is one radio dot per item, four here.
    EXPECT_EQ(p->control("Trigger").radioDots.size(), 4u);
    EXPECT_EQ(p->control("Compression").items, (std::vector<std::string>{"1:1", "1:2", "1:4"}));
    EXPECT_EQ(p->control("Compression").radioDots.size(), 3u);
    // The texts beside the boxes: "Rate (Hz)" above both rates, "Timer" and "Block" on their own.
    EXPECT_EQ(p->control("Timer Rate").caption, "Rate (Hz)");
    EXPECT_EQ(p->control("Block Rate").caption, "Rate (Hz)");
    EXPECT_EQ(p->control("Timer").caption, "Timer");
    EXPECT_EQ(p->control("Block").caption, "Block");
    // These controls carry data in and out of the dialog and must not be shown.
    for (const char* hidden : {"ZorvixConfig In", "ZorvixConfig Out", "Error in (no error)", "Error out",
                               "VISA resource", "Dup VISA resource", "RippleCount"})
        EXPECT_FALSE(p->control(hidden).visible) << hidden;
    // These are the defaults held in the hidden configuration input before any input is copied in.
    const config::ZorvixConfig def = p->get(dialogs::setupzorvix::ConfigIn);
    EXPECT_EQ(def.TrigSource, 0);
    EXPECT_EQ(def.TrigPeriod, 0.1);
    EXPECT_EQ(def.TrigCount, 1);
    EXPECT_EQ(def.TrigTimeout, 1000u);
    EXPECT_FALSE(def.TrigContinuous);
    EXPECT_EQ(p->title(), "SetupZorvix");
    // Vector equality also checks the order in which the events were registered.
    EXPECT_EQ(p->registeredEvents(), (std::vector<std::string>{"Trigger", "Period (s)", "Timer Rate", "Size",
                                                               "Block Rate", "Averaging", "OK", "Cancel", "Help"}));
    // Building the panel reported no internal failure to the runtime.
    EXPECT_FALSE(s.runtime.internalFailure().has_value());
}

TEST(SetupPanels, AlarmSetup) {
    Stand s;
    auto p = dialogs::setupalarm::SetupAlarmPanelData(s.runtime);
    // Every limit starts at 0 with no data range and increment arrows shown, unlike the instrument
    // setup's scientific boxes.
    const Shown cases[] = {
        {"Alarm Raw", {21, 76, 44, 16}, 0, std::nullopt, false, true},
        {"Alarm sDev", {99, 76, 44, 16}, 0, std::nullopt, false, true},
        {"P-P Alarm", {177, 76, 44, 16}, 0, std::nullopt, false, true},
        {"Min Raw", {23, 117, 40, 15}, 0, std::nullopt, false, true},
        {"Min sDev", {101, 117, 40, 15}, 0, std::nullopt, false, true},
        {"P-P Min", {179, 117, 40, 15}, 0, std::nullopt, false, true},
        {"Max Raw", {23, 153, 40, 15}, 0, std::nullopt, false, true},
        {"Max sDev", {101, 153, 40, 15}, 0, std::nullopt, false, true},
        {"P-P Max", {179, 153, 40, 15}, 0, std::nullopt, false, true},
        {"Help", {15, 186, 45, 18}, 0, std::nullopt, false, true},
        {"Cancel", {119, 186, 48, 18}, 0, std::nullopt, false, true},
        {"OK", {179, 186, 48, 18}, 0, std::nullopt, false, true},
    };
    for (const auto& c : cases) ExpectShown(*p, c);
    // Five decimals, so a stored 1e-3 µT shown in mT (1e-6) is not shown.
    EXPECT_EQ(p->control("Max Raw").decimals, 5);
    EXPECT_EQ(p->control("P-P Alarm").items, (std::vector<std::string>{"OFF", "B", "Bx", "By", "Bz"}));
    // 22-point text for the heading "Alarm [unit]" that SetupAlarm fills in.
    EXPECT_EQ(p->control("Display Settings").font.pointSize, 22);
    EXPECT_TRUE(panel::IsUserInput(p->control("Audio").kind)) << "a switch the user can turn";
    for (const char* hidden :
         {"Divisors", "Units Num", "Divisor", "Unit Text", "Alarm Settings in", "Alarm Settings out"})
        EXPECT_FALSE(p->control(hidden).visible) << hidden;
    EXPECT_EQ(p->title(), "SetupAlarm");
    // Only the three buttons are events. Edits to the limits raise none and are read when the
    // dialog ends.
    EXPECT_EQ(p->registeredEvents(), (std::vector<std::string>{"OK", "Cancel", "Help"}));
    EXPECT_FALSE(s.runtime.internalFailure().has_value());
}
