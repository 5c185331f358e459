#pragma once
// An enumeration drawn as a group of radio buttons: one dot per item, the
// item's text right-aligned just left of its dot, all on the group's
// background colour. A press on a dot or on its text chooses that item.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace hm::qt {

class RadioGroup : public QWidget {
  public:
    struct Item {
        QString text;
        QRect dot, textBox;  // in widget pixels
    };
    struct Look {
        std::vector<Item> items;
        QColor background, text, dotFill, dotEdge, mark;
        QFont font;
    };
    RadioGroup(QWidget* parent, std::function<void(int)> onInput);
    void setLook(const Look& look);
    // The chosen item; -1 (or any index beyond the items) marks none.
    void setChosen(int index);
    int chosen() const { return chosen_; }
    // The item at a point of the widget, -1 for none.
    int itemAt(QPoint p) const;
    const Look& look() const { return look_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    Look look_;
    int chosen_ = -1;
    std::function<void(int)> onInput_;
};

}  // namespace hm::qt
