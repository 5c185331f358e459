#include "platform/qt/ChartFrame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/system/NumberText.h"
#include "platform/system/TimeStamp.h"

namespace hm::qt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void Range(const std::vector<std::vector<double>>& ys, double& lo, double& hi, bool positiveOnly) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (const auto& plot : ys)
        for (double v : plot) {
            if (!std::isfinite(v) || (positiveOnly && v <= 0.0)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
}

// A linear range around the data with a little room; a flat line gets a band.
bool AutoRange(const std::vector<std::vector<double>>& ys, double& lo, double& hi) {
    double a = 0, b = 0;
    Range(ys, a, b, false);
    if (!(a <= b)) return false;
    if (a == b) {
        double pad = a == 0.0 ? 1.0 : std::fabs(a) * 0.5;
        lo = a - pad;
        hi = b + pad;
        return true;
    }
    double pad = (b - a) * 0.05;
    lo = a - pad;
    hi = b + pad;
    return true;
}

std::string Digits(int v, int width) {
    std::string s = sys::FormatInt(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

std::string Scientific(double value, int decimals) {
    if (!std::isfinite(value)) return sys::FormatShortest(value);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, std::max(0, decimals));
    if (ec != std::errc()) return {};
    std::string s(buf, end);
    // "1.250000e+03" -> "1.250000E+3"
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string exponent = s.substr(e + 2);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.erase(exponent.begin());
    return mantissa + "E" + sign + exponent;
}

}  // namespace

ChartFrame FrameOfWaveformChart(const panel::WaveformChartModel& chart) {
    ChartFrame f;
    const auto times = chart.chronologicalTimes();
    const size_t n = times.size();
    const sys::TimeStamp zero{};
    f.timeAxis = chart.look.x.format == panel::LabelFormat::TimeOfDay && chart.firstTime() != zero;

    // X of each point: its time, or its number since the chart was cleared.
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = f.timeAxis ? sys::ToSeconds(times[i]) : static_cast<double>(chart.appended() - n + i);

    double span = chart.xMax - chart.xMin;
    if (!(span > 0.0) || !std::isfinite(span)) span = 1.0;
    const double origin = (f.timeAxis ? sys::ToSeconds(chart.firstTime()) : 0.0) + chart.xMin;
    const double last = n ? x[n - 1] : origin;

    const bool sweep = chart.updateMode() != panel::ChartUpdateMode::Strip;
    double lo = origin;
    if (!sweep) {
        if (last > origin + span) lo = last - span;
    } else if (last >= origin) {
        // A page ends with a point on its right edge: the page turns at the
        // first point beyond it, and the point on the edge begins the new
        // page, joined to that one.
        lo = origin + std::max(0.0, std::ceil((last - origin) / span) - 1.0) * span;
        if (lo + span < last) lo += span;  // rounding at an exact boundary
        if (lo >= last && lo > origin) lo -= span;
    } else {
        lo = last;  // time ran backwards: start a sweep at the newest point
    }
    f.xLo = lo;
    f.xHi = lo + span;

    const int plots = chart.plotCount();
    f.xs.resize(static_cast<size_t>(plots));
    f.ys.resize(static_cast<size_t>(plots));
    for (int p = 0; p < plots; ++p) {
        auto& px = f.xs[static_cast<size_t>(p)];
        auto& py = f.ys[static_cast<size_t>(p)];
        if (p < static_cast<int>(chart.plotVisible.size()) && !chart.plotVisible[static_cast<size_t>(p)]) continue;
        const auto values = chart.chronological(p);
        if (values.empty()) continue;
        const size_t offset = n - values.size();  // values align with the newest times
        const auto xOf = [&](size_t i) { return x[offset + i]; };
        const auto add = [&](double xi, double yi) {
            px.push_back(xi);
            py.push_back(yi);
        };
        // The points in the window, and the one before the first of them, so
        // that the line from it comes in over the left edge: every two
        // neighbouring points are joined, also across a turn of the page.
        size_t first = values.size();
        for (size_t i = 0; i < values.size(); ++i)
            if (xOf(i) >= lo && xOf(i) <= f.xHi) {
                if (first == values.size()) {
                    first = i;
                    if (i > 0) add(xOf(i - 1), values[i - 1]);
                }
                add(xOf(i), values[i]);
            }
        if (!sweep) continue;
        // The older sweep, still showing right of the newest point, one span
        // on; then the point after its last one (the first of this page, one
        // span on beyond the right edge), so that its line goes on over the
        // right edge. A gap (a point without a value, after the newest)
        // parts it from this page's points; the X values stay in order.
        bool older = false;
        size_t lastOlder = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double xi = xOf(i);
            if (xi >= lo - span && xi < lo && xi + span > last) {
                if (!older) add(last, kNaN);
                add(xi + span, values[i]);
                older = true;
                lastOlder = i;
            }
        }
        if (older && lastOlder + 1 < values.size() && xOf(lastOlder + 1) >= lo)
            add(xOf(lastOlder + 1) + span, values[lastOlder + 1]);
    }

    f.yLo = chart.yMin;
    f.yHi = chart.yMax;
    if (chart.autoscaleY) AutoRange(f.ys, f.yLo, f.yHi);
    if (!(f.yLo < f.yHi)) f.yHi = f.yLo + 1.0;
    return f;
}

ChartFrame FrameOfXYGraph(const panel::XYGraphModel& graph) {
    ChartFrame f;
    f.xs.resize(1);
    f.ys.resize(1);
    const size_t n = std::min(graph.x.size(), graph.y.size());
    for (size_t i = 0; i < n; ++i) {
        double xv = graph.x[i], yv = graph.y[i];
        if (graph.logY && !(yv > 0.0)) continue;
        f.xs[0].push_back(xv);
        f.ys[0].push_back(yv);
    }
    f.xLo = graph.xMin;
    f.xHi = graph.xMax;
    if (graph.autoscaleX) {
        double a = 0, b = 0;
        Range(f.xs, a, b, false);
        if (a < b) {
            f.xLo = a;
            f.xHi = b;
        } else if (a == b) {
            f.xLo = a - 0.5;
            f.xHi = b + 0.5;
        }
    }
    if (!(f.xLo < f.xHi)) f.xHi = f.xLo + 1.0;

    f.yLo = graph.yMin;
    f.yHi = graph.yMax;
    if (graph.logY) {
        if (graph.autoscaleY) {
            double a = 0, b = 0;
            Range(f.ys, a, b, true);
            if (a <= b) {
                f.yLo = std::pow(10.0, std::floor(std::log10(a)));
                f.yHi = std::pow(10.0, std::ceil(std::log10(b)));
            }
        }
        if (!(f.yLo > 0.0)) f.yLo = 1e-3;
        if (!(f.yHi > f.yLo)) f.yHi = f.yLo * 10.0;
    } else {
        if (graph.autoscaleY) AutoRange(f.ys, f.yLo, f.yHi);
        if (!(f.yLo < f.yHi)) f.yHi = f.yLo + 1.0;
    }
    return f;
}

namespace {

// The fewest decimals that write `step` exactly (2.5 needs one, 0.0005 four),
// and at most three more than its first significant digit needs.
int DecimalsOfStep(double step) {
    const int first = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 12);
    for (int d = first; d < first + 3; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) return d;
    }
    return first + 3;
}

}  // namespace

std::string FormatAxisLabel(double value, const panel::AxisLook& look, double step) {
    switch (look.format) {
        case panel::LabelFormat::Fixed: {
            int decimals = std::max(0, look.decimals);
            if (step > 0.0 && std::isfinite(step)) decimals = std::max(decimals, DecimalsOfStep(step));
            return sys::FormatFixed(value, decimals);
        }
        case panel::LabelFormat::Scientific: return Scientific(value, look.decimals);
        case panel::LabelFormat::TimeOfDay: {
            if (!std::isfinite(value)) return sys::FormatShortest(value);
            double whole = std::floor(value);
            sys::TimeStamp t{static_cast<int64_t>(whole), 0};
            const int decimals = std::clamp(look.decimals, 0, 9);
            // Round the fraction to the shown digits first, so 59.9996 carries into the minute.
            double scale = std::pow(10.0, decimals);
            double frac = std::round((value - whole) * scale);
            if (frac >= scale) {
                t.seconds += 1;
                frac = 0;
            }
            sys::DateTime d = sys::ToLocalDateTime(t);
            std::string s = Digits(d.hour, 2) + ":" + Digits(d.minute, 2) + ":" + Digits(d.second, 2);
            if (decimals > 0) s += "." + Digits(static_cast<int>(frac), decimals);
            return s + "\n" + Digits(d.year, 4) + "-" + Digits(d.month, 2) + "-" + Digits(d.day, 2);
        }
    }
    return {};
}

double MarkerStep(const panel::AxisLook& look, double lo, double hi) {
    if (!(look.markerStep > 0.0) || !(hi > lo)) return 0.0;
    double count = (hi - lo) / look.markerStep;
    return count >= 2.0 && count <= 20.0 ? look.markerStep : 0.0;
}

}  // namespace hm::qt
