// The two setup dialogs at scale 1 and 2: every number shows whole in its box
// (a longer one in a smaller font or a shorter text rather than cut off), and
// every radio item's
// text lies inside its group, left of its dot. One PNG per dialog and scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/SetupAlarm.h"
#include "dialogs/SetupZorvix.h"
#include "platform/qt/NumberBox.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/qt/RadioGroup.h"
#include "support/SimFixture.h"

namespace hm {
namespace {

using hm::qt::test::App;

// Checks the texts of the dialog titled `title` once it has laid itself out,
// saves its picture, then presses its "OK".
std::function<void()> CheckThenOk(test::SimFixture& f, qt::QtView& view, const std::string& title,
                                  const std::string& file, int& checked) {
    auto pumps = std::make_shared<int>(0);
    return [&f, &view, title, file, &checked, pumps] {
        view.pump();
        qt::PanelWindow* w = view.topWindow();
        if (f.clock.tickMs() > 3'600'000u) f.runtime.requestStop();
        if (w == nullptr || w->panel().title() != title || ++*pumps != 5) return;
        // The widgets have no meta-objects of their own: found by their C++ type.
        for (const QWidget* child : w->findChildren<QWidget*>()) {
            const auto* box = dynamic_cast<const qt::NumberBox*>(child);
            if (box == nullptr || !box->isVisible()) continue;
            const QLineEdit* e = box->editor();
            const int room = e->contentsRect().width() - 5;
            const bool fits = QFontMetrics(e->font()).horizontalAdvance(e->text()) <= room;
            EXPECT_TRUE(fits) << title << " at scale " << view.scale() << ": \"" << e->text().toStdString()
                              << "\" is cut off";
            ++checked;
        }
        for (const QWidget* child : w->findChildren<QWidget*>()) {
            const auto* group = dynamic_cast<const qt::RadioGroup*>(child);
            if (group == nullptr) continue;
            const QFontMetrics fm(group->look().font);
            for (const auto& item : group->look().items) {
                EXPECT_GE(item.textBox.right() + 1 - fm.horizontalAdvance(item.text), 0)
                    << title << " at scale " << view.scale() << ": \"" << item.text.toStdString() << "\"";
                EXPECT_LT(item.textBox.right(), item.dot.left());
                EXPECT_TRUE(group->rect().contains(item.dot));
                ++checked;
            }
        }
        w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(file));
        if (auto* ok = qobject_cast<QPushButton*>(w->widgetFor("OK"))) ok->click();
    };
}

TEST(SetupDialogsFit, InstrumentSetupAtScaleOneAndTwo) {
    App();
    for (int scale : {1, 2}) {
        test::SimFixture f;
        qt::QtView view(f.runtime, qt::ViewOptions{scale});
        int checked = 0;
        f.runtime.setPumpHook(
            CheckThenOk(f, view, "SetupZorvix", "setup_instrument_x" + std::to_string(scale) + ".png", checked));
        config::ZorvixConfig in;
        in.TrigSource = static_cast<uint16_t>(config::TrigSource::TIMer);
        in.TrigPeriod = 0.0010001875;  // the widest texts: "1.0002E-3", "9.9981E+2"
        in.TrigCount = 4096;
        dialogs::SetupZorvix(f.io, {}, in, f.resource);
        EXPECT_EQ(checked, 6 + 4 + 3) << "six number boxes and seven radio items, at scale " << scale;
    }
}

TEST(SetupDialogsFit, AlarmSetupAtScaleOneAndTwo) {
    App();
    for (int scale : {1, 2}) {
        test::SimFixture f;
        qt::QtView view(f.runtime, qt::ViewOptions{scale});
        int checked = 0;
        f.runtime.setPumpHook(
            CheckThenOk(f, view, "SetupAlarm", "setup_alarm_x" + std::to_string(scale) + ".png", checked));
        config::AlarmConfig in;
        in.MaxRaw = 123456.0;  // 123.45600 mT
        in.MinRaw = -2000.0;
        dialogs::SetupAlarm(f.runtime, {1000000, 1000, 1.0}, 1, "MT", in);
        EXPECT_EQ(checked, 6) << "six limits, at scale " << scale;
    }
}

}  // namespace
}  // namespace hm
