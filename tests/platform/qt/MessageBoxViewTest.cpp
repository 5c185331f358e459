// The main window's message box as the view draws it: every line of the
// longest message lies inside the box and clear of its "CLOSE" button, at
// every scale.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <string>

#include "platform/qt/QtApp.h"
#include "platform/qt/ViewedMainWindow.h"
#include "records/ReplayPass.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::qt {
namespace {

namespace ctl = screen::ctl;

TEST(MessageBoxView, TheLongestMessageIsReadableAboveClose) {
    test::App();
    // The error text is built from a code record the same way the screen builds it. With the two
    // fixed texts, that gives three messages to place.
    const std::string texts[] = {std::string(records::kReviewWarningText), screen::kNoInstrumentText,
                                 screen::kIoErrorPrefix + screen::ErrorCodeText({true, -1073807312,
                                                                                 "User cancelled "
                                                                                 "triggers"})};
    for (int scale : {1, 2, 3}) {
        // Each scale builds a fresh main window, so earlier scales leave no state behind.
        test::ViewedMainWindow app(scale);
        ASSERT_TRUE(app.built);
        panel::Panel& mainPanel = *app.mainPanel;
        const PanelWindow* window = app.mainWindow();
        ASSERT_NE(window, nullptr);
        for (const std::string& text : texts) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ": " + text.substr(0, 20));
            mainPanel.set(ctl::Message, text);
            mainPanel.setVisible(ctl::Message.label, true);
            mainPanel.setVisible(ctl::Close.label, true);
            app.runtime.pump();
            const auto* message = qobject_cast<const QLabel*>(window->widgetFor(ctl::Message.label));
            const QWidget* close = window->widgetFor(ctl::Close.label);
            ASSERT_NE(message, nullptr);
            ASSERT_NE(close, nullptr);
            ASSERT_TRUE(message->isVisible() && close->isVisible());
            // The label must hold the text unchanged, so measuring its text measures what it
            // draws.
            ASSERT_EQ(message->text().toStdString(), text);

            // Where the label draws its lines: wrapped at words, aligned as it is.
            const QRect room = message->contentsRect();
            // Measures the lines with the label's own font, alignment and word wrap. Text that
            // wraps into more lines than fit makes this rect taller than the room.
            const QRect lines = QFontMetrics(message->font())
                                    .boundingRect(room, int(message->alignment()) | Qt::TextWordWrap, message->text());
            EXPECT_TRUE(room.contains(lines))
                << "lines " << lines.top() << ".." << lines.bottom() << " in " << room.top() << ".." << room.bottom();
            // contentsRect is in the label's coordinates, so the lines are shifted by the label's
            // position into the coordinates geometry() uses for Close.
            const QRect shown = lines.translated(message->geometry().topLeft());
            EXPECT_FALSE(shown.intersects(close->geometry()))
                << "last line ends at " << shown.bottom() << ", CLOSE begins at " << close->geometry().top();
            // Close must lie inside the message box, so the line check above is a check within the
            // box.
            EXPECT_TRUE(message->geometry().contains(close->geometry())) << "CLOSE sits in the box";
        }
    }
}

}  // namespace
}  // namespace hm::qt
