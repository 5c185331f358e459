/*
 * The settings file layout is defined once by VisitElements, whose call order is the byte order of
 * the file. FlattenSettings and UnflattenSettings both walk that list, so reordering or inserting
 * a call changes the layout for every existing file. Write and Read pick each element's flat form
 * at compile time. Reading starts from a given record and stops at the first element the data does
 * not hold whole.
 */
#include "records/SettingsLayout.h"

#include <type_traits>

#include "platform/system/Flatten.h"

namespace hm::records {

using config::SettingsRecord;

namespace {

// Calls `visit(name, element)` for each element of the record in file order; one
// list for writing, reading and naming. `Record` is SettingsRecord, const or not.
template <class Record, class Visitor>
void VisitElements(Record& s, Visitor&& visit) {
    // Each visit call is one element of the file, in this order.
    auto& z = s.zorvixConfig;
    visit("Units", z.Units);
    visit("Range", z.Range);
    visit("Averaging", z.AvgCount);
    visit("Trigger", z.TrigSource);
    visit("Period (s)", z.TrigPeriod);
    visit("Size", z.TrigCount);
    visit("Timeout (ms)", z.TrigTimeout);
    visit("Trigger cont.", z.TrigContinuous);
    visit("Compression", z.Compression);
    auto& a = s.alarmConfig;
    visit("Audio", a.Audio);
    visit("Alarm Raw", a.AlarmRaw);
    visit("Max Raw", a.MaxRaw);
    visit("Min Raw", a.MinRaw);
    visit("Alarm sDev", a.AlarmSDev);
    visit("Max sDev", a.MaxSDev);
    visit("Min sDev", a.MinSDev);
    visit("Alarm P-P", a.AlarmPP);
    visit("Max P-P", a.MaxPP);
    visit("Min P-P", a.MinPP);
    auto& u = s.uifConfig;
    visit("Display Type", u.DisplayType);
    visit("3D Ref Axis", u.RefAxis3D);
    visit("B Plot", u.BPlotEnable);
    visit("Bx Plot", u.BxPlotEnable);
    visit("By Plot", u.ByPlotEnable);
    visit("Bz Plot", u.BzPlotEnable);
    visit("Record file", u.RecordFilePath);
    visit("Record comment", u.RecordComment);
    visit("Serial no.", u.SerialNumber);
    visit("Playback Delay", u.PlaybackDelay);
}

// Depends on T, so the static_assert fires only when instantiated for a type with no flat form.
template <class T>
inline constexpr bool kUnsupported = false;

void Write(sys::FlatWriter& w, const auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        w.boolean(v);
    else if constexpr (std::is_same_v<T, uint8_t>)
        w.u8(v);
    else if constexpr (std::is_same_v<T, uint16_t>)
        w.u16(v);
    else if constexpr (std::is_same_v<T, uint32_t>)
        w.u32(v);
    else if constexpr (std::is_same_v<T, double>)
        w.f64(v);
    else if constexpr (std::is_same_v<T, std::string>)
        w.text(v);
    else
        static_assert(kUnsupported<T>, "no flat form for this element");
}

template <class T>
T Read(sys::FlatReader& r) {
    if constexpr (std::is_same_v<T, bool>)
        return r.boolean();
    else if constexpr (std::is_same_v<T, uint8_t>)
        return r.u8();
    else if constexpr (std::is_same_v<T, uint16_t>)
        return r.u16();
    else if constexpr (std::is_same_v<T, uint32_t>)
        return r.u32();
    else if constexpr (std::is_same_v<T, double>)
        return r.f64();
    else if constexpr (std::is_same_v<T, std::string>)
        return r.text();
    else
        static_assert(kUnsupported<T>, "no flat form for this element");
}

}  // namespace

std::string FlattenSettings(const SettingsRecord& record) {
    sys::FlatWriter w;
    VisitElements(record, [&](const char*, const auto& v) { Write(w, v); });
    return w.take();
}

UnflattenedSettings UnflattenSettings(std::string_view data, const SettingsRecord& start) {
    // The record starts as a copy of `start`, so every element not read keeps the value `start`
    // gave it.
    UnflattenedSettings out{start, 0, "", 0};
    sys::FlatReader r(data);
    VisitElements(out.record, [&](const char* name, auto& element) {
        // After the first missing element every later one is skipped, so a cut file never fills
        // later elements with misplaced bytes.
        if (!out.firstMissing.empty()) return;
        auto value = Read<std::remove_cvref_t<decltype(element)>>(r);
        // A partly read element is discarded and keeps its value from `start`.
        if (!r.complete()) {
            out.firstMissing = name;
            return;
        }
        element = std::move(value);
        ++out.elementsRead;
    });
    // Bytes after the record are counted only when every element was read. For example, 110 bytes
    // with the record ending at position 100 gives 10.
    if (out.whole()) out.bytesAfter = data.size() - r.position();
    return out;
}

}  // namespace hm::records
