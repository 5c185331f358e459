/*
 * Runs SCPI messages against a simulated field-measuring instrument. receive() splits a message
 * into units, and run() executes them in order through execute(). execute() applies test refusals
 * and the command lookup, then executeCommand() changes settings or queues answers and errors. A
 * unit that returns Step::Wait (an array query whose block is not complete, or a busy :CAL:INIT)
 * keeps pending_ alive. advance() then moves the time counter forward, stopping at each moment
 * pendingDueNs() names so run() resumes exactly then. Once every unit is done, finish() joins the
 * answers into reply_, applies the reply faults and sets when the reply becomes readable, and
 * takeReply() hands it out in pieces.
 */
#include "platform/sim/SimulatedInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sim/CalibrationFile.h"
#include "platform/system/NumberText.h"
#include "platform/system/Rounding.h"

namespace hm::sim {

namespace {
// Trigger counts and array query lengths are capped at the sample memory size.
constexpr int kMaxTriggerCount = static_cast<int>(kSampleMemory);
constexpr int kMaxAverages = 1000;
constexpr int kMaxDigits = 9;
constexpr int kDefaultDigits = 5;
// The timer period the probe takes, in whole ticks of its 24 MHz timer (the
// period rounded to the nearest tick): 0.000122 to 2.79 s.
constexpr double kTimerClockHz = 24000000.0;
// 0.000122 s × 24 MHz = 2928 ticks, and 2.79 s × 24 MHz = 66 960 000 ticks. The check is made
// after rounding to whole ticks, so 0.0001219 s (2925.6, rounded to 2926 ticks) is refused.
constexpr double kMinTimerTicks = 2928.0;      // 0.000122 s
constexpr double kMaxTimerTicks = 66960000.0;  // 2.79 s
// These bits make up the value statusByte() builds: the first is set while a reply is readable,
// the second while the error queue holds entries.
constexpr uint16_t kMessageAvailable = 0x10;
constexpr uint16_t kErrorQueueNotEmpty = 0x04;

// The units query returns this text verbatim.
const char* const kUnitsAnswer = "T,1000000,MT,1000,UT,1,NT,0.001,GAUSs,100,KGAUss,100000,MGAUss,0.1,MAHZp,23486.6";

// A whole number: "10", "+10", "10.0", "1e1".
std::optional<int64_t> ParseInteger(std::string_view text) {
    // An exact integer text goes through ParseInt. Otherwise a finite double with no fraction is
    // accepted, so "1e1" gives 10 while "10.5" is refused; the 9e18 bound keeps the cast within
    // int64_t.
    if (auto i = sys::ParseInt(text)) return i;
    if (auto d = sys::ParseDouble(text); d && std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9e18)
        return static_cast<int64_t>(*d);
    return std::nullopt;
}

// The match ignores case, so "on" and "On" give true. Anything else, such as "2" or an empty text,
// gives nullopt.
std::optional<bool> ParseBoolean(std::string_view text) {
    const std::string t = Upper(text);
    if (t == "ON" || t == "1") return true;
    if (t == "OFF" || t == "0") return false;
    return std::nullopt;
}

// "0.040000000 s", "0.04", "40 ms".
std::optional<double> ParseSeconds(std::string_view text) {
    // ScanDouble reports in `used` how many characters formed the number, and zero means no number
    // starts the text. The trimmed rest must be empty, "S" or "MS": "40 ms" gives 0.04, while "40
    // us" gives nullopt.
    size_t used = 0;
    const double value = sys::ScanDouble(text, &used);
    if (used == 0) return std::nullopt;
    const std::string unit = Upper(Trim(text.substr(used)));
    if (unit.empty() || unit == "S") return value;
    if (unit == "MS") return value / 1000.0;
    return std::nullopt;
}

// Removes one pair of matching outer quotes, single or double. A lone quote, or a mismatched pair,
// is kept as part of the name.
std::string Unquote(std::string_view text) {
    text = Trim(text);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// The counter is written as 16 hex digits, high 32 bits first: 1 000 000 000 ns gives
// 0x000000003B9ACA00.
std::string TimeCounterText(int64_t ns) {
    const auto u = static_cast<uint64_t>(ns);
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%08X%08X", static_cast<unsigned>(u >> 32),
                  static_cast<unsigned>(u & 0xFFFFFFFFu));
    return buf;
}

// Any source other than Timer and Bus reads as IMM.
const char* SourceWord(TriggerSource s) {
    switch (s) {
        case TriggerSource::Timer: return "TIM";
        case TriggerSource::Bus: return "BUS";
        default: return "IMM";
    }
}

// Only the one-byte packed format reports its width, because :FORM takes "PACK" alone to mean
// width 2.
const char* FormatWord(DataFormat f) {
    switch (f) {
        case DataFormat::Integer: return "INT";
        case DataFormat::Packed2: return "PACK";
        case DataFormat::Packed1: return "PACK,1";
        default: return "ASC";
    }
}
}  // namespace

// field_ is declared before acquisition_, so it is already built when acquisition_ is constructed
// from it.
SimulatedInstrument::SimulatedInstrument(InstrumentConfig config)
    : config_(std::move(config)), field_(config_.field, config_.rotation), acquisition_(field_) {}

// Only config_ and field_ change here; settings, the error queue, the reply, the time counter and
// the acquisition are kept.
void SimulatedInstrument::reconfigure(const InstrumentConfig& config) {
    config_ = config;
    field_ = FieldModel(config_.field, config_.rotation);
}

// Restores the *RST settings, stops any acquisition in progress and discards an unfetched block.
// The error queue, the reply and the field's offset nulling are left alone.
void SimulatedInstrument::resetState() {
    trigger_ = TriggerSettings{};
    format_ = DataFormat::Ascii;
    calibration_ = true;
    autoRange_ = true;
    fixedRange_ = 0;
    serviceRequestEnable_ = eventStatusEnable_ = 0;
    acquisition_.abort();
    acquisition_.discardUnfetched();
}

// busNs is remembered so that toInstrumentNs() maps it onto config_.timeCounterAtPowerOnNs. For
// example, if the instrument is powered on at bus time 5 s with a counter start of 0, bus time 7 s
// becomes instrument time 2 s.
void SimulatedInstrument::powerOn(int64_t busNs) {
    powerOnBusNs_ = busNs;
    nowNs_ = config_.timeCounterAtPowerOnNs;
    field_ = FieldModel(config_.field, config_.rotation);
    acquisition_.reset();
    resetState();
    errors_.clear();
    pending_.reset();
    reply_.clear();
    replyRead_ = 0;
    lastFetched_.reset();
    asleep_ = false;
}

// While auto ranging is on, the first range whose full scale exceeds the peak field is chosen. A
// peak of 200000 µT skips 0.1 T (1e5) and lands on 0.3 T (3e5); a peak of 3e6 or more stays on the
// last range.
int SimulatedInstrument::rangeIndex() const {
    if (!autoRange_) return fixedRange_;
    const double peak = field_.peakMagnitude();
    for (int i = 0; i < kRangeCount; ++i)
        if (peak < kRanges[i].fullScale) return i;
    return kRangeCount - 1;
}

void SimulatedInstrument::rearmIfContinuous() {
    // Re-arms only in continuous mode, only when not asleep, and only when the acquisition is
    // idle.
    if (rearmAllowed() && !acquisition_.armed()) acquisition_.arm(nowNs_, trigger_);
}

void SimulatedInstrument::advance(int64_t busNs) {
    // Instrument time never goes backwards: a bus time earlier than the counter leaves nowNs_
    // where it is.
    const int64_t target = std::max(nowNs_, toInstrumentNs(busNs));
    // A query that waits goes on at the very moment it can (its block complete,
    // :CAL:INIT done), as the probe's does, not when the bus next looks: so its
    // answer holds the block before later samples overwrite the memory, and is
    // there from then on for a poll of the status byte.
    while (pending_) {
        const std::optional<int64_t> due = pendingDueNs();
        // Stops when nothing is due or the due time lies beyond target. A due time not ahead of
        // nowNs_ also ends the loop, since runUntil() would not move time and the loop would
        // repeat forever.
        if (!due || *due > target || *due <= nowNs_) break;
        runUntil(*due);
    }
    runUntil(target);
}

void SimulatedInstrument::runUntil(int64_t instrumentNs) {
    // Arming before acquisition_.advance() lets a continuous acquisition start from now. run()
    // then resumes the waiting unit, which may wait again.
    nowNs_ = std::max(nowNs_, instrumentNs);
    rearmIfContinuous();
    acquisition_.advance(nowNs_, trigger_, rearmAllowed());
    if (pending_) run();
}

std::optional<int64_t> SimulatedInstrument::pendingDueNs() const {
    if (!pending_) return std::nullopt;
    // A busy :CAL:INIT carries its own end time. Otherwise a waiting array query is due when the
    // current block ends, and nullopt from blockEndNs() leaves it to a bus trigger.
    if (pending_->busyUntilNs) return pending_->busyUntilNs;
    return acquisition_.blockEndNs();
}

void SimulatedInstrument::receive(const std::string& message) {
    asleep_ = false;  // any message wakes the instrument
    // A new message arriving while one still waits, or while a reply is unread, discards both and
    // queues the query-interrupted error. The new message then runs normally.
    if (pending_ || replyRead_ < reply_.size()) {
        pending_.reset();
        reply_.clear();
        replyRead_ = 0;
        fail(errors::kQueryInterrupted);
    }
    pending_ = Pending{};
    pending_->units = SplitUnits(message);
    run();
}

void SimulatedInstrument::run() {
    // A Wait leaves pending_->next on the waiting unit. The next run() executes that unit again,
    // with its progress kept in Pending (haveBlock, measureArmed, busyUntilNs).
    while (pending_ && pending_->next < pending_->units.size()) {
        if (execute(pending_->units[pending_->next]) == Step::Wait) return;
        ++pending_->next;
    }
    if (pending_) finish();
    // Rearming after finish() restarts a continuous acquisition, unless :SYST:SLEEP has just put
    // the instrument asleep.
    rearmIfContinuous();
}

void SimulatedInstrument::finish() {
    std::string reply = JoinReply(pending_->answers);
    const bool sleep = pending_->sleepAfter;
    pending_.reset();
    // At most one fault changes a reply. A replacement applies even when the message produced no
    // answer, while drop and garble counts are used up only by non-empty replies.
    if (replacement_) {
        reply = std::move(*replacement_);
        replacement_.reset();
    } else if (!reply.empty() && dropAnswers_ > 0) {
        --dropAnswers_;
        reply.clear();
    } else if (!reply.empty() && garbleAnswers_ > 0) {
        --garbleAnswers_;
        reply.pop_back();
        // Garbling removes the last byte, then flips bit 0x20 of bytes 2, 5, 8 and so on; for
        // ASCII letters this swaps the case.
        for (size_t i = 2; i < reply.size(); i += 3) reply[i] = static_cast<char>(reply[i] ^ 0x20);
    }
    reply_ = std::move(reply);
    replyRead_ = 0;
    // Until answerDelayNs_ has passed, replyReadable() and statusByte() hide the reply.
    // nextEventBusNs() reports that moment so a reader can sleep until it.
    replyReadableAtNs_ = nowNs_ + answerDelayNs_;
    // Sleep takes effect only after the reply is built. The acquisition stops, and rearmAllowed()
    // stays false until the next message wakes the instrument.
    if (sleep) {
        asleep_ = true;
        acquisition_.abort();
    }
}

bool SimulatedInstrument::replyReadable() const { return replyRead_ < reply_.size() && nowNs_ >= replyReadableAtNs_; }

bool SimulatedInstrument::takeReply(uint32_t count, std::string& out) {
    // Returns true only in the call that moves the last byte. A 10-byte reply read with count 4
    // gives false, false, then true; a call with nothing left, or with count 0, returns false.
    const size_t n = std::min<size_t>(count, reply_.size() - replyRead_);
    out.append(reply_, replyRead_, n);
    replyRead_ += n;
    if (replyRead_ < reply_.size() || n == 0) return false;
    reply_.clear();
    replyRead_ = 0;
    return true;
}

uint16_t SimulatedInstrument::statusByte() const {
    uint16_t stb = 0;
    // The enable registers set by *SRE and *ESE do not affect this value.
    if (replyReadable()) stb |= kMessageAvailable;
    if (!errors_.empty()) stb |= kErrorQueueNotEmpty;
    return stb;
}

void SimulatedInstrument::deviceClear() {
    // Unlike receive(), this queues no error. Settings, the error queue and the acquisition are
    // kept.
    pending_.reset();
    reply_.clear();
    replyRead_ = 0;
}

void SimulatedInstrument::busTrigger() {
    // A bus trigger may complete a block, so a message waiting for one is resumed at once.
    acquisition_.busTrigger(nowNs_, trigger_, rearmAllowed());
    if (pending_) run();
}

std::optional<int64_t> SimulatedInstrument::nextEventBusNs() const {
    std::optional<int64_t> next;
    auto consider = [&](int64_t instrumentNs) {
        if (!next || instrumentNs < *next) next = instrumentNs;
    };
    // The earlier of the waiting unit's due time and a delayed reply's readable time, converted to
    // bus time.
    if (auto due = pendingDueNs()) consider(*due);
    if (replyRead_ < reply_.size() && nowNs_ < replyReadableAtNs_) consider(replyReadableAtNs_);
    if (!next) return std::nullopt;
    return toBusNs(*next);
}

void SimulatedInstrument::queueError(int32_t code, const std::string& message) { errors_.push(code, message); }

void SimulatedInstrument::refuseCommand(const std::string& header, int32_t code, const std::string& message) {
    // Keyed by the canonical header, so execute() finds the refusal under any spelling of the
    // command.
    refused_[CanonicalHeader(header)] = Refusal{code, message};
}

SimulatedInstrument::Step SimulatedInstrument::execute(const std::string& text) {
    const auto unit = ParseUnit(text);
    if (!unit) return Step::Done;  // an empty unit (";;", a leading ";") is skipped
    const auto match = LookUpCommand(*unit);
    // An unknown header is keyed upper-cased, with "?" added for a query, so refusals can also
    // name headers the command table does not know.
    const std::string key = match ? match->canonical : Upper(unit->header) + (unit->query ? "?" : "");
    // A refusal takes precedence over both the undefined-header error and the command's own
    // effect.
    if (auto r = refused_.find(key); r != refused_.end()) {
        errors_.push(r->second.code, r->second.message);
        return Step::Done;
    }
    if (!match) {
        fail(errors::kUndefinedHeader);
        return Step::Done;
    }
    return executeCommand(*match, *unit);
}

SimulatedInstrument::Step SimulatedInstrument::executeCommand(const CommandMatch& match, const ScpiUnit& unit) {
    const std::string& p = unit.parameters;
    // Each helper queues its own error and returns false or nullopt, so a case simply breaks when
    // it gets nothing.
    auto needsParameter = [&]() {
        if (!p.empty()) return true;
        fail(errors::kMissingParameter);
        return false;
    };
    // An integer parameter within [low, high]; errors queued on failure.
    auto integer = [&](int64_t low, int64_t high) -> std::optional<int64_t> {
        if (!needsParameter()) return std::nullopt;
        auto v = ParseInteger(p);
        // :AVER:COUN 1e3 is accepted as 1000. A value of 1001 or 2.5 queues the illegal-parameter
        // error and leaves the setting unchanged.
        if (!v || *v < low || *v > high) {
            fail(errors::kIllegalParameterValue);
            return std::nullopt;
        }
        return v;
    };
    auto boolean = [&]() -> std::optional<bool> {
        if (!needsParameter()) return std::nullopt;
        auto v = ParseBoolean(p);
        if (!v) fail(errors::kIllegalParameterValue);
        return v;
    };

    switch (match.command) {
        case Command::Identify:
            answer("Halvexa Instruments SA,Zorvix," + config_.serial + ",el1.0-fw" + config_.firmware);
            break;
        case Command::Reset: resetState(); break;
        case Command::ClearStatus: errors_.clear(); break;
        case Command::ServiceRequestEnable:
            if (auto v = integer(0, 255)) serviceRequestEnable_ = static_cast<int>(*v);
            break;
        case Command::ServiceRequestEnableQuery: answer(std::to_string(serviceRequestEnable_)); break;
        case Command::EventStatusEnable:
            if (auto v = integer(0, 255)) eventStatusEnable_ = static_cast<int>(*v);
            break;
        case Command::EventStatusEnableQuery: answer(std::to_string(eventStatusEnable_)); break;
        case Command::StatusByteQuery: answer(std::to_string(statusByte())); break;
        // Answering 1 at once holds because a waiting unit holds up the rest of its message, so
        // every earlier unit has finished by the time *OPC? runs.
        case Command::OperationCompleteQuery: answer("1"); break;
        case Command::OperationComplete:
        case Command::Wait:
        case Command::StatusPreset: break;
        // Unlike busTrigger(), this does not call run(), since this message is the one running.
        case Command::BusTrigger: acquisition_.busTrigger(nowNs_, trigger_, rearmAllowed()); break;

        case Command::RangesQuery: {
            std::string all;
            for (int i = 0; i < kRangeCount; ++i) all += std::string(i ? "," : "") + kRanges[i].text;
            answer(all);
            break;
        }
        case Command::UnitsQuery: answer(kUnitsAnswer); break;
        case Command::Range: {
            if (!needsParameter()) break;
            // The parameter must equal a range text exactly, case and blank included, so "1 t" is
            // refused. Choosing a range turns auto ranging off.
            auto it =
                std::find_if(std::begin(kRanges), std::end(kRanges), [&](const RangeSpec& r) { return p == r.text; });
            if (it == std::end(kRanges)) {
                fail(errors::kIllegalParameterValue);
                break;
            }
            fixedRange_ = static_cast<int>(it - std::begin(kRanges));
            autoRange_ = false;
            break;
        }
        case Command::RangeQuery: answer(kRanges[rangeIndex()].text); break;
        case Command::AutoRange:
            if (auto v = boolean()) {
                if (!*v) fixedRange_ = rangeIndex();  // auto off keeps the range in force
                autoRange_ = *v;
            }
            break;
        case Command::AutoRangeQuery: answer(autoRange_ ? "ON" : "OFF"); break;

        case Command::AverageCount:
            if (auto v = integer(1, kMaxAverages)) trigger_.averages = static_cast<int>(*v);
            break;
        case Command::AverageCountQuery: answer(std::to_string(trigger_.averages)); break;

        case Command::CalibrationState:
            if (auto v = boolean()) calibration_ = *v;
            break;
        case Command::CalibrationStateQuery: answer(calibration_ ? "ON" : "OFF"); break;
        case Command::CalibrationInitiate:
            // On the first run, the end time is recorded and the unit waits. On the resumed run,
            // the offset is nulled and busyUntilNs is cleared, so a second :CAL:INIT in the same
            // message starts a wait of its own.
            if (!pending_->busyUntilNs) pending_->busyUntilNs = nowNs_ + offsetNullingNs_;
            if (nowNs_ < *pending_->busyUntilNs) return Step::Wait;
            pending_->busyUntilNs.reset();
            field_.nullOffset();
            break;
        case Command::CalibrationZero: field_.restoreOffset(); break;

        case Command::Format: {
            if (!needsParameter()) break;
            const auto items = SplitParameters(p);
            std::optional<DataFormat> f;
            // Accepts ASC or INT alone, or PACK with an optional width of 1 or 2 (2 when left
            // out). Extra items or any other width queue an error and leave format_ unchanged.
            if (items.size() == 1 && KeywordMatches(items[0], "ASCii"))
                f = DataFormat::Ascii;
            else if (items.size() == 1 && KeywordMatches(items[0], "INTeger"))
                f = DataFormat::Integer;
            else if (!items.empty() && items.size() <= 2 && KeywordMatches(items[0], "PACKed")) {
                const std::string width = items.size() == 2 ? items[1] : "2";
                if (width == "2")
                    f = DataFormat::Packed2;
                else if (width == "1")
                    f = DataFormat::Packed1;
            }
            if (f)
                format_ = *f;
            else
                fail(errors::kIllegalParameterValue);
            break;
        }
        case Command::FormatQuery: answer(FormatWord(format_)); break;

        case Command::TriggerSource:
            if (!needsParameter()) break;
            if (KeywordMatches(p, "IMMediate"))
                trigger_.source = TriggerSource::Immediate;
            else if (KeywordMatches(p, "TIMer"))
                trigger_.source = TriggerSource::Timer;
            else if (KeywordMatches(p, "BUS"))
                trigger_.source = TriggerSource::Bus;
            else
                fail(errors::kIllegalParameterValue);
            break;
        case Command::TriggerSourceQuery: answer(SourceWord(trigger_.source)); break;
        case Command::TriggerCount:
            if (auto v = integer(1, kMaxTriggerCount)) trigger_.count = static_cast<int>(*v);
            break;
        case Command::TriggerCountQuery: answer(std::to_string(trigger_.count)); break;
        case Command::TriggerTimer: {
            if (!needsParameter()) break;
            auto s = ParseSeconds(p);
            // The range is checked on rounded ticks, and the !(…) form also refuses an infinite
            // value. "40 ms" gives 960000 ticks and is accepted, while 3 s gives 72000000 ticks
            // and queues data-out-of-range.
            const double ticks = s ? std::nearbyint(*s * kTimerClockHz) : 0.0;
            if (!s || std::isnan(*s))
                fail(errors::kIllegalParameterValue);
            else if (!(ticks >= kMinTimerTicks && ticks <= kMaxTimerTicks))
                fail(errors::kDataOutOfRange);
            else
                trigger_.timerSeconds = *s;
            break;
        }
        case Command::TriggerTimerQuery: answer(sys::FormatShortest(trigger_.timerSeconds)); break;
        case Command::Initiate:
            if (!acquisition_.armed()) acquisition_.arm(nowNs_, trigger_);  // armed or continuous: accepted silently
            break;
        case Command::InitiateContinuous:
            if (auto v = boolean()) trigger_.continuous = *v;
            break;
        case Command::InitiateContinuousQuery: answer(trigger_.continuous ? "1" : "0"); break;
        case Command::Abort: acquisition_.abort(); break;

        case Command::MeasureArray:
        case Command::ReadArray:
        // All three array queries share arrayQuery(), which may return Wait.
        case Command::FetchArray: return arrayQuery(match, unit);
        case Command::FetchTemperature:
            answer(std::to_string(sys::ToInteger<int32_t>(field_.field().temperatureC)));
            break;
        case Command::FetchTime: {
            // Uses the block this message fetched, or else the last block fetched earlier, or else
            // the current counter.
            int64_t t = nowNs_;
            if (pending_->haveBlock)
                t = pending_->block.lastSampleNs;
            else if (lastFetched_)
                t = lastFetched_->lastSampleNs;
            answer(TimeCounterText(t));
            break;
        }

        case Command::MemoryCatalog: answer(MemoryCatalogAnswer()); break;
        case Command::MemoryData: {
            const std::string name = Unquote(p);
            // An empty or blank name counts as missing. Only CAL.DAT, in any letter case, is
            // found.
            if (name.empty())
                fail(errors::kMissingParameter);
            else if (Upper(name) == "CAL.DAT")
                answer(CalibrationFileAnswer(config_));
            else
                fail(errors::kFileNameNotFound);
            break;
        }
        case Command::SystemError: {
            const InstrumentError e = errorQueueStuck_ ? errors_.peek() : errors_.pop();
            // The answer is the code, a comma, then the message in double quotes.
            answer(std::to_string(e.code) + ",\"" + e.message + "\"");
            break;
        }
        // Deferred to finish(), so the rest of the message still runs and its reply is still
        // built.
        case Command::SystemSleep: pending_->sleepAfter = true; break;
    }
    return Step::Done;
}

SimulatedInstrument::Step SimulatedInstrument::arrayQuery(const CommandMatch& match, const ScpiUnit& unit) {
    // "n,d", "n,,d" or "n": the sample count and the decimals of ASCII values.
    const auto items = SplitParameters(unit.parameters);
    // An empty first item, as in ",5", counts as a missing count.
    if (items.empty() || items[0].empty()) {
        fail(errors::kMissingParameter);
        return Step::Done;
    }
    const auto count = ParseInteger(items[0]);
    // Decimals come from the last item, so "100,3" and "100,,3" both give 3. An empty last item
    // keeps 5, and more than three items are refused.
    std::optional<int64_t> digits = kDefaultDigits;
    if (items.size() >= 2)
        digits = items.back().empty() ? std::optional<int64_t>(kDefaultDigits) : ParseInteger(items.back());
    if (!count || *count < 1 || *count > kMaxTriggerCount || !digits || *digits < 0 || *digits > kMaxDigits ||
        items.size() > 3) {
        fail(errors::kIllegalParameterValue);
        return Step::Done;
    }

    Pending& m = *pending_;
    // Array queries later in the same message reuse the block already taken, so they read the same
    // samples.
    if (!m.haveBlock) {
        // :MEAS and :READ start a block of their own; :FETC takes the newest
        // complete block not yet fetched.
        if (match.command != Command::FetchArray && !m.measureArmed) {
            acquisition_.abort();
            acquisition_.discardUnfetched();
            acquisition_.arm(nowNs_, trigger_);
            m.measureArmed = true;
        }
        rearmIfContinuous();
        // Waits until a whole block is ready; advance() or a bus trigger resumes the unit.
        if (!acquisition_.hasUnfetchedBlock()) return Step::Wait;
        m.block = acquisition_.takeBlock();
        m.haveBlock = true;
        lastFetched_ = m.block;
        if (m.block.tooFast) fail(errors::kTriggerTooFast);
        if (m.block.overwritten == 1)
            fail(errors::kDataOverrun);
        else if (m.block.overwritten > 1)
            fail(errors::kDataOverrunRepeated);
    }

    // count may be smaller than the block; only the newest count samples up to its end are used.
    const auto samples = acquisition_.samplesEndingAt(m.block.endIndex, static_cast<size_t>(*count));
    const double fs = fullScale();
    bool overRange = false;
    std::vector<double> values;
    values.reserve(samples.size());
    for (const auto& s : samples) {
        double v = s[static_cast<size_t>(match.axis)];
        // Values at or beyond full scale are clamped and flagged. With calibration off, a value is
        // scaled to converter counts: on the 0.1 T range, 50000 µT gives nearbyint(0.5 × 8388607)
        // = 4194304.
        if (std::fabs(v) >= fs) {
            overRange = true;
            v = std::clamp(v, -fs, fs);
        }
        values.push_back(calibration_ ? v : std::nearbyint(v / fs * kAdcFullScale));
    }
    // Over-range is reported once per message, even across several array queries.
    if (overRange && !m.overRangeReported) {
        fail(errors::kOverRange);
        m.overRangeReported = true;
    }

    if (format_ == DataFormat::Ascii) {
        // Raw counts are whole numbers, so with calibration off the decimals are forced to 0.
        answer(EncodeAscii(values, calibration_ ? static_cast<int>(*digits) : 0));
    } else {
        std::vector<int32_t> whole;
        whole.reserve(values.size());
        // Binary formats take whole numbers; the true flag marks the answer as an array block for
        // JoinReply.
        for (double v : values) whole.push_back(sys::ToInteger<int32_t>(v));
        if (format_ == DataFormat::Integer)
            answer(EncodeIntegerBlock(whole), true);
        else
            answer(EncodePackedBlock(whole, format_ == DataFormat::Packed1 ? 1 : 2), true);
    }
    return Step::Done;
}

}  // namespace hm::sim
