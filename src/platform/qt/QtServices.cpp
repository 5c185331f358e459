#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScreen>

#include <system_error>

#include "platform/qt/Look.h"
#include "platform/qt/NoticeBox.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtView.h"
#include "platform/qt/ScreenFit.h"
#include "platform/system/Paths.h"

namespace hm::qt {

namespace {

// The nominal height of the standard font that most texts of the windows use.
constexpr int kStandardFontHeight = 12;

// What choosing a file needs when the screen has no room for more: the folder
// box with "back", "up" and "new folder", the list of files, the name and the
// type, and the buttons in a row of their own below them. The parts are
// Qt's own dialog's, found by their object names; one that is not found stays.
void CompactFileDialog(QFileDialog& dialog) {
    for (const char* name : {"sidebar", "lookInLabel", "forwardButton", "listModeButton", "detailModeButton"})
        if (auto* part = dialog.findChild<QWidget*>(QString::fromLatin1(name))) part->hide();
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) return;
    const int columns = grid->columnCount();
    // Without its label the folder box takes the whole first row.
    if (QLayoutItem* folderRow = grid->itemAtPosition(0, columns - 1); folderRow && folderRow->layout()) {
        grid->removeItem(folderRow);
        grid->addItem(folderRow, 0, 0, 1, columns);
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        grid->removeWidget(buttons);
        buttons->setOrientation(Qt::Horizontal);
        grid->addWidget(buttons, grid->rowCount(), 0, 1, columns);
    }
}

bool Fits(QSize size, QSize room) { return size.width() <= room.width() && size.height() <= room.height(); }

QFont StandardFont(int scale) { return ToQFont(panel::Font{kStandardFontHeight, false, {}}, scale); }

// The room a dialog may take: the available area less its frame; empty for no limit.
QSize RoomOf(const DialogFit& fit) {
    if (fit.available.isEmpty()) return {};
    return fit.available.marginsRemoved(fit.frame).size().expandedTo(QSize(1, 1));
}

}  // namespace

void QtServices::FitDialog(QDialog& dialog, const DialogFit& fit) {
    dialog.setFont(StandardFont(fit.scale));
    const QSize room = RoomOf(fit);
    if (room.isEmpty()) return;
    if (!Fits(dialog.minimumSizeHint(), room))
        if (auto* fileDialog = qobject_cast<QFileDialog*>(&dialog)) CompactFileDialog(*fileDialog);
    // Never larger than the screen with its frame, however the user or a layout
    // sizes it; when shown, Qt places a dialog with its frame within the
    // screen's available area.
    dialog.setMaximumSize(room);
    dialog.resize(dialog.sizeHint().boundedTo(room).expandedTo(dialog.minimumSizeHint().boundedTo(room)));
}

std::unique_ptr<NoticeBox> QtServices::MakeMessageBox(const std::string& text, const DialogFit& fit, bool critical) {
    // No owner, no caption, one OK button, above every other window.
    auto box = std::make_unique<NoticeBox>(ToQString(text));
    box->setFont(StandardFont(fit.scale));
    if (critical) box->showCriticalSign();
    box->fitTo(RoomOf(fit));
    return box;
}

void QtServices::showNotice(const std::string& text, bool critical) {
    // Within the screen's available area less a frame like the windows' own.
    MakeMessageBox(text, fitFor(view_ ? view_->topWindow() : nullptr), critical)->exec();
}

void QtServices::messageBox(const std::string& text) { showNotice(text, false); }

void QtServices::beep() { QApplication::beep(); }

void QtServices::fatalError(const std::string& text) { showNotice(text, true); }

std::unique_ptr<QFileDialog> QtServices::MakeFileDialog(const sys::FileDialogRequest& request, bool save,
                                                        QWidget* parent, const DialogFit& fit) {
    std::error_code ec;
    std::filesystem::path folder = request.startFolder;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = sys::DocumentsDir();
    auto dialog = std::make_unique<QFileDialog>(parent, ToQString(request.title), ToQString(folder.string()));
    // Qt's own dialog looks and behaves the same on every desktop and headless.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    QStringList filters;
    if (!request.pattern.empty()) {
        QString pattern = ToQString(request.pattern);
        filters << (request.description.empty() ? pattern : ToQString(request.description) + " (" + pattern + ")");
    }
    filters << QStringLiteral("All files (*)");
    dialog->setNameFilters(filters);
    if (!request.defaultName.empty()) dialog->selectFile(ToQString(request.defaultName));
    dialog->setWindowModality(Qt::ApplicationModal);
    FitDialog(*dialog, fit);
    return dialog;
}

DialogFit QtServices::fitFor(const QWidget* parent) const {
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The dialog gets a frame like its parent's, or a typical one over a full-screen parent.
    return DialogFit{screen ? screen->availableGeometry() : QRect(), view_ ? view_->scale() : 1, FrameOf(parent)};
}

sys::FileDialogResult QtServices::runFileDialog(const sys::FileDialogRequest& request, bool save) {
    sys::FileDialogResult result;
    QWidget* parent = view_ ? static_cast<QWidget*>(view_->topWindow()) : nullptr;
    auto dialog = MakeFileDialog(request, save, parent, fitFor(parent));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        result.cancelled = true;
        return result;
    }
    result.cancelled = false;
    result.path = std::filesystem::path(FromQString(dialog->selectedFiles().front()));
    std::error_code ec;
    result.exists = std::filesystem::exists(result.path, ec);
    return result;
}

sys::FileDialogResult QtServices::openFileDialog(const sys::FileDialogRequest& request) {
    return runFileDialog(request, false);
}

sys::FileDialogResult QtServices::saveFileDialog(const sys::FileDialogRequest& request) {
    return runFileDialog(request, true);
}

void QtServices::pdaFullScreen(bool showKeyboard, bool, bool fullScreen) {
    // The soft keyboard: Qt's input panel where the platform has one; elsewhere
    // these calls do nothing. Its task-bar button has no counterpart here.
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        if (showKeyboard)
            im->show();
        else
            im->hide();
    }
    if (!fullScreen || !view_) return;
    PanelWindow* window = view_->topWindow();
    if (!window) return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen && IsHandheldScreen(screen->size())) {
        window->showFullScreen();
    } else {
        // A desktop keeps the fixed-size window, brought to the front.
        if (window->isFullScreen() || window->isMinimized()) window->showNormal();
        window->raise();
    }
}

}  // namespace hm::qt
