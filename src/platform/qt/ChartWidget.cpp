#include "platform/qt/ChartWidget.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/qt/Look.h"

namespace hm::qt {

namespace {

// Tick positions from the axis look (fixed markers when they fit the range,
// else QCustomPlot's own choice) and labels in the look's format.
class LookTicker : public QCPAxisTicker {
  public:
    explicit LookTicker(panel::AxisLook look) : look_(std::move(look)) {}
    // How many labels fit along the axis; fixed markers give way to fewer
    // automatic ones when they would not fit.
    void setLabelRoom(int labels) {
        room_ = std::max(2, labels);
        setTickCount(std::min(room_, 5));
    }

  protected:
    double fixedStep(const QCPRange& range) const {
        double step = MarkerStep(look_, range.lower, range.upper);
        if (step > 0.0 && (range.upper - range.lower) / step + 1.0 > room_ + 0.5) return 0.0;
        return step;
    }
    double getTickStep(const QCPRange& range) override {
        double step = fixedStep(range);
        return step > 0.0 ? step : QCPAxisTicker::getTickStep(range);
    }
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override {
        step_ = tickStep;
        if (fixedStep(range) <= 0.0) return QCPAxisTicker::createTickVector(tickStep, range);
        QVector<double> ticks;
        double first = look_.markerStart + std::ceil((range.lower - look_.markerStart) / tickStep) * tickStep;
        for (double t = first; t <= range.upper + tickStep * 1e-9 && ticks.size() < 64; t += tickStep)
            ticks.push_back(std::fabs(t) < tickStep * 1e-9 ? 0.0 : t);
        return ticks;
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return ToQString(FormatAxisLabel(tick, look_, step_));
    }

  private:
    panel::AxisLook look_;
    int room_ = 64;
    double step_ = 0.0;  // between the ticks being labelled
};

class LogLookTicker : public QCPAxisTickerLog {
  public:
    explicit LogLookTicker(panel::AxisLook look) : look_(std::move(look)) {}

  protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        return ToQString(FormatAxisLabel(tick, look_));
    }

  private:
    panel::AxisLook look_;
};

QVector<double> ToVector(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

// The diameter of the disc that marks points whose line would hardly show, in
// panel pixels: large enough to read at 240 x 320. A run of points whose line
// would fit inside the disc gets it; any longer line keeps its plain look.
constexpr int kMarkSize = 5;

// The part of the line from `a` to `b` that lies in `area`, if any (the
// Liang-Barsky clip).
std::optional<std::pair<QPointF, QPointF>> PartInside(QPointF a, QPointF b, const QRectF& area) {
    double enter = 0.0, leave = 1.0;
    const QPointF d = b - a;
    // Keeps the part of the line where p * t <= q.
    const auto keep = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!keep(-d.x(), a.x() - area.left()) || !keep(d.x(), area.right() - a.x()) || !keep(-d.y(), a.y() - area.top()) ||
        !keep(d.y(), area.bottom() - a.y()))
        return std::nullopt;
    return std::pair{a + enter * d, a + leave * d};
}

// Calls `mark(centre)` for every run of points drawn one after another (a line
// breaks at NaN) whose drawing inside `area` spans less than `size` across and
// down: a point with no neighbour to join, points so close that their line
// hardly shows, or a point on the plot's edge whose line comes from beyond it.
template <class Mark>
void ForEachShortRun(const QVector<QPointF>& lines, const QRectF& area, double size, const Mark& mark) {
    // Half a pixel of rounding: a point on the edge is inside.
    const QRectF inside = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    double left = 0, right = 0, top = 0, bottom = 0;
    bool seen = false;
    const auto see = [&](QPointF p) {
        left = seen ? std::min(left, p.x()) : p.x();
        right = seen ? std::max(right, p.x()) : p.x();
        top = seen ? std::min(top, p.y()) : p.y();
        bottom = seen ? std::max(bottom, p.y()) : p.y();
        seen = true;
    };
    std::optional<QPointF> previous;
    for (qsizetype i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && std::isfinite(lines[i].x()) && std::isfinite(lines[i].y())) {
            const QPointF p = lines[i];
            if (!previous) {
                if (inside.contains(p)) see(p);
            } else if (const auto part = PartInside(*previous, p, inside)) {
                see(part->first);
                see(part->second);
            }
            previous = p;
        } else {
            if (seen && right - left < size && bottom - top < size)
                mark(QPointF((left + right) / 2, (top + bottom) / 2));
            seen = false;
            previous.reset();
        }
    }
}

// Where a disc goes: at its place, but whole inside the plot area when the
// place lies on or near its edge (the first point of a sweep sits on the left
// edge, under the axis line). Marks are made only for what shows inside.
QPointF DiscPlace(QPointF place, const QRectF& area, double radius) {
    const auto inside = [](double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); };
    return {inside(place.x(), area.left() + radius, area.right() - radius),
            inside(place.y(), area.top() + radius, area.bottom() - radius)};
}

// A line graph whose lines break at gaps (NaN). Points that a line alone would
// leave invisible, as if nothing had been computed (the first point after a
// clear, a point between gaps, a spectrum of one bin, the first few points of
// a time chart at the same value), get a disc in the line's colour.
class LineGraph : public QCPGraph {
  public:
    LineGraph(QCPAxis* key, QCPAxis* value, int scale) : QCPGraph(key, value), markSize_(kMarkSize * scale) {}

  protected:
    // `lines` holds one pixel position per point drawn, NaN at the breaks.
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override {
        QCPGraph::drawLinePlot(painter, lines);
        const QColor colour = painter->pen().color();
        const QCPScatterStyle disc(QCPScatterStyle::ssDisc, colour, colour, markSize_);
        const QRectF area = clipRect();
        bool applied = false;
        ForEachShortRun(lines, area, markSize_, [&](QPointF centre) {
            if (!applied) {
                applyScattersAntialiasingHint(painter);
                disc.applyTo(painter, painter->pen());
                applied = true;
            }
            // The radius and the outline's pixel: clear of the axis line on the edge.
            disc.drawShape(painter, DiscPlace(centre, area, markSize_ / 2 + 1));
        });
    }

  private:
    double markSize_;
};

}  // namespace

ChartWidget::ChartWidget(QWidget* parent, int scale) : QCustomPlot(parent), scale_(scale) {
    setInteractions(QCP::iNone);
    setNoAntialiasingOnDrag(true);
    setPlottingHint(QCP::phCacheLabels, true);
    axisRect()->setAutoMargins(QCP::msAll);
    axisRect()->setMinimumMargins(QMargins(2, 2, 2, 2) * scale);
    for (QCPAxis* a : {xAxis, yAxis}) {
        a->setPadding(1);
        a->setTickLabelPadding(2 * scale);
        a->setLabelPadding(1);
        a->setTickLengthIn(0);
        a->setTickLengthOut(2 * scale);
        a->setSubTicks(false);
        a->grid()->setZeroLinePen(Qt::NoPen);
    }
}

void ChartWidget::applyLook(const panel::ChartLook& look, int plots, bool logY) {
    // Most drawings bring new points only: the axes, pens and tickers stay.
    if (applied_ && applied_->look == look && applied_->plots == plots && applied_->logY == logY) return;
    applied_ = AppliedLook{look, plots, logY};
    setBackground(ToQColor(look.frameColour));
    axisRect()->setBackground(ToQColor(look.plotAreaColour));
    const QFont scaleFont = ToQFont(panel::Font{look.scaleFontHeight, false, {}}, scale_);
    const QFont nameFont = scaleFont;
    const QColor nameColour = ToQColor(look.axisNameColour);
    const QPen gridPen(ToQColor(look.gridColour), 1, Qt::DotLine);
    for (QCPAxis* a : {xAxis, yAxis}) {
        a->setTickLabelFont(scaleFont);
        a->setLabelFont(nameFont);
        a->setLabelColor(nameColour);
        a->setTickLabelColor(nameColour);
        a->setBasePen(QPen(nameColour));
        a->setTickPen(QPen(nameColour));
        a->grid()->setPen(gridPen);
    }
    xAxis->setLabel(ToQString(look.x.name));
    yAxis->setLabel(ToQString(look.y.name));
    xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new LookTicker(look.x)));
    if (logY) {
        yAxis->setScaleType(QCPAxis::stLogarithmic);
        auto t = QSharedPointer<LogLookTicker>(new LogLookTicker(look.y));
        t->setLogBase(10);
        yAxis->setTicker(t);
    } else {
        yAxis->setScaleType(QCPAxis::stLinear);
        yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new LookTicker(look.y)));
    }

    while (graphCount() > plots) removeGraph(graphCount() - 1);
    while (graphCount() < plots) new LineGraph(xAxis, yAxis, scale_);
    for (int p = 0; p < plots; ++p) {
        uint32_t c =
            p < static_cast<int>(look.plotColours.size()) ? look.plotColours[static_cast<size_t>(p)] : panel::kWhite;
        graph(p)->setPen(QPen(ToQColor(c), 1));
        graph(p)->setAdaptiveSampling(true);
    }
}

void ChartWidget::fitLabels(const panel::ChartLook& look) {
    // X labels side by side need their width; Y labels one above the other
    // need their height.
    auto* ticker = dynamic_cast<LookTicker*>(xAxis->ticker().data());
    if (ticker) {
        const QFontMetrics fm(xAxis->tickLabelFont());
        int widest = 1;
        for (double v : {frame_.xLo, frame_.xHi, (frame_.xLo + frame_.xHi) / 2})
            for (const QString& line : ToQString(FormatAxisLabel(v, look.x)).split('\n'))
                widest = std::max(widest, fm.horizontalAdvance(line));
        const int length = std::max(1, width() - 12 * fm.height());
        ticker->setLabelRoom(length / (widest + fm.height()));
    }
    if (auto* y = dynamic_cast<LookTicker*>(yAxis->ticker().data())) {
        const QFontMetrics fm(yAxis->tickLabelFont());
        y->setLabelRoom(std::max(1, height() - 6 * fm.height()) / (2 * fm.height()));
    }
}

void ChartWidget::applyFrame(const panel::ChartLook& look) {
    for (int p = 0; p < graphCount(); ++p) {
        const size_t i = static_cast<size_t>(p);
        if (i < frame_.xs.size())
            graph(p)->setData(ToVector(frame_.xs[i]), ToVector(frame_.ys[i]), true);
        else
            graph(p)->data()->clear();
    }
    xAxis->setRange(frame_.xLo, frame_.xHi);
    yAxis->setRange(frame_.yLo, frame_.yHi);
    fitLabels(look);
    replot(rpQueuedReplot);
}

void ChartWidget::draw(const panel::WaveformChartModel& chart) {
    applyLook(chart.look, chart.plotCount(), false);
    frame_ = FrameOfWaveformChart(chart);
    applyFrame(chart.look);
}

void ChartWidget::draw(const panel::XYGraphModel& graphModel) {
    applyLook(graphModel.look, 1, graphModel.logY);
    frame_ = FrameOfXYGraph(graphModel);
    if (!cursorX_) {
        cursorX_ = new QCPItemStraightLine(this);
        cursorY_ = new QCPItemStraightLine(this);
    }
    const QPen cursorPen(QColor(255, 255, 0), 1);
    cursorX_->setPen(cursorPen);
    cursorY_->setPen(cursorPen);
    const bool xShown = graphModel.cursorVisible && std::isfinite(graphModel.cursorX);
    const bool yShown =
        graphModel.cursorVisible && std::isfinite(graphModel.cursorY) && (!graphModel.logY || graphModel.cursorY > 0.0);
    cursorX_->setVisible(xShown);
    cursorY_->setVisible(yShown);
    if (xShown) {
        cursorX_->point1->setCoords(graphModel.cursorX, frame_.yLo);
        cursorX_->point2->setCoords(graphModel.cursorX, frame_.yHi);
    }
    if (yShown) {
        cursorY_->point1->setCoords(frame_.xLo, graphModel.cursorY);
        cursorY_->point2->setCoords(frame_.xHi, graphModel.cursorY);
    }
    applyFrame(graphModel.look);
}

}  // namespace hm::qt
