// Notices fit the screen: on screens from a hand-held's 240 x 320 up, at the
// scale of the windows there, a notice with the window manager's frame around
// it lies inside the screen's available area with its OK button whole, and its
// text, wrapped to the box's width, shows whole or scrolls to its last line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <string>

#include "platform/qt/NoticeBox.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/ScreenFit.h"

namespace hm::qt {
namespace {

// A start-up notice about a settings file whose every value is unusable: a
// long path without a blank, then a line per value.
std::string LongNotice() {
    std::string text =
        "Settings in /home/a-user-with-a-long-name/handheld_meter/build/release/Zorvix_Settings.set:\n"
        "these values cannot be used;\nthe defaults are used:";
    for (int i = 0; i < 30; ++i)
        text += "\n\"Display Type\" " + std::to_string(90 + i) + " is not one of the display types";
    return text;
}

struct Screen {
    QRect available;
    int scale;
};

std::string Describe(const Screen& s, const std::string& text) {
    return std::to_string(s.available.width()) + " x " + std::to_string(s.available.height()) + " at scale " +
           std::to_string(s.scale) + ": " + text.substr(0, 24);
}

// The box and its OK within `room`, and every line of the text whole across
// and within reach: in view, or further down the scroll bar.
void CheckFits(const NoticeBox& box, QSize room, const std::string& where) {
    EXPECT_LE(box.width(), room.width()) << where;
    EXPECT_LE(box.height(), room.height()) << where;

    const QPushButton* ok = box.okButton();
    ASSERT_NE(ok, nullptr) << where;
    EXPECT_TRUE(ok->isVisible()) << where;
    const QRect okPlace(ok->mapTo(&box, QPoint(0, 0)), ok->size());
    EXPECT_TRUE(box.rect().contains(okPlace)) << where << ": OK at " << okPlace.top() << " .. " << okPlace.bottom();
    EXPECT_GE(ok->width(), ok->minimumSizeHint().width()) << where;

    const QTextEdit* view = box.textView();
    const QRect viewPlace(view->mapTo(&box, QPoint(0, 0)), view->size());
    EXPECT_TRUE(box.rect().contains(viewPlace)) << where;
    EXPECT_FALSE(viewPlace.intersects(okPlace)) << where;
    const QSize shown = view->viewport()->size();
    const QSizeF text = view->document()->size();
    EXPECT_LE(view->document()->idealWidth(), shown.width() + 0.5) << where << ": a line is cut across";
    if (text.height() > shown.height() + 0.5) {
        EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << where << ": the text is cut, with no scroll bar";
        EXPECT_GE(view->verticalScrollBar()->maximum() + shown.height() + 0.5, text.height()) << where;
    }
}

TEST(NoticeFit, ALongNoticeAndItsOkFitTheAvailableAreaAtEveryScale) {
    test::App();
    const Screen screens[] = {
        {{0, 0, 240, 320}, 1},     // the hand-held
        {{0, 0, 240, 294}, 1},     // the hand-held below its task bar
        {{0, 0, 320, 240}, 1},     // turned on its side
        {{0, 0, 480, 640}, 2},     // a hand-held at twice the size
        {{0, 0, 720, 960}, 3},     // at three times
        {{0, 0, 1024, 738}, 2},    // a desktop below its task bar
        {{0, 24, 1920, 1016}, 3},  // a large desktop
    };
    const std::string texts[] = {LongNotice(), "\nNo instrument\nconnected "};
    for (const Screen& screen : screens) {
        for (const std::string& text : texts) {
            const std::string where = Describe(screen, text);
            auto box = QtServices::MakeMessageBox(text, DialogFit{screen.available, screen.scale, kTypicalFrame});
            box->show();
            QApplication::processEvents();
            CheckFits(*box, screen.available.marginsRemoved(kTypicalFrame).size(), where);
            box->hide();
        }
    }
}

// Where there is room, a notice shows whole, without a scroll bar: a short one
// no wider than its longest line needs, a long one no wider than about the
// panel at its scale.
TEST(NoticeFit, WithRoomANoticeShowsWholeAndKeepsToAReadableWidth) {
    test::App();
    const QRect desktop(0, 0, 1920, 1080);
    const struct {
        std::string text;
        int scale;
    } cases[] = {{"\nNo instrument\nconnected ", 1}, {"\nNo instrument\nconnected ", 3}, {LongNotice(), 1}};
    for (const auto& [text, scale] : cases) {
        const std::string where = Describe({desktop, scale}, text);
        auto box = QtServices::MakeMessageBox(text, DialogFit{desktop, scale, kTypicalFrame});
        box->show();
        QApplication::processEvents();
        const QTextEdit* view = box->textView();
        EXPECT_FALSE(view->verticalScrollBar()->isVisible()) << where;
        EXPECT_LE(view->document()->size().height(), view->viewport()->height() + 0.5) << where;
        EXPECT_LE(box->width(), kPanelSize.width() * scale) << where;
        CheckFits(*box, desktop.marginsRemoved(kTypicalFrame).size(), where);
    }
}

// Shown on the screen itself, the box is placed inside its available area.
TEST(NoticeFit, TheNoticeIsPlacedInsideTheScreen) {
    test::App();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    auto box = QtServices::MakeMessageBox(LongNotice() + LongNotice(), DialogFit{available, 1, kTypicalFrame});
    box->show();
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(box->frameGeometry()))
        << box->frameGeometry().top() << " .. " << box->frameGeometry().bottom() << " in " << available.top() << " .. "
        << available.bottom();
    CheckFits(*box, available.marginsRemoved(kTypicalFrame).size(), "the screen");
}

}  // namespace
}  // namespace hm::qt
