// Decorations: an image handed to the view by label (QtView::setDecorationImage),
// drawn behind the controls; they take no input.
#include <QLabel>

#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

namespace {

QWidget* Create(QWidget* parent, const panel::Control&, int, InputSink) {
    auto* l = new QLabel(parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void ApplyLook(QWidget*, const panel::Control&, LookParts& look) { look.blockInput = true; }

}  // namespace

const ControlAdapter kDecorationAdapter{Create, ShownAsNothing, ApplyNoValue, ApplyLook, false};

}  // namespace hm::qt
