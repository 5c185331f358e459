#include "platform/qt/PanelWindow.h"

#include <QCloseEvent>
#include <QLabel>

#include "platform/qt/Look.h"

namespace hm::qt {

using panel::Kind;

PanelWindow::PanelWindow(panel::Panel& panel, int scale, std::function<void()> onActivity)
    : panel_(panel), scale_(std::max(1, scale)), onActivity_(std::move(onActivity)) {
    setWindowTitle(ToQString(panel.title()));
    setFixedSize(panel.bounds().width * scale_, panel.bounds().height * scale_);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(panel.backgroundColour));
    setPalette(pal);
    setAutoFillBackground(true);
    addItems();
    sync();
}

PanelWindow::~PanelWindow() {
    // The widgets go first: their signals call into the items.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
}

void PanelWindow::addItems() {
    const auto& controls = panel_.controls();
    const size_t first = items_.size();
    for (size_t i = first; i < controls.size(); ++i) {
        const panel::Control& c = *controls[i];
        auto item = std::make_unique<ControlItem>(c, scale_, [this](const std::string& label, const panel::Value& v) {
            panel_.userInput(label, v);
            if (onActivity_) onActivity_();
        });
        byLabel_[c.label] = item.get();
        if (!tabControl_ && c.kind == Kind::TabControl && !c.hiddenState) tabControl_ = &c;
        if (c.kind == Kind::WaveformChart || c.kind == Kind::XYGraph) charts_.push_back(item.get());
        items_.push_back(std::move(item));
    }
    // Stacking, bottom to top: decorations (images behind), tab controls with
    // their pages, the captions, then the controls in panel order, so that a
    // control drawn over another (the message box) is made after it.
    auto pass = [&](auto wanted, bool captions) {
        for (size_t i = first; i < items_.size(); ++i) {
            ControlItem& item = *items_[i];
            if (!wanted(item.control())) continue;
            if (captions)
                item.createCaption(this);
            else
                item.createWidget(this);
        }
    };
    pass([](const panel::Control& c) { return c.kind == Kind::Decoration; }, false);
    pass([](const panel::Control& c) { return c.kind == Kind::TabControl; }, false);
    pass([](const panel::Control&) { return true; }, true);
    pass([](const panel::Control& c) { return c.kind != Kind::Decoration && c.kind != Kind::TabControl; }, false);
    seenRevision_ = ~uint64_t{0};
    shownPage_.reset();
}

bool PanelWindow::shownOnScreen(const panel::Control& c) const {
    if (c.hiddenState || !c.visible) return false;
    if (c.page < 0 || c.kind == Kind::TabControl) return true;
    if (!tabControl_ || !tabControl_->visible) return false;
    return panel::NumericOf(tabControl_->value) == c.page;
}

void PanelWindow::sync() {
    if (panel_.controls().size() != items_.size()) addItems();
    if (panel_.revision() != seenRevision_) {
        seenRevision_ = panel_.revision();
        // A new page in front shows and hides the controls of every page;
        // otherwise only a control that changed can have been shown or hidden.
        const std::pair<bool, double> page =
            tabControl_ ? std::pair{tabControl_->visible, panel::NumericOf(tabControl_->value)} : std::pair{false, 0.0};
        const bool newPage = page != shownPage_;
        shownPage_ = page;
        for (auto& item : items_) {
            const bool changed = item->apply();
            if (changed || newPage) item->setShown(shownOnScreen(item->control()));
        }
    }
    const uint32_t now = panel_.runtime().clock().tickMs();
    for (ControlItem* chart : charts_) chart->refreshChart(now);
}

std::optional<uint32_t> PanelWindow::nextChartFrameIn(uint32_t nowMs) const {
    std::optional<uint32_t> soonest;
    for (const ControlItem* chart : charts_)
        if (const auto due = chart->chartFrameIn(nowMs)) soonest = std::min(soonest.value_or(*due), *due);
    return soonest;
}

ViewWrites PanelWindow::writes() const {
    ViewWrites sum;
    for (const auto& item : items_) sum += item->writes();
    return sum;
}

QWidget* PanelWindow::widgetFor(std::string_view label) const {
    auto it = byLabel_.find(label);
    return it == byLabel_.end() ? nullptr : it->second->widget();
}

QLabel* PanelWindow::captionFor(std::string_view label) const {
    auto it = byLabel_.find(label);
    return it == byLabel_.end() ? nullptr : it->second->caption();
}

void PanelWindow::setDecorationImage(std::string_view label, const QImage& image) {
    auto it = byLabel_.find(label);
    if (it != byLabel_.end()) it->second->setImage(image);
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    // A dialog's window stands for its close button and stays until the dialog
    // closes it; the main window goes, and the application ends as with "X".
    event->setAccepted(panel_.runtime().windowClosedByUser(panel_));
    if (onActivity_) onActivity_();
}

}  // namespace hm::qt
