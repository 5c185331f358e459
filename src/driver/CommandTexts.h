#pragma once
// The command texts of the setting and trigger routines and the reading of
// their answers: pure functions, so that every text can be checked without an
// instrument. The routines (AVERage, CALibration, FORMat, SENSe, TRIGger) send
// these through WriteAndRead, which appends the status-byte query.
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/ZorvixConfigRecord.h"

namespace hm::driver {

// AVERage "Function".
enum class AverageFunction : uint16_t { CountQuery = 0, Count = 1 };
// CALibration "Function"; any value beyond STATeOFF acts as INITiate.
enum class CalibrationFunction : uint16_t { INITiate = 0, ZERO = 1, STATeQuery = 2, STATeON = 3, STATeOFF = 4 };
// FORMat "Function"; any value beyond PACKed2 acts as Query. PACKed1 packs
// one-byte differences (":FORM PACK,1"), PACKed2 two-byte ones (":FORM PACK").
enum class FormatFunction : uint16_t { Query = 0, ASCii = 1, INTeger = 2, PACKed1 = 3, PACKed2 = 4 };
// SENSe "Function"; any value other than SENSe queries.
enum class SenseFunction : uint16_t { SENSe = 0, SENSeQuery = 1 };
// TRIGger "Function"; any value beyond ABORt acts as the setup query.
enum class TriggerFunction : uint16_t { Setup = 0, SetupQuery = 1, INITiate = 2, ABORt = 3 };
// TRIGger "Source": the configuration record's own enumeration.
using TriggerSource = config::TrigSource;

inline constexpr char kAutoRange[] = "Auto";
inline constexpr char kTriggerSetupQuery[] = ":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?";

// The inputs that only the trigger "Setup" reads, with their defaults. No limits are applied.
struct TriggerSetup {
    TriggerSource source = TriggerSource::IMMediate;
    uint16_t count = 1;       // samples that one start takes
    double periodS = 0.1;     // timer period, sent with the timer source only
    bool continuous = false;  // continuous initiation, sent with the timer source only
};

// ":AVER:COUN?", or ":AVER:COUN <count>" to set.
std::string AverageCommand(AverageFunction function, uint16_t count);
// ":CAL:INIT", ":CAL:ZER", ":CAL:STAT?", ":CAL:STAT ON", ":CAL:STAT OFF".
std::string CalibrationCommand(CalibrationFunction function);
// ":FORM?", ":FORM ASC", ":FORM INT", ":FORM PACK,1", ":FORM PACK".
std::string FormatCommand(FormatFunction function);
// Set: ":SENS:AUTO ON" when `range` is exactly "Auto", else ":SENS:AUTO OFF;:SENS <range>"
// (the text as given, even empty). Query: ":SENS?;:SENS:AUTO?".
std::string SenseCommand(SenseFunction function, std::string_view range);
// ":ABOR;:TRIG:SOUR <IMM|TIM|BUS>;:TRIG:COUN <n>", and for the timer source
// ";:TRIG:TIM <period, nine decimals, always a point> s;:INIT:CONT <0|1>".
std::string TriggerSetupCommand(const TriggerSetup& setup);
// The setup, ":TRIG:SOUR?;...", ":INIT" or ":ABOR".
std::string TriggerCommand(TriggerFunction function, const TriggerSetup& setup = {});

// The averaging answer read as a decimal integer (leading blanks, an optional
// sign); 0 when it does not begin with a number; saturated to 0..65535.
uint16_t AverageCountFromAnswer(std::string_view answer);

struct SenseAnswer {
    bool autoRange = false;
    std::string rangeOut;
};
// The range query's answer: the range before the first ";" (all of it without
// one); auto-ranging only when the rest is exactly ";ON".
SenseAnswer SenseAnswerFromText(std::string_view answer);

}  // namespace hm::driver
