// Ring texts are whole: for every ring and enumeration of every window, at
// scales 1 to 3, each item's text drawn in the ring's box lies inside the box's
// text area (within its frame, left of its arrow), each item of its drop-down
// list shows whole inside the list, and each radio item's text lies inside its
// group, left of its dot. What is checked is what the widgets really draw
// (TextRecorder): the text, in the font it is drawn in, where it is drawn.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/ControlWidgets.h"
#include "platform/qt/Look.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TextFit.h"
#include "platform/qt/TextRecorder.h"
#include "platform/qt/ViewedWindows.h"

namespace hm::qt {
namespace {

using panel::Kind;
using test::DrawnText;

// Where a drop-down ring may draw its text: inside its frame, left of its
// arrow button.
QRect TextArea(const QComboBox& ring) {
    QStyleOptionComboBox opt;
    opt.initFrom(&ring);
    opt.editable = ring.isEditable();
    opt.frame = ring.hasFrame();
    opt.subControls = QStyle::SC_All;
    const QStyle* style = ring.style();
    const int frame = ring.hasFrame() ? style->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &opt, &ring) : 0;
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &ring);
    return QRect(QPoint(frame, frame), QPoint(arrow.left() - 1, ring.height() - 1 - frame));
}

bool Within(const QRectF& text, int left, int right) {
    // Half a pixel of rounding either side.
    return text.left() >= left - 0.5 && text.right() <= right + 1 + 0.5;
}

std::string Where(const char* window, const panel::Control& c, int scale, const QString& item) {
    return std::string(window) + " \"" + c.label + "\" at scale " + std::to_string(scale) + ": \"" +
           item.toStdString() + "\"";
}

std::string Describe(const std::vector<DrawnText>& texts) {
    std::string s;
    for (const DrawnText& t : texts)
        s += " \"" + t.text.toStdString() + "\" " + std::to_string(t.font.pixelSize()) + " px at " +
             std::to_string(t.box.left()) + " .. " + std::to_string(t.box.right()) + ";";
    return s.empty() ? " nothing" : s;
}

// The ring shows `item` (its current one) whole in its box.
void CheckShownText(const char* window, const panel::Control& c, int scale, QComboBox& ring, const QString& item) {
    const QRect area = TextArea(ring);
    const std::vector<DrawnText> texts = test::TextsDrawnBy(ring);
    const std::string where = Where(window, c, scale, item) + " in " + std::to_string(area.left()) + " .. " +
                              std::to_string(area.right() + 1) + ", drawn" + Describe(texts);
    if (item.isEmpty()) {
        EXPECT_TRUE(texts.empty() || (texts.size() == 1 && texts[0].text.isEmpty())) << where;
        return;
    }
    ASSERT_EQ(texts.size(), 1u) << where;
    EXPECT_EQ(texts[0].text, item) << where;
    EXPECT_TRUE(Within(texts[0].box, area.left(), area.right())) << where << ": cut off";
}

// Every item of the ring's drop-down list shows whole, in the list and on the screen.
void CheckDropDownList(const char* window, const panel::Control& c, int scale, QComboBox& ring) {
    ring.showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = ring.view();
    ASSERT_TRUE(list->isVisible()) << window << " \"" << c.label << "\"";
    const QRect screen = ring.screen()->availableGeometry();
    const QWidget* popup = list->window();
    EXPECT_TRUE(screen.contains(popup->frameGeometry())) << window << " \"" << c.label << "\"";
    const std::vector<DrawnText> texts = test::TextsDrawnBy(*list->viewport());
    for (int i = 0; i < ring.count(); ++i) {
        const QString item = ring.itemText(i);
        if (item.isEmpty()) continue;
        const QRect row = list->visualRect(list->model()->index(i, 0));
        const std::string where = Where(window, c, scale, item) + " in the list, drawn" + Describe(texts);
        const auto drawn = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
            return t.box.center().y() >= row.top() && t.box.center().y() <= row.bottom() + 1;
        });
        ASSERT_NE(drawn, texts.end()) << where;
        EXPECT_EQ(drawn->text, item) << where;
        EXPECT_TRUE(Within(drawn->box, 0, list->viewport()->width() - 1)) << where << ": cut off";
    }
    ring.hidePopup();
    QApplication::processEvents();
}

// Each radio item's text lies inside the group, left of its own dot.
void CheckRadioTexts(const char* window, const panel::Control& c, int scale, RadioGroup& group) {
    const std::vector<DrawnText> texts = test::TextsDrawnBy(group);
    ASSERT_EQ(texts.size(), group.look().items.size()) << window << " \"" << c.label << "\"";
    for (size_t i = 0; i < texts.size(); ++i) {
        const RadioGroup::Item& item = group.look().items[i];
        const std::string where = Where(window, c, scale, item.text) + ", drawn" + Describe({texts[i]});
        EXPECT_EQ(texts[i].text, item.text) << where;
        EXPECT_TRUE(Within(texts[i].box, 0, item.dot.left() - 1)) << where << ": cut off or over its dot";
    }
}

class RingTextsFit : public ::testing::TestWithParam<int> {};

TEST_P(RingTextsFit, EveryItemOfEveryRingShowsWholeInItsBoxAndItsList) {
    test::App();
    const int scale = GetParam();
    int rings = 0, radios = 0;
    for (const test::AppWindow& window : test::AppWindows()) {
        test::ViewedWindow viewed(window, scale);
        panel::Panel* p = viewed.panel.get();
        const PanelWindow* w = viewed.window;
        ASSERT_NE(w, nullptr);
        for (const auto& c : p->controls()) {
            if (c->hiddenState || (c->kind != Kind::TextRing && c->kind != Kind::Enumeration)) continue;
            QWidget* widget = w->widgetFor(c->label);
            ASSERT_NE(widget, nullptr) << c->label;
            if (auto* group = dynamic_cast<RadioGroup*>(widget)) {
                ++radios;
                CheckRadioTexts(window.name, *c, scale, *group);
                continue;
            }
            auto* ring = qobject_cast<QComboBox*>(widget);
            ASSERT_NE(ring, nullptr) << c->label;
            ++rings;
            for (size_t i = 0; i < c->items.size(); ++i) {
                p->setValue(c->label, panel::NumericLike(c->value, static_cast<double>(i)));
                viewed.runtime.pump();
                CheckShownText(window.name, *c, scale, *ring, ToQString(c->items[i]));
            }
            CheckDropDownList(window.name, *c, scale, *ring);
        }
    }
    // Two display types, the four units rings, "3D Ref Axis", "Playback Delay",
    // "Serial no." and "Range"; the three alarm channels; two radio groups.
    EXPECT_EQ(rings, 13);
    EXPECT_EQ(radios, 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, RingTextsFit, ::testing::Values(1, 2, 3));

// An item too long for its ring even in the smallest font, such as a long
// serial number, shows from its start in that font and is cut at its end only:
// drawn centred it would be cut at both ends, and its start would not show.
TEST(RingTextsFit, AnItemThatFitsNowhereShowsItsStart) {
    test::App();
    const QString item = QStringLiteral("ZX3-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ-").repeated(4);
    for (int scale : {1, 3}) {
        RingBox ring(nullptr);
        ring.setFont(ToQFont(panel::Font{12, false, {}}, scale));
        ring.resize(60 * scale, 16 * scale);
        ring.setTextAlignment(Qt::AlignCenter);
        ring.addItem(item);
        ring.setCurrentIndex(0);
        const QRect area = TextArea(ring);
        const std::vector<DrawnText> texts = test::TextsDrawnBy(ring);
        const std::string where = "scale " + std::to_string(scale) + " in " + std::to_string(area.left()) + " .. " +
                                  std::to_string(area.right() + 1) + ", drawn" + Describe(texts);
        ASSERT_EQ(texts.size(), 1u) << where;
        EXPECT_EQ(texts[0].text, item) << where;
        EXPECT_EQ(texts[0].font.pixelSize(), kSmallestPixels) << where;
        EXPECT_GT(texts[0].box.width(), area.width()) << where << ": the item does fit";
        // Its first letter at the area's left edge, a pixel or two in.
        EXPECT_GE(texts[0].box.left(), area.left() - 0.5) << where;
        EXPECT_LE(texts[0].box.left(), area.left() + 2.5) << where;
    }
}

}  // namespace
}  // namespace hm::qt
