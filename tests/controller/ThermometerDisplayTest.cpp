/*
 * Checks that UIThermometerDisplay takes the Range ring's index into "Range Num", stores that
 * value in ScaleMax and applies it as the maximum of both over-range bars, while returning no
 * states. In these cases the bars are hidden exactly when the index is 0, and out-of-range or
 * empty inputs give 0.0.
 */
#include <gtest/gtest.h>

#include "controller/StateCases.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"

using namespace hm;
namespace ctl = screen::ctl;

TEST(ThermometerDisplay, ScaleOfTheOverRangeBars) {
    struct Case {
        std::vector<std::string> items;
        std::vector<double> rangeNum;
        uint16_t index;
        double scaleMax;
        bool visible;
    } cases[] = {
        // "Auto" stands for the largest range; the bars are hidden.
        {{"Auto", "0.1 T", "0.5 T", "3 T", "20 T"}, {0, 1e5, 5e5, 3e6, 2e7}, 0, 2e7, false},
        {{"Auto", "0.1 T", "0.5 T", "3 T", "20 T"}, {0, 1e5, 5e5, 3e6, 2e7}, 2, 5e5, true},
        // An index beyond "Range Num", a short "Range Num" and a ring without items give 0.0.
        {{"Auto", "0.1 T", "0.5 T"}, {0, 1e5, 5e5}, 7, 0.0, true},
        {{"Auto", "0.1 T", "0.5 T"}, {0, 1e5}, 0, 0.0, false},
        {{}, {0, 1e5}, 0, 0.0, false},
    };
    // Each case gets a fresh fixture, and ScaleMax is preset to 123.0 so that an expected 0.0
    // proves the function wrote it.
    for (const Case& c : cases) {
        test::MainFixture f;
        f.panel().setItems(ctl::Range.label, c.items);
        f.panel().set(ctl::RangeNum, c.rangeNum);
        f.panel().set(ctl::Range, c.index);
        f.panel().set(ctl::ScaleMax, 123.0);
        EXPECT_TRUE(controller::UIThermometerDisplay(*f.ctx).empty());
        EXPECT_EQ(f.panel().get(ctl::ScaleMax), c.scaleMax) << c.index;
        // Both over-range bars, on the Num and Setup pages, must get the same maximum and
        // visibility.
        for (std::string_view bar : {ctl::OverRangeNum.label, ctl::OverRangeSetup.label}) {
            EXPECT_EQ(f.panel().control(bar).scale.maximum, c.scaleMax) << bar << " " << c.index;
            EXPECT_EQ(f.panel().control(bar).visible, c.visible) << bar << " " << c.index;
        }
    }
}
