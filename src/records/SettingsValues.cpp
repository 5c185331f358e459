#include "records/SettingsValues.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/system/NumberText.h"
#include "records/RecordingFile.h"

namespace hm::records {

namespace {

using config::AlarmConfig;
using config::FieldCheck;
using config::RefusedValue;
using config::UIFConfig;

template <auto Member>
struct MemberOf;
template <class R, class T, T R::*M>
struct MemberOf<M> {
    using Record = R;
};

template <class Items>
std::string ItemText(const Items& items, size_t i) {
    return i < items.size() ? std::string(items[i]) : sys::FormatInt(static_cast<int64_t>(i));
}

// An enumerated element, an index into `Items`.
template <auto Member, const char* Label, const auto& Items>
constexpr FieldCheck<typename MemberOf<Member>::Record> ItemCheck() {
    using R = typename MemberOf<Member>::Record;
    return {[](const R& r) { return config::ItemRefusal(Label, r.*Member, Items.size()); },
            [](R& r, const R& d) {
                r.*Member = d.*Member;
                return ItemText(Items, r.*Member);
            }};
}

// An alarm limit in microtesla.
template <double AlarmConfig::*Member, const char* Label>
constexpr FieldCheck<AlarmConfig> LimitCheck() {
    return {[](const AlarmConfig& a) -> std::optional<RefusedValue> {
                if (!std::isnan(a.*Member)) return std::nullopt;
                return RefusedValue{Label, "NaN", "a number", false};
            },
            [](AlarmConfig& a, const AlarmConfig& d) {
                a.*Member = d.*Member;
                return sys::FormatShortest(a.*Member);
            }};
}

constexpr char kAlarmRaw[] = "Alarm Raw";
constexpr char kMaxRaw[] = "Max Raw";
constexpr char kMinRaw[] = "Min Raw";
constexpr char kAlarmSDev[] = "Alarm sDev";
constexpr char kMaxSDev[] = "Max sDev";
constexpr char kMinSDev[] = "Min sDev";
constexpr char kAlarmPP[] = "Alarm P-P";
constexpr char kMaxPP[] = "Max P-P";
constexpr char kMinPP[] = "Min P-P";
constexpr char kDisplayType[] = "Display Type";
constexpr char kRefAxis3D[] = "3D Ref Axis";
constexpr char kPlaybackDelay[] = "Playback Delay";

constexpr FieldCheck<AlarmConfig> kAlarmConfigChecks[] = {
    ItemCheck<&AlarmConfig::AlarmRaw, kAlarmRaw, config::kAlarmChannelItems>(),
    LimitCheck<&AlarmConfig::MaxRaw, kMaxRaw>(),
    LimitCheck<&AlarmConfig::MinRaw, kMinRaw>(),
    ItemCheck<&AlarmConfig::AlarmSDev, kAlarmSDev, config::kAlarmChannelItems>(),
    LimitCheck<&AlarmConfig::MaxSDev, kMaxSDev>(),
    LimitCheck<&AlarmConfig::MinSDev, kMinSDev>(),
    ItemCheck<&AlarmConfig::AlarmPP, kAlarmPP, config::kAlarmChannelItems>(),
    LimitCheck<&AlarmConfig::MaxPP, kMaxPP>(),
    LimitCheck<&AlarmConfig::MinPP, kMinPP>(),
};

// A comment too long for a record line makes every "Record" fail.
constexpr FieldCheck<UIFConfig> kCommentCheck = {
    [](const UIFConfig& u) -> std::optional<RefusedValue> {
        if (u.RecordComment.size() <= kMaxRecordCommentBytes) return std::nullopt;
        return RefusedValue{"Record comment", sys::FormatInt(static_cast<int64_t>(u.RecordComment.size())) + " bytes",
                            "at most " + sys::FormatInt(kMaxRecordCommentBytes) + " bytes", false};
    },
    [](UIFConfig& u, const UIFConfig& d) {
        u.RecordComment = d.RecordComment;
        return u.RecordComment.empty() ? std::string("empty") : u.RecordComment;
    }};

// What stands at a path instead of a regular file, as the user knows it.
std::string KindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory: return "a folder";
        case file_type::fifo: return "a FIFO";
        case file_type::block:
        case file_type::character: return "a device";
        case file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// A stored recording file that is there but is no regular file (a folder, a
// FIFO, a device) can be neither recorded to nor replayed: it is named instead
// of being dropped in silence at start. A file that is gone or cannot be
// written is left to the start-up, which tells why it is not used.
constexpr FieldCheck<UIFConfig> kRecordFileCheck = {
    [](const UIFConfig& u) -> std::optional<RefusedValue> {
        if (u.RecordFilePath.empty()) return std::nullopt;
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(u.RecordFilePath, ec);
        if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return std::nullopt;
        return RefusedValue{"Record file", u.RecordFilePath + ", " + KindOf(status.type()), "a regular file", false};
    },
    [](UIFConfig& u, const UIFConfig& d) {
        u.RecordFilePath = d.RecordFilePath;
        return u.RecordFilePath.empty() ? std::string("none") : u.RecordFilePath;
    }};

constexpr FieldCheck<UIFConfig> kUIFConfigChecks[] = {
    ItemCheck<&UIFConfig::DisplayType, kDisplayType, config::kDisplayTypeItems>(),
    ItemCheck<&UIFConfig::RefAxis3D, kRefAxis3D, config::kRefAxis3DItems>(),
    kRecordFileCheck,
    kCommentCheck,
    ItemCheck<&UIFConfig::PlaybackDelay, kPlaybackDelay, config::kPlaybackDelayItems>(),
};

}  // namespace

std::span<const FieldCheck<AlarmConfig>> AlarmConfigChecks() { return kAlarmConfigChecks; }

std::span<const FieldCheck<UIFConfig>> UIFConfigChecks() { return kUIFConfigChecks; }

std::string BoundedRecordComment(std::string_view comment) {
    if (comment.size() <= kMaxRecordCommentBytes) return std::string(comment);
    size_t n = kMaxRecordCommentBytes;
    // Back to the first byte of the character that would be cut.
    while (n > 0 && (static_cast<unsigned char>(comment[n]) & 0xC0) == 0x80) --n;
    return std::string(comment.substr(0, n));
}

}  // namespace hm::records
