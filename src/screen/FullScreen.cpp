/*
 * Sets the panel up for the device screen: full-screen mode with the soft keyboard following the
 * "Keyboard" switch, and the start-up arrangement of the two charts, the keyboard switch and the
 * front tab page.
 */
#include "screen/FullScreen.h"

#include "screen/MainPanelControls.h"

namespace hm::screen {

void ApplyFullScreen(mainroutine::MainContext& ctx) {
    const bool keyboard = ctx.panel.get(ctl::Keyboard);
    ctx.runtime.services().pdaFullScreen(
        {.showKeyboard = keyboard, .showKeyboardButton = keyboard, .fullScreen = true});
}

void AdjustPanelLayout(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    {
        panel::Control& sample = p.edit(ctl::SamplePlot);
        if (sample.chart) sample.chart->setUpdateMode(panel::ChartUpdateMode::Sweep);
        sample.visible = true;
    }
    p.setVisible(ctl::Keyboard.label, true);
    // "Keyboard" is made visible, then switched off, so a later ApplyFullScreen keeps the soft
    // keyboard and its button down until the user turns the switch on.
    p.set(ctl::Keyboard, false);
    {
        panel::Control& time = p.edit(ctl::TimePlot);
        if (time.chart) {
            time.chart->setUpdateMode(panel::ChartUpdateMode::Sweep);
            time.chart->xMax = 6.0;
            time.chart->xMin = 0.0;
        }
        time.visible = false;
    }
    p.set(ctl::TabControl, uint16_t{ctl::kNumeric});
}

}  // namespace hm::screen
