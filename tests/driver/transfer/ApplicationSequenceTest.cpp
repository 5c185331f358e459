// The commands the application's other routines send, in the order a start-up,
// a configuration, a few measuring cycles and a stop send them: the instrument
// answers every one through the transfer routine without an error.
#include <gtest/gtest.h>

#include <string>

#include "TransferBench.h"
#include "driver/Reset.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"

namespace hm::test {
namespace {

// One exchange of the sequence. Steps that give only a command read up to 1024 bytes under a 10 s
// time-out.
struct Step {
    std::string command;
    uint32_t numBytes = 1024;
    uint32_t timeoutMs = 10000;
};

TEST(ApplicationSequence, EveryCommandOfAStartMeasureAndStopIsAnswered) {
    TransferBench bench(Backend::Simulator);
    const std::string resource = bench.resource();
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);

    // The last check expects one transcript message per step, so even the empty command and the
    // one starting with ';' must each reach the instrument as exactly one message.
    const Step steps[] = {
        {"*IDN?"},
        {":SENS:ALL?;:UNIT:ALL?"},
        {"*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES"},
        {":MMEM:DATA? \"cal.dat\""},
        {":INIT", 1024, 1000},
        {":FETC:ARR:X? 1,5;:FETC:TIM?", 49216, 1000},
        {":CAL:STAT ON", 1024, 30000},
        {":SENS:AUTO OFF;:SENS 0.1 T"},
        {":SENS:AUTO ON"},
        {":AVER:COUN 10", 1024, 30000},
        {":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 10;:TRIG:TIM 0.010000000 s;:INIT:CONT 1", 1024, 5000},
        {":FORM PACK,1"},
        {":INIT", 1024, 1000},
        {":FETC:ARR:X? 10,5;:FETC:ARR:Y? 10,5;:FETC:ARR:Z? 10,5;:FETC:TIM?", 49216, 5000},
        {":FETC:ARR:X? 10,5;:FETC:ARR:Y? 10,5;:FETC:ARR:Z? 10,5;:FETC:TEMP?;:FETC:TIM?", 49216, 5000},
        {":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?", 1024, 1000},
        {":FORM?"},
        {":SENS?;:SENS:AUTO?"},
        {":AVER:COUN?", 1024, 30000},
        {":CAL:STAT?", 1024, 30000},
        {":CAL:INIT", 1024, 30000},
        {":CAL:ZER", 1024, 30000},
        {":MMEM?"},
        {";:FETC:TEMP?", 49216, 1000},
        {""},
        {":ABOR;:TRIG:SOUR BUS;:TRIG:COUN 2", 1024, 5000},
        {":INIT", 1024, 5000},
        {":ABOR", 1024, 1000},
        {":READ:ARR:Y? 5,,3;:FETC:ARR:Z? 5,3;:FETC:TIM?;:SYST:SLEE", 49216, 1000},
        {"*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES"},
        {":SYST:SLEE", 1024, 5000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        // The earlier steps leave the trigger on BUS. Setting it to IMM directly on the simulated
        // instrument lets the :READ step take its samples, and it adds no message to the count.
        if (step.command.rfind(":READ", 0) == 0) bench.instrument().receive(":TRIG:SOUR IMM");
        auto r = driver::WriteAndRead(bench.io, step.numBytes, step.timeoutMs, {}, step.command, resource);
        // Comparing with a default ErrorRecord checks status, code and source together.
        EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
        EXPECT_EQ(r.errorDescription, "");
        if (step.command.rfind(":FETC:ARR:X? 10,5", 0) == 0) {
            // Only the IEEE 488.2 block header (a five-digit length) and the first data character
            // are compared.
            EXPECT_EQ(r.response.substr(0, 8), "#5000141");  // packed, width 1: 4 + 9 differences
        }
        if (step.command == ":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?") {
            // The read-back shows the configuration step's values as the instrument stores them,
            // with 0.010000000 s coming back as 0.01.
            EXPECT_EQ(r.response, "TIM;10;0.01;1");
        }
    }
    EXPECT_TRUE(bench.instrument().asleep());
    // One message per step, as counted from the simulator's transcript.
    EXPECT_EQ(bench.sim.messages().size(), std::size(steps));
}

}  // namespace
}  // namespace hm::test
