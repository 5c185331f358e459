#pragma once
// The desktop services the application asks for, on Qt: the message box, the
// beep, the open and save file dialogs, full screen with the soft keyboard,
// and the fatal-error box of the program entry.
#include <QMargins>
#include <QRect>

#include <memory>

#include "platform/system/UserServices.h"

class QDialog;
class QFileDialog;
class QWidget;

namespace hm::qt {

class NoticeBox;
class QtView;

// Where a dialog is shown: the screen's available area (empty: no limit), the
// scale of the application's windows, and the window manager's frame that
// goes around the dialog within that area.
struct DialogFit {
    QRect available;
    int scale = 1;
    QMargins frame;
};

class QtServices final : public sys::UserServices {
  public:
    QtServices() = default;
    // The windows that full screen and the dialogs act on; none before this.
    void attach(QtView* view) { view_ = view; }

    void messageBox(const std::string& text) override;
    void beep() override;
    sys::FileDialogResult openFileDialog(const sys::FileDialogRequest& request) override;
    sys::FileDialogResult saveFileDialog(const sys::FileDialogRequest& request) override;
    void pdaFullScreen(bool showKeyboard, bool showKeyboardButton, bool fullScreen) override;

    // The run-time's report of an internal failure, shown before the program ends.
    void fatalError(const std::string& text);

    // Gives a dialog the windows' standard font at their scale and keeps it,
    // with its frame, within the available area, its buttons included: on a
    // screen too small for its usual layout a file dialog drops its side bar
    // and the less needed tool buttons, and puts its buttons in a row of their
    // own.
    static void FitDialog(QDialog& dialog, const DialogFit& fit);

    // The dialogs as the services show them, for inspection without showing.
    // The message box takes the windows' standard font at their scale and,
    // with its frame, fits the available area with its OK button; a critical
    // one (the fatal-error box) shows the sign of an error beside its text.
    static std::unique_ptr<NoticeBox> MakeMessageBox(const std::string& text, const DialogFit& fit = {},
                                                     bool critical = false);
    static std::unique_ptr<QFileDialog> MakeFileDialog(const sys::FileDialogRequest& request, bool save,
                                                       QWidget* parent, const DialogFit& fit = {});

  private:
    sys::FileDialogResult runFileDialog(const sys::FileDialogRequest& request, bool save);
    DialogFit fitFor(const QWidget* parent) const;
    void showNotice(const std::string& text, bool critical);
    QtView* view_ = nullptr;
};

}  // namespace hm::qt
