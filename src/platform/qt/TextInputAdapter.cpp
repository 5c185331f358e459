// String inputs: a line edit; the text goes to the model when editing finishes.
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

namespace {

const QColor kDefaultInputBase(250, 250, 250);

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    auto* e = new QLineEdit(parent);
    // Editing finishes on Return or when focus leaves. A model value that is not a string always
    // receives the text; an equal string sends nothing.
    QObject::connect(e, &QLineEdit::editingFinished, e, [&c, input, e] {
        std::string text = FromQString(e->text());
        const std::string* now = std::get_if<std::string>(&c.value);
        if (!now || *now != text) input(panel::Value{text});
    });
    return e;
}

// Setting only a changed text keeps the cursor and selection in place. The blocker stops setText
// from emitting the editor's signals.
void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    auto* e = static_cast<QLineEdit*>(w);
    const QString text = ToQString(v.text);
    if (e->text() != text) {
        QSignalBlocker block(e);
        e->setText(text);
    }
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    auto* e = static_cast<QLineEdit*>(w);
    look.palette.setColor(QPalette::Text, look.text);
    look.palette.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultInputBase));
    e->setAlignment(ToQAlign(c.textAlign, Qt::AlignLeft | Qt::AlignVCenter));
    // Margins are zeroed so the text uses the whole control box.
    e->setTextMargins(0, 0, 0, 0);
}

}  // namespace

const ControlAdapter kTextInputAdapter{Create, ShownAsText, ApplyValue, ApplyLook};

}  // namespace hm::qt
