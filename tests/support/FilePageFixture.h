#pragma once
// The main routine with the "File" page ready to record and replay: an
// instrument's units (millitesla selected) and serial number as "UI: Init Start"
// leaves them, a recording file in a temporary folder, and a measured block
// written into the block controls the way "UI: Measure" does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TimeStamp.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsAndRanges.h"
#include "support/MainFixture.h"
#include "support/TestFolders.h"

namespace hm::test {

struct FilePageFixture : MainFixture {
    inline static const std::vector<std::string> kUnits = {"T", "MT", "UT", "GAUSs"};
    inline static const std::vector<double> kDivisors = {1e6, 1e3, 1.0, 100.0};
    static constexpr const char* kSerial = "ZX-0042";
    static constexpr uint8_t kMillitesla = 1;

    TempFolder folder;
    std::filesystem::path file = folder / "Zorvix_Record.txt";

    FilePageFixture() {
        panel::Panel& p = panel();
        screen::SetUnitsRings(p, kUnits, kDivisors, kMillitesla);
        p.setItems(screen::ctl::SerialNo.label, {kSerial});
        p.set(screen::ctl::SerialNo, uint16_t{0});
    }

    // The recording file as a successful "Set Record file" of a new file leaves it.
    void useNewFile() {
        ASSERT_FALSE(sys::CreateEmptyFile(file, "test").status);
        useFile(file);
    }
    void useFile(const std::filesystem::path& path) {
        panel().set(screen::ctl::RecordFile, path.string());
        screen::SetDisabled(*ctx, screen::kRecordControls, screen::kEnabled);
    }

    // Block `number` of `samples` samples in microtesla, `period` seconds apart,
    // as "UI: Measure" leaves it in the block controls.
    struct Block {
        std::vector<double> b, bx, by, bz;
        sys::TimeStamp start;
        double period = 0.0;
    };
    static Block MakeBlock(uint32_t number, size_t samples, double period = 0.04) {
        Block k;
        k.start = sys::AddSeconds(sys::FromUnix(1715932987, 125000000), number * 10.0);
        k.period = period;
        for (size_t i = 0; i < samples; ++i) {
            const double x = 1234.5678 + 0.123456789 * static_cast<double>(i) + number;
            const double y = -350.25 - 1e-4 * static_cast<double>(i), z = 2800.0 + 7.77e3 * number;
            k.bx.push_back(x);
            k.by.push_back(y);
            k.bz.push_back(z);
            k.b.push_back(std::sqrt(x * x + y * y + z * z));
        }
        return k;
    }
    void putBlock(const Block& k, uint16_t temperature = 25) {
        panel::Panel& p = panel();
        namespace ctl = screen::ctl;
        p.set(ctl::BArray, k.b);
        p.set(ctl::BxArray, k.bx);
        p.set(ctl::ByArray, k.by);
        p.set(ctl::BzArray, k.bz);
        p.set(ctl::Timestamp, k.start);
        p.set(ctl::SamplePeriod, k.period);
        p.set(ctl::Temperature, temperature);
    }

    // Runs the idle state's handlers of every pending value change.
    controller::StateQueue runPendingHandlers() {
        controller::StateQueue all;
        while (panel().pendingEvents() > 0) {
            const controller::StateQueue q = controller::SMIdle(*ctx, 0);
            all.insert(all.end(), q.begin(), q.end());
        }
        return all;
    }
};

}  // namespace hm::test
