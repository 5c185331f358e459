/*
 * Configures the instrument from a ZorvixConfig record. It first takes a time origin: the host
 * clock is read, the instrument is reset and identified, started, and its time counter is fetched.
 * Then calibration, sense range, averaging, trigger setup, format and, when continuous triggering
 * is set, a start are sent in turn. Each step passes on the previous step's error, and a stop
 * request checked between steps ends the sending early. The origin is the host time minus the
 * instrument's counter.
 */
#include "driver/ZorvixConfig.h"

#include "driver/AVERage.h"
#include "driver/CALibration.h"
#include "driver/FORMat.h"
#include "driver/Initialize.h"
#include "driver/MEASure_FETCh_READ.h"
#include "driver/SENSe.h"
#include "driver/TRIGger.h"
#include "driver/ZorvixConfigSteps.h"
#include "platform/panel/Runtime.h"

namespace hm::driver {

namespace {

struct TimeOrigin {
    sys::TimeStamp t0;
    std::vector<std::string> units, ranges;
};

// Reset and identify, start the instrument and read its time counter. The
// errors of this step go no further.
TimeOrigin TakeTimeOrigin(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    // If `now` is T and the counter reads 30.5 s, the origin becomes T minus 30.5 s.
    const sys::TimeStamp now = io.runtime.clock().now();  // before anything is sent
    InitializeResult init = Initialize(io, errorIn, visaResource);
    double instrumentTime = 0.0;
    // On a stop, `instrumentTime` stays 0 and the origin is simply `now`.
    if (!io.runtime.stopRequested()) {
        TriggerResult start = TRIGger(io, init.errorOut, init.dupVisaResource, TriggerFunction::INITiate);
        if (!io.runtime.stopRequested()) {
            MeasureRequest timeFetch;
            timeFetch.function = MeasureFunction::FETCh;
            timeFetch.select = Select{.X = true, .Y = false, .Z = false, .Temperature = false, .Timestamp = true};
            instrumentTime = MEASure_FETCh_READ(io, timeFetch, start.errorOut, start.dupVisaResource).output.Timestamp;
        }
    }
    // The units and ranges that Initialize reports are kept for the calibration and range steps.
    return {sys::AddSeconds(now, -instrumentTime), std::move(init.units), std::move(init.ranges)};
}

}  // namespace

ZorvixConfigResult ZorvixConfig(DriverIo& io, const sys::ErrorRecord& errorIn, const config::ZorvixConfig& record,
                                const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, sys::TimeStamp{}, visaResource};
    const panel::Runtime& runtime = io.runtime;

    const TimeOrigin origin = TakeTimeOrigin(io, errorIn, visaResource);
    // The result starts from `errorIn`, not from the origin's errors, so a failure while taking
    // the origin is dropped here.
    ZorvixConfigResult out{errorIn, origin.t0, visaResource};
    // Each step passes on the error of the one before; the first failure ends the sending.
    sys::ErrorRecord& e = out.errorOut;
    if (runtime.stopRequested()) return out;
    // The number of units the instrument reported bounds the calibration chosen for
    // `record.Units`.
    e = CALibration(io, e, visaResource, CalibrationForUnits(record.Units, origin.units.size())).errorOut;
    if (runtime.stopRequested()) return out;
    e = SENSe(io, e, visaResource, SenseFunction::SENSe, RangeTextFor(origin.ranges, record.Range)).errorOut;
    if (runtime.stopRequested()) return out;
    e = AVERage(io, e, visaResource, AverageFunction::Count, record.AvgCount).errorOut;
    if (runtime.stopRequested()) return out;
    TriggerResult setup =
        TRIGger(io, e, visaResource, TriggerFunction::Setup, record.TrigTimeout, TriggerSetupFor(record));
    e = setup.errorOut;
    // Only the trigger setup's resource is returned; the other steps are sent on the input
    // resource.
    out.dupVisaResource = setup.dupVisaResource;
    if (runtime.stopRequested()) return out;
    e = FORMat(io, e, visaResource, FormatForCompression(record.Compression)).errorOut;
    if (runtime.stopRequested()) return out;
    // A start is sent only for continuous triggering; otherwise the instrument waits for a later
    // start.
    if (record.TrigContinuous) e = TRIGger(io, e, visaResource, TriggerFunction::INITiate).errorOut;
    return out;
}

// The same configuration with the default record.
ZorvixConfigResult ZorvixConfig(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    return ZorvixConfig(io, errorIn, DefaultZorvixConfigInput(), visaResource);
}

}  // namespace hm::driver
