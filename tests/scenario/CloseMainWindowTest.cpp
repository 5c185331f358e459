// The main window closed through the platform on a measuring probe, at the
// moments a desktop user closes it: the application ends the way "X" ends it
// (the settings written beside the executable with every change since the
// start, the probe reset, put to sleep and its session closed), and what was
// under way when the window closed ends first without anything new being sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "measure/ZeroOffset.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Files.h"
#include "platform/visa/ForwardingVisa.h"
#include "records/SettingsFile.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr const char* kReset = "*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES;*STB?";
constexpr const char* kSleep = ":SYST:SLEE;*STB?";

// A bus on which a test acts right after a message has been written to the
// probe, before its answer is read.
class ActOnWriteVisa final : public visa::ForwardingVisa {
  public:
    explicit ActOnWriteVisa(sim::SimulatedVisa& bus) : ForwardingVisa(bus) {}
    std::function<void(const std::string&)> onWrite;

    visa::ViStatus write(visa::ViSession s, const std::string& b, uint32_t& n) override {
        const visa::ViStatus status = ForwardingVisa::write(s, b, n);
        if (onWrite) onWrite(b);
        return status;
    }
};

struct Stand {
    test::ScenarioRun r;
    sim::SimulatedVisa bus{r.clock};
    ActOnWriteVisa visa{bus};
    bool initialised = false;       // the first idle wait after the probe's start has come
    std::function<void(S)> onPass;  // runs before each later pass
    std::optional<uint32_t> closedAt;

    void closeMainWindow() {
        if (!closedAt) closedAt = r.clock.tickMs();
        r.runtime.windowClosedByUser(*r.panel);
    }
    std::filesystem::path settingsFile() const { return r.exeFolder / "ZorvixSettings_00000000.set"; }
    config::SettingsRecord saved() const {
        const config::SettingsRecord defaults = config::DefaultSettings();
        const std::string path = settingsFile().string();
        return records::ReadSettingsFile(sys::FileInformation(path), path, defaults, defaults).record;
    }
    size_t sent(const std::string& message) const {
        const std::vector<std::string> m = bus.messages();
        return static_cast<size_t>(std::count(m.begin(), m.end(), message));
    }
};

}  // namespace

TEST(CloseMainWindow, EndsLikeStopWhateverIsUnderWay) {
    struct Case {
        const char* name;
        // Acts once the probe measures (the run stands at an idle wait); sets
        // up the close.
        std::function<void(Stand&)> whenMeasuring;
        std::function<void(Stand&)> check;
    };
    const std::vector<Case> cases = {
        {"at the idle wait, after a change of the display",
         [](Stand& s) {
             // The window closes at the first idle wait after the change was taken.
             s.r.panel->userInput(ctl::DisplayTypeNum.label, panel::Value{uint16_t{2}});
             s.onPass = [&s](S state) {
                 if (state == S::Idle && s.r.panel->get(ctl::UIFConfig).DisplayType == 2) s.closeMainWindow();
             };
         },
         [](Stand& s) { EXPECT_EQ(s.saved().uifConfig.DisplayType, 2) << "the change since the start is kept"; }},
        {"during the zero-offset pause",
         [](Stand& s) {
             s.r.panel->userInput(ctl::Offset.label, panel::Value{true});
             s.r.runtime.setPumpHook([&s] {
                 if (s.r.panel->control(ctl::Message.label).visible &&
                     s.r.panel->get(ctl::Message) == measure::kZeroOffsetText)
                     s.closeMainWindow();
             });
         },
         [](Stand& s) {
             EXPECT_EQ(s.sent(":CAL:INIT;*STB?"), 0u) << "no calibration after the close";
             EXPECT_FALSE(s.r.finalPanel->control(ctl::Message.label).visible);
         }},
        {"while the setup dialog is open with an edit",
         [](Stand& s) {
             s.r.panel->userInput(ctl::SetupMeasure.label, panel::Value{true});
             s.r.runtime.setPumpHook([&s, pumps = 0]() mutable {
                 const auto& open = s.r.runtime.openWindows();
                 if (open.size() < 2) return;
                 if (++pumps == 1) open.back()->userInput("Size", panel::Value{uint16_t{7}});
                 if (pumps == 5) s.closeMainWindow();
             });
         },
         [](Stand& s) {
             EXPECT_EQ(s.saved().zorvixConfig.TrigCount, 25) << "the dialog's edit is not taken";
             EXPECT_EQ(s.r.runtime.openWindows().size(), 0u);
         }},
        {"while a block's fetch is in flight",
         [](Stand& s) {
             s.visa.onWrite = [&s](const std::string& b) {
                 if (b.find(":FETC:ARR") == std::string::npos) return;
                 s.visa.onWrite = nullptr;
                 s.bus.clearTranscript();
                 s.closeMainWindow();
             };
         },
         [](Stand& s) {
             // The answer is not waited for: the query is given up with a device
             // clear, so that nothing of it is left in the probe for the stop.
             EXPECT_TRUE(s.r.finalPanel->get(ctl::BArray).empty()) << "no block was read";
             ASSERT_FALSE(s.bus.transcript().empty());
             EXPECT_EQ(s.bus.transcript().front().kind, sim::TranscriptEntry::Kind::Clear);
             for (const std::string& m : s.bus.messages()) {
                 EXPECT_EQ(m.find(":FETC"), std::string::npos) << "no block after the close: " << m;
                 EXPECT_EQ(m.find(":INIT"), std::string::npos) << "no block after the close: " << m;
             }
         }},
        {"twice, the second time during the reset",
         [](Stand& s) {
             s.visa.onWrite = [&s](const std::string& b) {
                 if (b.find("*RST") != std::string::npos) s.closeMainWindow();
             };
             s.bus.clearTranscript();
             s.closeMainWindow();
         },
         [](Stand& s) { EXPECT_EQ(s.sent(kReset), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stand s;
        s.r.closeWhen = [&s, &c](S state, const StateQueue&) {
            if (s.onPass) s.onPass(state);
            if (!s.initialised && state == S::Idle && s.r.count(S::CloseMessage) > 0) {
                s.initialised = true;
                c.whenMeasuring(s);
            }
            return false;
        };
        ASSERT_FALSE(s.r.run(s.visa).status);
        ASSERT_TRUE(s.initialised);
        ASSERT_TRUE(s.closedAt.has_value());
        EXPECT_FALSE(s.r.runtime.stoppedAtOnce()) << "the run ended by itself";
        EXPECT_EQ(s.r.passes.back(), S::ResetUIF);
        const std::vector<std::string> messages = s.bus.messages();
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[messages.size() - 2], kReset);
        EXPECT_EQ(messages.back(), kSleep);
        EXPECT_TRUE(s.bus.instrument().asleep());
        EXPECT_EQ(s.bus.openSessionCount(), 0u);
        EXPECT_TRUE(std::filesystem::exists(s.settingsFile()));
        EXPECT_LT(s.r.clock.tickMs() - *s.closedAt, 3000u) << "no long wait on the way out";
        c.check(s);
    }
}
