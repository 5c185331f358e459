#include <gtest/gtest.h>

#include "screen/MainPanelControls.h"
#include "screen/MainPanelWindow.h"
#include "support/MainFixture.h"

using namespace hm;
namespace ctl = screen::ctl;

TEST(MainPanel, DefaultsThatCatchSlips) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    // No field indicator starts with a number that looks like a reading.
    for (auto id : {ctl::Bx, ctl::By, ctl::Bz, ctl::BNum, ctl::BPlotValue, ctl::BFile, ctl::BSetup})
        EXPECT_EQ(p.get(id), 0.0) << id.label;
    EXPECT_EQ(p.get(ctl::Timeout), 5);
    EXPECT_EQ(p.get(ctl::FloorHalfWidth), 34u);
    EXPECT_EQ(p.get(ctl::FloorHalfHeight), 195u);
    EXPECT_EQ(p.get(ctl::DecimatingFactor), 1);
    EXPECT_EQ(p.get(ctl::Version), "4.x");
    // Only "Units File" spells the last default unit "MAHZP".
    for (auto label : {"Units Num", "Units Plot", "Units Setup"}) EXPECT_EQ(p.control(label).items.back(), "MAHZp");
    EXPECT_EQ(p.control("Units File").items.back(), "MAHZP");
    // The record says "Hold" while the ring shows "0 s" until the start values apply.
    EXPECT_EQ(p.get(ctl::UIFConfig).PlaybackDelay, 4);
    EXPECT_EQ(p.get(ctl::PlaybackDelay), 0);
    EXPECT_EQ(p.itemText("Playback Delay"), "0 s");
    // Plot check boxes start unticked while the record enables all four plots.
    EXPECT_FALSE(p.get(ctl::BPlot));
    EXPECT_TRUE(p.get(ctl::UIFConfig).BPlotEnable);
    EXPECT_EQ(p.get(ctl::ZorvixConfig).TrigPeriod, 0.01);
    EXPECT_EQ(p.get(ctl::ZorvixConfig).TrigCount, 10);
    EXPECT_EQ(p.get(ctl::AlarmConfig).MinRaw, 20000.0);
    EXPECT_TRUE(p.get(ctl::AlarmConfig).Audio);
    EXPECT_FALSE(f.runtime.internalFailure().has_value());
}

TEST(MainPanel, RingValueBeyondItsItemsReadsAsEmptyText) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    EXPECT_EQ(p.itemText("Serial no."), "");  // a single empty item
    p.set(ctl::Range, uint16_t{9});
    EXPECT_EQ(p.get(ctl::Range), 9);  // kept, not coerced
    EXPECT_EQ(p.itemText("Range"), "");
    p.set(ctl::Range, uint16_t{1});
    EXPECT_EQ(p.itemText("Range"), "0.1 T");
}

TEST(MainPanel, HiddenAtStartAndRegisteredEvents) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    for (auto label : {"Keyboard", "Message", "Close", "Peak Amplitude", "Peak Frequency", "Target Frequency",
                       "OverRange Num", "OverRange Setup", "X-Y Plot", "Sample plot"})
        EXPECT_FALSE(p.control(label).visible) << label;
    EXPECT_TRUE(p.control("Time Plot").visible);
    EXPECT_EQ(p.registeredEvents().size(), 38u);
    EXPECT_EQ(p.registeredEvents().front(), "Close");
    EXPECT_EQ(p.registeredEvents().back(), "Stop");
    // A control outside the registration raises no event.
    p.signal(ctl::Hold, true);
    EXPECT_EQ(p.pendingEvents(), 0u);
}

TEST(MainPanel, SignallingWriteQueuesAnEventEvenWhenUnchanged) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    p.signal(ctl::StartingBlock, uint32_t{0});
    panel::Event e = p.waitForEvent(0);
    EXPECT_EQ(e.type, panel::Event::Type::ValueChange);
    EXPECT_EQ(e.label, "Starting block");
    EXPECT_EQ(*panel::ValueAs<uint32_t>(e.oldValue), 0u);
    EXPECT_EQ(*panel::ValueAs<uint32_t>(e.newValue), 0u);
    p.set(ctl::StartingBlock, uint32_t{3});
    EXPECT_EQ(p.pendingEvents(), 0u);
}
