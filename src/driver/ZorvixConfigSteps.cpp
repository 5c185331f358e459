/*
 * Turns fields of the instrument configuration record into the calibration, range text, trigger
 * setup and data format that the configuration routine sends, and builds the record used when no
 * caller gives one. Each mapping depends only on its arguments, so it can be checked without an
 * instrument.
 */
#include "driver/ZorvixConfigSteps.h"

namespace hm::driver {

config::ZorvixConfig DefaultZorvixConfigInput() {
    config::ZorvixConfig r;
    r.Units = 0;
    r.Range = 0;
    // Every field is set here, so the record's own member defaults (for example an averaging count
    // of 10) do not carry over.
    r.AvgCount = 0;
    r.TrigSource = config::Stored(config::TrigSource::IMMediate);
    r.TrigPeriod = 0.1;
    r.TrigCount = 1;
    r.TrigTimeout = 1000;
    r.TrigContinuous = false;
    r.Compression = static_cast<uint16_t>(config::Compression::OneToOne);
    return r;
}

CalibrationFunction CalibrationForUnits(uint8_t units, size_t instrumentUnitCount) {
    // With 3 instrument units, index 3 is "ADC" and gives STATeOFF, while 0 to 2 give STATeON.
    return units >= instrumentUnitCount ? CalibrationFunction::STATeOFF : CalibrationFunction::STATeON;
}

std::string RangeTextFor(const std::vector<std::string>& ranges, uint16_t range) {
    return range < ranges.size() ? ranges[range] : std::string{};
}

TriggerSetup TriggerSetupFor(const config::ZorvixConfig& record) {
    // A source beyond "BUS" is sent as "IMMediate", without the timer part.
    return {config::TrigSourceOf(record.TrigSource).value_or(config::TrigSource::IMMediate), record.TrigCount,
            record.TrigPeriod, record.TrigContinuous};
}

FormatFunction FormatForCompression(uint16_t compression) {
    // A stored value that is no enumerator, such as 7, matches no case and ends at INTeger below.
    switch (static_cast<config::Compression>(compression)) {
        case config::Compression::OneToTwo: return FormatFunction::PACKed2;
        case config::Compression::OneToFour: return FormatFunction::PACKed1;
        case config::Compression::OneToOne: break;
    }
    return FormatFunction::INTeger;
}

}  // namespace hm::driver
