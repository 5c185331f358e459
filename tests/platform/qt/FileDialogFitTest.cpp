// The file dialogs on screens from a hand-held's 240 x 320 to a desktop's: the
// dialog with the window manager's frame around it is never larger than the
// screen's available area, its buttons lie inside it, and its font is the
// windows' standard font at their scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "platform/qt/Look.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/ScreenFit.h"

namespace hm::qt {
namespace {

TEST(FileDialogFit, TheDialogAndItsButtonsFitTheScreenInTheWindowsFont) {
    test::App();
    const struct {
        QRect available;
        int scale;
    } screens[] = {
        {{0, 0, 240, 320}, 1},     // the hand-held
        {{0, 0, 320, 240}, 1},     // turned on its side
        {{0, 0, 320, 400}, 1},     // a larger hand-held
        {{0, 0, 480, 640}, 2},     // a hand-held at twice the size
        {{0, 0, 1024, 738}, 2},    // a desktop below its task bar
        {{0, 0, 1024, 1280}, 3},   // a portrait desktop
        {{0, 24, 1920, 1016}, 3},  // a large desktop
    };
    const auto folder = std::filesystem::temp_directory_path();
    const sys::FileDialogRequest requests[] = {
        {folder, "Zorvix_Record.txt", "*.txt", "Zorvix record files", "Record file name"},
        {folder, "Zorvix_Settings.set", "*.set", "Zorvix settings files", "Settings file name"},
    };
    for (const auto& screen : screens) {
        for (const auto& request : requests) {
            for (bool save : {true, false}) {
                SCOPED_TRACE(std::to_string(screen.available.width()) + " x " +
                             std::to_string(screen.available.height()) + ", " + request.title +
                             (save ? ", save" : ", open"));
                auto dialog = QtServices::MakeFileDialog(request, save, nullptr,
                                                         DialogFit{screen.available, screen.scale, kTypicalFrame});
                dialog->show();
                QApplication::processEvents();
                // With a frame (10 pixels across, 40 down) the dialog stays within the area.
                const QSize room = screen.available.marginsRemoved(kTypicalFrame).size();
                EXPECT_LE(dialog->width(), room.width());
                EXPECT_LE(dialog->height(), room.height());
                // The user cannot make it larger either, and its layout needs no more room.
                EXPECT_LE(dialog->maximumWidth(), room.width());
                EXPECT_LE(dialog->maximumHeight(), room.height());
                EXPECT_LE(dialog->minimumSizeHint().width(), room.width());
                EXPECT_LE(dialog->minimumSizeHint().height(), room.height());

                const auto* buttons = dialog->findChild<QDialogButtonBox*>();
                ASSERT_NE(buttons, nullptr);
                ASSERT_EQ(buttons->buttons().size(), 2);
                for (const QAbstractButton* button : buttons->buttons()) {
                    EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
                    const QRect place(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
                    EXPECT_TRUE(dialog->rect().contains(place)) << button->text().toStdString();
                    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
                }
                EXPECT_EQ(dialog->font().pixelSize(), ToQFont(panel::Font{12, false, {}}, screen.scale).pixelSize());
                dialog->hide();
            }
        }
    }
}

}  // namespace
}  // namespace hm::qt
