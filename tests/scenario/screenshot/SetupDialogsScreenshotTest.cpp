// The two setup dialogs on screen, drawn by the generic view while they wait
// for the user; one PNG each. "OK" pressed on the window closes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <functional>
#include <string>

#include "dialogs/SetupAlarm.h"
#include "dialogs/SetupAlarmPanel.h"
#include "dialogs/SetupZorvix.h"
#include "dialogs/SetupZorvixPanel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "support/SimFixture.h"

namespace hm {
namespace {

using hm::qt::test::App;
constexpr int kScale = 2;

// Grabs the dialog titled `title` once it has laid itself out, then presses its "OK".
std::function<void()> ShootThenOk(test::SimFixture& f, qt::QtView& view, const std::string& title, QImage& shot) {
    auto pumps = std::make_shared<int>(0);
    return [&f, &view, title, &shot, pumps] {
        view.pump();
        qt::PanelWindow* w = view.topWindow();
        if (f.clock.tickMs() > 3'600'000u) f.runtime.requestStop();
        if (w == nullptr || w->panel().title() != title || ++*pumps < 5 || !shot.isNull()) return;
        shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (auto* ok = qobject_cast<QPushButton*>(w->widgetFor("OK"))) ok->click();
    };
}

TEST(SetupDialogsScreenshot, InstrumentSetup) {
    App();
    test::SimFixture f;
    qt::QtView view(f.runtime, qt::ViewOptions{kScale});
    QImage shot;
    f.runtime.setPumpHook(ShootThenOk(f, view, "SetupZorvix", shot));
    config::ZorvixConfig in;
    const dialogs::SetupZorvixResult r = dialogs::SetupZorvix(f.io, {}, in, f.resource);
    ASSERT_FALSE(shot.isNull());
    shot.save("setup_instrument.png");
    EXPECT_FALSE(r.windowClosed);
    EXPECT_EQ(shot.size(), QSize(240 * kScale, 320 * kScale));
    EXPECT_TRUE(r.t0.has_value()) << "OK on the window applied the record";
}

TEST(SetupDialogsScreenshot, AlarmSetup) {
    App();
    test::SimFixture f;
    qt::QtView view(f.runtime, qt::ViewOptions{kScale});
    QImage shot;
    f.runtime.setPumpHook(ShootThenOk(f, view, "SetupAlarm", shot));
    config::AlarmConfig in;
    in.MaxRaw = 20000.0;
    const dialogs::SetupAlarmResult r = dialogs::SetupAlarm(f.runtime, {1000000, 1000, 1.0}, 1, "MT", in);
    ASSERT_FALSE(shot.isNull());
    shot.save("setup_alarm.png");
    EXPECT_FALSE(r.windowClosed);
    EXPECT_EQ(r.alarmSettingsOut, in);
}

}  // namespace
}  // namespace hm
