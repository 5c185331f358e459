// The bus-trigger dialog as the view draws it: in the font of the main window
// at the same scale (its number boxes too), with every control and caption
// inside its window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <string>

#include "driver/BusTriggerPanel.h"
#include "platform/qt/NumberBox.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/ViewedMainWindow.h"
#include "screen/MainPanelControls.h"

namespace hm::qt {
namespace {

namespace bustrig = driver::bustrig;

TEST(BusTriggerWindow, TakesTheMainWindowsFontAndKeepsEveryTextInside) {
    test::App();
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        test::ViewedMainWindow app(scale);
        ASSERT_TRUE(app.built);
        auto dialog = bustrig::BusTriggerPanelData(app.runtime);
        app.runtime.openWindow(*dialog);
        app.runtime.pump();
        const PanelWindow* main = app.mainWindow();
        const PanelWindow* window = app.view.windowFor(*dialog);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(window, nullptr);

        // The main window's buttons and captions are in its standard font.
        const int standard = main->widgetFor(screen::ctl::Stop.label)->font().pixelSize();
        for (const auto& label : {bustrig::Help.label, bustrig::Cancel.label, bustrig::HoldIn.label,
                                  bustrig::Trigger.label, bustrig::HoldOut.label}) {
            const auto* button = qobject_cast<const QPushButton*>(window->widgetFor(label));
            ASSERT_NE(button, nullptr) << label;
            EXPECT_EQ(button->font().pixelSize(), standard) << label;
        }
        int captions = 0;
        for (const auto& c : dialog->controls()) {
            const QWidget* widget = window->widgetFor(c->label);
            if (widget == nullptr || widget->isHidden()) continue;
            // Clear of the window's edges by at least one panel pixel.
            const QRect inside = window->rect().adjusted(scale, scale, -scale, -scale);
            EXPECT_TRUE(inside.contains(widget->geometry())) << c->label;
            // A number box shows its number whole in the standard font, not shrunk to fit.
            if (const auto* box = dynamic_cast<const NumberBox*>(widget)) {
                EXPECT_EQ(box->editor()->font().pixelSize(), standard) << c->label;
            }
            if (const QLabel* caption = window->captionFor(c->label)) {
                ++captions;
                EXPECT_EQ(caption->font().pixelSize(), standard) << c->label;
                EXPECT_TRUE(inside.contains(caption->geometry())) << c->label << " caption";
                EXPECT_GE(caption->height(), caption->sizeHint().height()) << c->label << " caption";
            }
        }
        EXPECT_GE(captions, 3) << "\"Triggers\", \"No. requested\" and \"Timeout (ms)\" at least";
    }
}

}  // namespace
}  // namespace hm::qt
