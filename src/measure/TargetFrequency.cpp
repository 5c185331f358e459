#include "measure/TargetFrequency.h"

#include "screen/MainPanelControls.h"
#include "screen/UnitsChange.h"

namespace hm::measure {

namespace ctl = screen::ctl;

analysis::ToneSearch TargetSearchSettings(double targetFrequency) {
    // Exact zero: the tolerant comparison of doubles tells 0 from no other value.
    if (targetFrequency == 0.0) return {-1.0, 5.0};
    return {targetFrequency, 1.0};
}

ChannelWaveform SelectChannelArray(const mainroutine::MainContext& ctx, uint16_t displayType) {
    const panel::Panel& p = ctx.panel;
    ChannelWaveform w;
    w.t0 = p.get(ctl::Timestamp);
    w.dt = p.get(ctl::SamplePeriod);
    switch (static_cast<config::DisplayType>(displayType)) {
        case config::DisplayType::FFTX: w.Y = p.get(ctl::BxArray); break;
        case config::DisplayType::FFTY: w.Y = p.get(ctl::ByArray); break;
        case config::DisplayType::FFTZ: w.Y = p.get(ctl::BzArray); break;
        default: w.Y = p.get(ctl::BArray); break;
    }
    return w;
}

mainroutine::StateQueue TargetFrequencySearch(mainroutine::MainContext& ctx) {
    using mainroutine::UIState;
    panel::Panel& p = ctx.panel;
    const analysis::ToneSearch search = TargetSearchSettings(p.get(ctl::TargetFrequency));
    const double divisor = screen::UsableDivisor(p.get(ctl::Divisor));
    ChannelWaveform signal = SelectChannelArray(ctx, p.get(ctl::DisplayTypePlot));
    for (double& y : signal.Y) y /= divisor;

    // A search per event: the transform's plan is made here and let go again.
    analysis::SpectrumAnalyzer analyzer;
    const analysis::Tone tone = analyzer.SingleTone(signal.Y, signal.dt, search);
    if (tone.error.status) {
        // The held block cannot be searched (too few samples, no sample period):
        // nothing is wrong with the instrument, which stays as it is, and so do
        // the states waiting and the tone shown. The user reads why in the box,
        // again at every target entered.
        p.set(ctl::Message, TargetSearchMessage(tone.error));
        p.set(ctl::MessageT1, std::string());
        return {UIState::Message};
    }
    p.set(ctl::PeakFrequency, tone.frequency);
    p.set(ctl::PeakAmplitude, tone.amplitude);
    return {};
}

std::string TargetSearchMessage(const sys::ErrorRecord& error) {
    // The source names the analysis routine first; the box has room for the reason.
    const std::string& source = error.source;
    const size_t colon = source.rfind(": ");
    return std::string(kTargetSearchFailedText) + (colon == std::string::npos ? source : source.substr(colon + 2));
}

}  // namespace hm::measure
