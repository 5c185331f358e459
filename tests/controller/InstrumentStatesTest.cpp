// The instrument states one by one on the simulated probe: initialisation and its
// failures, the error, no-instrument and close states, and the list update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "driver/VisaServices.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/visa/Visa.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

// Written out here rather than taken from the code, so that a control missing
// from (or added to) the code's lists shows.
const std::vector<std::string> kNineteenInstrumentControls = {
    "Record",
    "Units Num",
    "Units Plot",
    "Units File",
    "Units Setup",
    "Hold Num",
    "Hold Plot",
    "Hold File",
    "Hold Setup",
    "Ending block",
    "Starting block",
    "Ending block slide",
    "Starting block slide",
    "Playback Delay",
    "Review",
    "Setup Alarm",
    "Setup Measure",
    "Range",
    "Offset",
};
const std::vector<std::string> kThirteenClosedControls = {
    "Record",         "Ending block",  "Starting block", "Ending block slide", "Starting block slide",
    "Playback Delay", "Review",        "Units Setup",    "Hold Setup",         "Setup Alarm",
    "Range",          "Setup Measure", "Offset",
};
const std::vector<std::string> kEnabledAfterInit = {
    "Units Num", "Units Plot", "Units File",  "Units Setup", "Hold Num",      "Hold Plot",
    "Hold File", "Hold Setup", "Setup Alarm", "Range",       "Setup Measure", "Offset",
};

sim::InstrumentConfig Probe(const std::string& serial) {
    sim::InstrumentConfig c;
    c.serial = serial;
    return c;
}

// The main routine's data on a simulated bus, with the first probe's session open
// in "VISA resource" as "UI: Open" leaves it.
struct InstrumentFixture {
    test::MainFixture main;
    sim::SimulatedVisa bus;
    explicit InstrumentFixture(std::vector<sim::InstrumentConfig> probes = {Probe("0A5C0123")})
        : bus(main.clock, std::move(probes)) {
        main.useVisa(bus);
        if (bus.instrumentCount() == 0) return;
        const driver::VisaOpenResult opened = driver::VisaOpen(ctx().io, {}, bus.instrument().resourceName());
        EXPECT_FALSE(opened.errorOut.status);
        panel().set(ctl::VisaResource, opened.visaResource);
    }
    panel::Panel& panel() { return main.panel(); }
    mainroutine::MainContext& ctx() { return *main.ctx; }
    void setAll(const std::vector<std::string>& labels, uint8_t state) {
        for (const std::string& l : labels) panel().setDisabled(l, state);
    }
    void expectAll(const std::vector<std::string>& labels, uint8_t state, const char* when) {
        for (const std::string& l : labels) EXPECT_EQ(panel().control(l).disabled, state) << l << " " << when;
    }
    void storeUnits(uint8_t units, uint16_t range = 0) {
        config::ZorvixConfig z = config::DefaultSettings().zorvixConfig;
        z.Units = units;
        z.Range = range;
        panel().set(ctl::ZorvixConfig, z);
        UIInitVariables(ctx());
    }
};

const sys::ErrorRecord kOlderError{true, -1073807339, "VisaRead"};

}  // namespace

// Codes 0 and the warnings 204 to 207 count as success; any other code fails and
// changes nothing but the request. "Hold" follows the stored continuous trigger.
TEST(InitState, SucceedsOnCodesZeroAnd204To207AndSetsHoldFromTheTrigger) {
    struct Case {
        int32_t code;  // what the instrument answers to the averaging command; 0: nothing refused
        bool continuous;
        bool success;
    } cases[] = {
        {0, true, true},    {204, true, true},   {205, false, true},  {206, true, true}, {207, true, true},
        {203, true, false}, {208, false, false}, {-222, true, false}, {1, true, false},
    };
    for (const Case& c : cases) {
        InstrumentFixture f;
        panel::Panel& p = f.panel();
        ASSERT_EQ(UIInitStart(f.ctx()), StateQueue{S::Init});
        if (c.code != 0) f.bus.instrument().refuseCommand(":AVERage:COUNt", c.code, "refused");
        config::ZorvixConfig z = p.get(ctl::ZorvixConfig);
        z.TrigContinuous = c.continuous;
        p.set(ctl::ZorvixConfig, z);
        p.set(ctl::Failed, true);
        p.set(ctl::ErrorOut, kOlderError);
        f.setAll(kNineteenInstrumentControls, panel::kDisabledGreyed);

        const StateQueue request = UIInit(f.ctx());

        EXPECT_EQ(p.get(ctl::Hold), !c.continuous) << c.code;
        if (c.success) {
            EXPECT_EQ(request, (StateQueue{S::ThermometerDisplay, S::ClearPlot, S::CloseMessage})) << c.code;
            EXPECT_FALSE(p.get(ctl::Failed)) << c.code;
            EXPECT_EQ(p.get(ctl::ErrorOut), sys::ErrorRecord{}) << c.code;  // no recording file: no error
            f.expectAll(kEnabledAfterInit, panel::kEnabled, "after success");
        } else {
            EXPECT_EQ(request, StateQueue{S::FailedToInitialize}) << c.code;
            EXPECT_TRUE(p.get(ctl::Failed)) << c.code;
            EXPECT_EQ(p.get(ctl::ErrorOut), kOlderError) << c.code;
            f.expectAll(kNineteenInstrumentControls, panel::kDisabledGreyed, "after failure");
        }
    }
}

// A damaged settings file can name a range the instrument lacks: it takes the
// default ("Auto") once the instrument's list is known, instead of failing for ever.
TEST(InitState, StoredRangeBeyondTheInstrumentsListTakesTheDefault) {
    struct Case {
        uint16_t stored, applied;
    } cases[] = {{9, 0}, {5, 0}, {4, 4}, {1, 1}};  // the probe lists "Auto" and four ranges
    for (const Case& c : cases) {
        InstrumentFixture f;
        panel::Panel& p = f.panel();
        f.storeUnits(0, c.stored);
        ASSERT_EQ(UIInitStart(f.ctx()), StateQueue{S::Init});
        EXPECT_EQ(UIInit(f.ctx()), (StateQueue{S::ThermometerDisplay, S::ClearPlot, S::CloseMessage})) << c.stored;
        EXPECT_EQ(p.get(ctl::ZorvixConfig).Range, c.applied) << c.stored;
        EXPECT_EQ(p.get(ctl::Range), c.applied) << c.stored;
        EXPECT_EQ(f.bus.instrument().autoRange(), c.applied == 0) << c.stored;
    }
}

// At the first identification a stored unit or range past the probe's lists
// (a damaged settings file) takes the default and the platform's box names it,
// as the settings notice does; later identifications keep the selection by
// name and say nothing.
TEST(InitStartState, StoredUnitOrRangePastTheProbesListsIsNamedOnce) {
    const std::string heading =
        "Settings in /s/ZorvixSettings_00000000.set:\nthese values cannot be used;\n"
        "the defaults are used:";
    struct Case {
        uint8_t units;
        uint16_t range;
        uint8_t expectedUnits;
        uint16_t expectedRange;
        std::string lines;  // "" when nothing is replaced
    } cases[] = {
        {8, 4, 8, 4, ""},  // "ADC" and "3 T": the last items
        {9, 4, 0, 4, "\nUnits 9 (0 to 8): T"},
        {2, 5, 2, 0, "\nRange 5 (0 to 4): Auto"},
        {255, 9, 0, 0, "\nUnits 255 (0 to 8): T\nRange 9 (0 to 4): Auto"},
    };
    for (const Case& c : cases) {
        InstrumentFixture f;
        panel::Panel& p = f.panel();
        p.set(ctl::SettingsFilePath, std::string("/s/ZorvixSettings_00000000.set"));
        f.storeUnits(c.units, c.range);
        ASSERT_EQ(UIInitStart(f.ctx()), StateQueue{S::Init});
        EXPECT_EQ(p.get(ctl::ZorvixConfig).Units, c.expectedUnits) << +c.units;
        EXPECT_EQ(p.get(ctl::ZorvixConfig).Range, c.expectedRange) << c.range;
        EXPECT_EQ(p.get(ctl::UnitsNum), c.expectedUnits) << +c.units;
        const std::vector<std::string> notice =
            c.lines.empty() ? std::vector<std::string>{} : std::vector<std::string>{heading + c.lines};
        EXPECT_EQ(f.main.services.messages, notice) << +c.units << " " << c.range;
        EXPECT_EQ(UIInit(f.ctx()), (StateQueue{S::ThermometerDisplay, S::ClearPlot, S::CloseMessage}));
        EXPECT_EQ(p.get(ctl::Range), c.expectedRange);

        // Another probe with fewer ranges later: the index is mended without a word.
        config::ZorvixConfig z = p.get(ctl::ZorvixConfig);
        z.Range = 7;
        p.set(ctl::ZorvixConfig, z);
        ASSERT_EQ(UIInitStart(f.ctx()), StateQueue{S::Init});
        EXPECT_EQ(p.get(ctl::ZorvixConfig).Range, 7);
        EXPECT_EQ(f.main.services.messages, notice);
    }
}

// The stored unit is an index into the instrument's own list. A first
// identification that fails writes the fallback lists into the rings; the stored
// index must still be taken as it is when the probe answers on the next attempt.
TEST(InitStartState, StoredUnitSurvivesAFailedFirstIdentification) {
    InstrumentFixture f;
    panel::Panel& p = f.panel();
    f.storeUnits(2);  // "UT" in the probe's list T, MT, UT, NT, ...
    f.bus.instrument().dropAnswers(1);
    ASSERT_EQ(UIInitStart(f.ctx()), (StateQueue{S::FlushSM, S::ZorvixError}));
    ASSERT_EQ(p.control("Units Num").items.size(), 6u);  // the five fallback units and "ADC"

    ASSERT_EQ(UIInitStart(f.ctx()), StateQueue{S::Init});
    for (const char* ring : {"Units Num", "Units Plot", "Units File", "Units Setup"}) {
        EXPECT_EQ(p.itemText(ring), "UT") << ring;
        EXPECT_EQ(std::get<uint8_t>(p.value(ring)), 2) << ring;
    }
    EXPECT_EQ(p.get(ctl::Divisor), 1.0);
    EXPECT_EQ(p.get(ctl::ZorvixConfig).Units, 2);

    // From now on the selection is kept by its name.
    p.set(ctl::UnitsNum, uint8_t{4});  // "GAUSs"
    ASSERT_EQ(UIInitStart(f.ctx()), StateQueue{S::Init});
    EXPECT_EQ(p.itemText("Units Num"), "GAUSs");
}

TEST(FailedToInitializeState, TellsGreysAndRetriesFromInitStart) {
    InstrumentFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::Failed, false);
    p.set(ctl::Timeout, 10);
    p.set(ctl::Range, uint16_t{3});
    f.setAll(kNineteenInstrumentControls, panel::kEnabled);
    EXPECT_EQ(UIFailedToInitialize(f.ctx()), (StateQueue{S::Message, S::Idle, S::InitStart}));
    EXPECT_EQ(p.get(ctl::Message), "\nZorvix\nfailed\nto initialize ");
    EXPECT_TRUE(p.get(ctl::Failed));
    EXPECT_EQ(p.get(ctl::Timeout), 1000);
    EXPECT_EQ(p.get(ctl::Range), 0);
    f.expectAll(kNineteenInstrumentControls, panel::kDisabledGreyed, "failed to initialize");
    EXPECT_TRUE(f.bus.messages().empty());  // the session is kept; nothing is sent
}

TEST(ZorvixErrorState, ShowsTheCodeAndSourceAndRetries) {
    struct Case {
        sys::ErrorRecord error;
        std::string text;
    } cases[] = {
        {{true, -1073807339, "VisaRead"}, "Zorvix I/O error:\nCode -1073807339\n\nVisaRead"},
        {{true, 5203, "Write and Read: answer too long"},
         "Zorvix I/O error:\nCode 5203\n\nWrite and Read: answer too long"},
        {{}, "Zorvix I/O error:\nCode 0\n\n"},
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        panel::Panel& p = f.panel();
        p.set(ctl::ErrorOut, c.error);
        p.set(ctl::Failed, false);
        EXPECT_EQ(UIZorvixError(*f.ctx), (StateQueue{S::Message, S::Close, S::Idle, S::Open}));
        EXPECT_EQ(p.get(ctl::Message), c.text);
        EXPECT_TRUE(p.get(ctl::Failed));
        EXPECT_EQ(p.get(ctl::Timeout), 1000);
    }
}

TEST(NoInstrumentState, TellsClearsAndGreysTheNineteenControls) {
    InstrumentFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::SerialNoOlderFw, std::string("0A5C0123"));
    p.set(ctl::CalDate, std::string("2025-11-03"));
    p.set(ctl::Info, std::string("info"));
    p.set(ctl::OlderFw, true);
    p.set(ctl::Range, uint16_t{2});
    f.setAll(kNineteenInstrumentControls, panel::kEnabled);
    EXPECT_EQ(UINoInstrument(f.ctx()), (StateQueue{S::Message, S::Idle, S::Open}));
    EXPECT_EQ(p.get(ctl::Message), "\nNo instrument\nconnected ");
    EXPECT_EQ(p.get(ctl::SerialNoOlderFw), "");
    EXPECT_EQ(p.get(ctl::CalDate), "");
    EXPECT_EQ(p.get(ctl::Info), "");
    EXPECT_FALSE(p.get(ctl::OlderFw));
    EXPECT_TRUE(p.get(ctl::Failed));
    EXPECT_EQ(p.get(ctl::Timeout), 1000);
    EXPECT_EQ(p.get(ctl::Range), 0);
    f.expectAll(kNineteenInstrumentControls, panel::kDisabledGreyed, "no instrument");
}

// The search's error decides whether the box also says that no VISA library
// could be loaded: only the library-missing status does.
TEST(NoInstrumentState, AddsTheMissingLibraryLineOnlyForThatError) {
    const struct {
        sys::ErrorRecord searched;
        const char* text;
    } cases[] = {
        {{}, "\nNo instrument\nconnected "},
        {{true, visa::kErrorLibraryNotFound, "VisaFindResource"},
         "\nNo instrument\nconnected \nno VISA library: see README"},
        {{true, visa::kErrorTimeout, "VisaFindResource"}, "\nNo instrument\nconnected "},
        {{false, visa::kErrorLibraryNotFound, "a warning only"}, "\nNo instrument\nconnected "},
    };
    for (const auto& c : cases) {
        InstrumentFixture f;
        f.panel().set(ctl::ErrorOut, c.searched);
        UINoInstrument(f.ctx());
        EXPECT_EQ(f.panel().get(ctl::Message), c.text) << c.searched.source;
    }
}

// "UI: Close" greys 13 controls; the units rings and Hold buttons of the other
// three pages stay as they are.
TEST(CloseState, PutsTheProbeToSleepAndGreysThirteenControls) {
    InstrumentFixture f;
    panel::Panel& p = f.panel();
    f.setAll(kNineteenInstrumentControls, panel::kEnabled);
    EXPECT_TRUE(UIClose(f.ctx()).empty());
    EXPECT_EQ(p.get(ctl::Timeout), 1000);
    EXPECT_EQ(p.get(ctl::ErrorOut), sys::ErrorRecord{});
    EXPECT_TRUE(f.bus.instrument().asleep());
    EXPECT_EQ(f.bus.openSessionCount(), 0u);
    f.expectAll(kThirteenClosedControls, panel::kDisabledGreyed, "closed");
    f.expectAll({"Units Num", "Units Plot", "Units File", "Hold Num", "Hold Plot", "Hold File"}, panel::kEnabled,
                "closed");
}

TEST(UpdateInstrListState, RingValueBeyondTheItemsShowsTheFirstProbe) {
    InstrumentFixture f({Probe("0A5C0200"), Probe("0A5C0100")});
    panel::Panel& p = f.panel();
    p.setItems(ctl::SerialNo.label, {"0A5C0200"});
    p.set(ctl::SerialNo, uint16_t{5});
    EXPECT_TRUE(UIUpdateInstrList(f.ctx()).empty());
    EXPECT_EQ(p.control("Serial no.").items, (std::vector<std::string>{"0A5C0100", "0A5C0200"}));
    EXPECT_EQ(p.get(ctl::SerialNo), 0);
    EXPECT_EQ(p.get(ctl::ErrorOut), sys::ErrorRecord{});
}

TEST(UpdateInstrListState, TheLastProbePulledOutAsksForNoInstrument) {
    InstrumentFixture f;
    panel::Panel& p = f.panel();
    p.setItems(ctl::SerialNo.label, {"0A5C0123"});
    p.set(ctl::SerialNo, uint16_t{0});
    const std::string sessionBefore = p.get(ctl::VisaResource);
    f.bus.unplug("0A5C0123");
    EXPECT_EQ(UIUpdateInstrList(f.ctx()), StateQueue{S::NoInstrument});
    EXPECT_TRUE(p.control("Serial no.").items.empty());
    EXPECT_EQ(p.get(ctl::VisaResource), sessionBefore);  // nothing reopened or closed here
}
