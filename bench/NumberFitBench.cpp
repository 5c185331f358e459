// What a new value costs a numeric display of the main window ("B (Num)",
// 135 x 35 at scale 1, font 34, three decimals): a text that fits as it is, one
// that needs a smaller font, and one that needs fewer decimals too, against a
// plain label's setText. Every iteration writes another value, as a block does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <array>

#include "platform/qt/Look.h"
#include "platform/qt/NumberLabel.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_number_fit";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

const hm::qt::NumberStyle kThreeDecimals{hm::panel::NumberFormat::Plain, 3, false};

// Ten values around `centre`, each a different text.
std::array<double, 10> Around(double centre) {
    std::array<double, 10> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = centre + 0.011 * static_cast<double>(i);
    return values;
}

void BM_NumberLabel(benchmark::State& state, double centre) {
    App();
    hm::qt::NumberLabel label(nullptr);
    const QFont font = hm::qt::ToQFont(hm::panel::Font{34, false, {}}, 1);
    label.setFont(font);
    label.setIndent(2);
    label.setGeometry(0, 0, 135, 35);
    label.setLook(font, kThreeDecimals, Qt::AlignRight | Qt::AlignVCenter);
    const auto values = Around(centre);
    size_t i = 0;
    for (auto _ : state) {
        label.setNumber(values[i]);
        i = (i + 1) % values.size();
    }
    state.SetLabel(label.text().toStdString());
}

// A microtesla field in tesla: "0.003".
BENCHMARK_CAPTURE(BM_NumberLabel, fits, 0.003);
// The same field in nanotesla: "3049243.512" in a smaller font.
BENCHMARK_CAPTURE(BM_NumberLabel, smaller_font, 3049243.512);
// Past the probe's range, in nanotesla: fewer decimals as well.
BENCHMARK_CAPTURE(BM_NumberLabel, fewer_decimals, -3049243512.512);

// For comparison: the text alone written into a plain label.
void BM_PlainLabelText(benchmark::State& state) {
    App();
    QLabel label;
    label.setFont(hm::qt::ToQFont(hm::panel::Font{34, false, {}}, 1));
    label.setGeometry(0, 0, 135, 35);
    const std::array<QString, 2> texts = {QStringLiteral("3049243.512"), QStringLiteral("3049243.523")};
    size_t i = 0;
    for (auto _ : state) {
        label.setText(texts[i]);
        i ^= 1;
    }
}
BENCHMARK(BM_PlainLabelText);

}  // namespace

// fontconfig keeps a cache for the life of the process that Qt never frees;
// it is no leak of ours. LeakSanitizer asks the program for its suppressions.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
