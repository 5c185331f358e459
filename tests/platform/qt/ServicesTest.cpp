// The desktop services as they are set up (without showing them), and the
// single-instance handshake.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>

#include <filesystem>

#include <unistd.h>

#include "platform/qt/Look.h"
#include "platform/qt/NoticeBox.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/SingleInstance.h"

namespace hm::qt {
namespace {

// MakeMessageBox's box must have exactly one button, the OK button, no title, a stay-on-top flag,
// application modality and no parent.
TEST(QtServices, TheMessageBoxHasOneOkButtonNoCaptionAndStaysOnTop) {
    test::App();
    auto box = QtServices::MakeMessageBox("Firmware is too old.\nPlease");
    EXPECT_EQ(box->text(), "Firmware is too old.\nPlease");
    EXPECT_TRUE(box->windowTitle().isEmpty());
    const auto buttons = box->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front(), box->okButton());
    // Removing '&' drops a mnemonic marker, so "&OK" and "OK" both pass.
    EXPECT_EQ(box->okButton()->text().remove('&'), "OK");
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->parent(), nullptr);
}

// For scales 1 to 3, the box's pixel size must equal that of the font ToQFont gives for
// panel::Font{12, false, {}} at the same scale passed in DialogFit.
TEST(QtServices, TheMessageBoxTakesTheWindowsFontAtTheirScale) {
    test::App();
    for (int scale : {1, 2, 3}) {
        auto box = QtServices::MakeMessageBox("Averaging 5000\nis refused by the probe", DialogFit{{}, scale, {}});
        EXPECT_EQ(box->font().pixelSize(), ToQFont(panel::Font{12, false, {}}, scale).pixelSize()) << scale;
    }
}

TEST(QtServices, FileDialogsTakeFolderNamePatternAndTitle) {
    test::App();
    const auto folder = std::filesystem::temp_directory_path();
    // The description and the pattern are joined into the first name filter, "Zorvix settings
    // files (*.set)", as checked below.
    sys::FileDialogRequest r{folder, "ZorvixSettings.set", "*.set", "Zorvix settings files", "Save settings as"};
    auto save = QtServices::MakeFileDialog(r, true, nullptr);
    EXPECT_EQ(save->windowTitle(), "Save settings as");
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    // The save dialog is expected not to ask before overwriting an existing file.
    EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(std::filesystem::path(save->directory().absolutePath().toStdString()),
              std::filesystem::canonical(folder));
    EXPECT_EQ(save->nameFilters().front(), "Zorvix settings files (*.set)");

    // The same request with false gives an open dialog that accepts only an existing file.
    auto open = QtServices::MakeFileDialog(r, false, nullptr);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
}

// first claims the key and counts raise requests; second's failed claim must reach first's
// callback exactly once.
TEST(SingleInstance, ASecondStartAsksTheFirstToRaiseItsWindowAndGivesWay) {
    test::App();
    // The process id in the key keeps concurrent test runs from sharing a socket name.
    const QString key = "hm-test-" + QString::fromStdString(std::to_string(::getpid()));
    SingleInstance first(key);
    int raised = 0;
    first.onRaiseRequest([&] { ++raised; });
    ASSERT_TRUE(first.claim());

    SingleInstance second(key);
    EXPECT_FALSE(second.claim());
    QElapsedTimer timer;
    timer.start();
    while (raised == 0 && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, ALeftoverSocketDoesNotKeepTheApplicationFromStarting) {
    test::App();
    const QString key = "hm-test-stale-" + QString::fromStdString(std::to_string(::getpid()));
    {
        QLocalServer stale;  // listens, but no one answers once it is gone
        ASSERT_TRUE(stale.listen(key));
    }
    // claim must succeed on a key another server listened on earlier, once that server is
    // destroyed.
    SingleInstance s(key);
    EXPECT_TRUE(s.claim());
}

}  // namespace
}  // namespace hm::qt
