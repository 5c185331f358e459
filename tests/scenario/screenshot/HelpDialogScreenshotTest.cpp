// The help dialog on screen: every shipped page fits the width of the text box
// (no line wraps, measured by the text box itself at the scales a screen gives),
// and the dialog, rendered to PNG files while it waits for "OK", shows the text
// on its grey box and scrolls a page that is longer than the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dialogs/HelpPanel.h"
#include "dialogs/HelpZorvix.h"
#include "platform/panel/Panel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"
#include "support/TestFolders.h"

namespace hm {
namespace {

namespace fs = std::filesystem;
using hm::qt::test::App;

constexpr int kShippedPages = 7;

std::string ReadPage(int page) {
    std::ifstream in(fs::path(HM_HELP_SOURCE_DIR) / (std::to_string(page) + ".txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Dialog {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    qt::QtView view;
    explicit Dialog(int scale) : view(runtime, qt::ViewOptions{scale}) {}
};

// The lines of a text, laid out by the help dialog's own text box, that take
// more than one line of the box.
std::vector<std::string> WrappedLines(const std::string& text, int scale) {
    Dialog d(scale);
    auto p = dialogs::help::HelpPanelData(d.runtime);
    p->set(dialogs::help::HelpText, text);
    d.runtime.openWindow(*p);
    for (int i = 0; i < 3; ++i) d.runtime.pump();
    auto* box = qobject_cast<QPlainTextEdit*>(d.view.windowFor(*p)->widgetFor("Help text"));
    std::vector<std::string> wrapped;
    if (box == nullptr) return {"no text box"};
    // Each line laid out as the box lays out its text: its font, its wrap
    // options, the width of its viewport less the document's margins.
    QTextDocument* doc = box->document();
    const qreal width = box->viewport()->width() - 2 * doc->documentMargin();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextLayout layout(b.text(), box->font());
        layout.setTextOption(doc->defaultTextOption());
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
            line.setLineWidth(width);
        layout.endLayout();
        if (lines > 1) wrapped.push_back(b.text().toStdString());
    }
    d.runtime.closeWindow(*p);
    return wrapped;
}

TEST(HelpPages, EveryLineFitsTheTextBox) {
    App();
    for (int scale : {1, 2, 3}) {
        for (int page = 0; page < kShippedPages; ++page) {
            const std::string text = ReadPage(page);
            ASSERT_FALSE(text.empty()) << "page " << page;
            for (const std::string& line : WrappedLines(text, scale))
                ADD_FAILURE() << "page " << page << " at scale " << scale << ": too wide: \"" << line << "\"";
        }
    }
}

TEST(HelpPages, TheMeasureCatchesALineTooWide) {
    App();
    EXPECT_EQ(
        WrappedLines(
            "short\nThis line is far too long to fit into the help box, which is a little under 240 pixels wide", 1)
            .size(),
        1u);
}

// Runs the help dialog on a page and lets `during` act on its window while it
// waits for "OK"; `during` returns true when it has finished.
void RunHelp(Dialog& d, const fs::path& exeDir, int page, const std::function<bool(qt::PanelWindow&)>& during) {
    bool finished = false;
    d.runtime.setPumpHook([&] {
        d.view.pump();
        qt::PanelWindow* w = d.view.topWindow();
        if (!finished && w != nullptr && w->panel().title() == dialogs::help::kTitle) finished = during(*w);
        // Never hang the test: a dialog that is not done after a virtual hour ends.
        if (d.clock.tickMs() > 3'600'000u) d.runtime.requestStop();
    });
    dialogs::HelpZorvix(d.runtime, exeDir, page);
    d.runtime.setPumpHook([&] { d.view.pump(); });
}

QColor At(const QImage& image, int scale, int x, int y) {
    return QColor(image.pixel(x * scale + scale / 2, y * scale + scale / 2));
}

int DarkPixels(const QImage& image, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
}

TEST(HelpDialogScreenshot, ShowsThePageOnItsGreyBoxAndScrolls) {
    App();
    constexpr int kScale = 2;
    test::TempFolder exe;
    fs::create_directories(exe / "Help");
    {
        std::ofstream out(exe / "Help" / "2.txt", std::ios::binary);
        out << ReadPage(2);
    }
    Dialog d(kScale);
    int pumps = 0;
    QImage top, bottom;
    int scrollMaximum = 0;
    bool okClicked = false;
    RunHelp(d, exe.path(), 2, [&](qt::PanelWindow& w) {
        if (++pumps < 5) return false;  // let the window lay itself out
        auto* box = qobject_cast<QPlainTextEdit*>(w.widgetFor("Help text"));
        if (box == nullptr) return true;
        if (top.isNull()) {
            top = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
            top.save("help_page2_top.png");
            scrollMaximum = box->verticalScrollBar()->maximum();
            box->verticalScrollBar()->setValue(scrollMaximum);
            return false;
        }
        bottom = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        bottom.save("help_page2_bottom.png");
        if (auto* ok = qobject_cast<QPushButton*>(w.widgetFor("OK"))) {
            ok->click();
            okClicked = true;
        }
        return true;
    });
    EXPECT_TRUE(okClicked);
    EXPECT_FALSE(d.runtime.stopRequested()) << "the dialog ended by its OK button";
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(bottom.isNull());
    EXPECT_EQ(top.size(), QSize(240 * kScale, 320 * kScale));
    EXPECT_EQ(At(top, kScale, 4, 150), QColor(240, 240, 240)) << "panel grey";
    EXPECT_EQ(At(top, kScale, 100, 280), QColor(210, 210, 210)) << "text box grey";
    const QRect textArea(10 * kScale, 15 * kScale, 200 * kScale, 265 * kScale);
    EXPECT_GT(DarkPixels(top, textArea), 2000) << "text on the box";
    EXPECT_GT(scrollMaximum, 0) << "page 2 is longer than the box";
    EXPECT_NE(top.copy(textArea), bottom.copy(textArea)) << "scrolling moves the text";
    EXPECT_GT(DarkPixels(bottom, textArea), 200);
}

TEST(HelpDialogScreenshot, AMissingPageShowsAnEmptyBox) {
    App();
    constexpr int kScale = 2;
    test::TempFolder exe;
    Dialog d(kScale);
    int pumps = 0;
    QImage shot;
    RunHelp(d, exe.path(), 9, [&](qt::PanelWindow& w) {
        if (++pumps < 5) return false;
        shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.save("help_missing.png");
        if (auto* ok = qobject_cast<QPushButton*>(w.widgetFor("OK"))) ok->click();
        return true;
    });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(DarkPixels(shot, QRect(10 * kScale, 15 * kScale, 200 * kScale, 265 * kScale)), 0);
}

}  // namespace
}  // namespace hm
