// Tab controls: the page area and the tab strip; a press on a tab asks for its page.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlWidgets.h"

namespace hm::qt {

namespace {

const QColor kDefaultPage(240, 240, 240);

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    return new TabControlWidget(parent, [&c, input](int page) { input(panel::NumericLike(c.value, page)); });
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    static_cast<TabControlWidget*>(w)->setPage(static_cast<int>(v.number));
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    TabControlWidget::Look tabs;
    tabs.tabs = c.items;
    tabs.page = ColourOr(c.backgroundColour, kDefaultPage);
    tabs.text = look.text;
    tabs.font = look.font;
    tabs.tabWidth = c.tabWidth * look.scale;
    tabs.tabHeight = c.tabHeight * look.scale;
    tabs.atBottom = c.tabsAtBottom;
    static_cast<TabControlWidget*>(w)->setLook(tabs);
}

}  // namespace

const ControlAdapter kTabControlAdapter{Create, ShownAsNumber, ApplyValue, ApplyLook};

}  // namespace hm::qt
