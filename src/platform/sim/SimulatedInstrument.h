#pragma once
// One simulated Zorvix: it takes SCPI messages, runs them unit by unit and
// leaves one reply (the answers joined by ";", ended by a line feed) to be read.
// A unit that must wait (a fetch waiting for its block, :CAL:INIT) holds up the
// rest of its message until the instrument's time has come; the bus drives that
// time with advance(). Faults for tests: queued errors, refused commands, an
// answer delay, dropped, garbled or replaced replies, an error queue that never
// empties.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/Acquisition.h"
#include "platform/sim/AnswerEncoding.h"
#include "platform/sim/CommandTable.h"
#include "platform/sim/ErrorQueue.h"
#include "platform/sim/FieldModel.h"
#include "platform/sim/InstrumentConfig.h"

namespace hm::sim {

// The measuring ranges: their texts and full scales in microtesla.
struct RangeSpec {
    const char* text;
    double fullScale;
};
inline constexpr RangeSpec kRanges[] = {{"0.1 T", 1e5}, {"0.3 T", 3e5}, {"1 T", 1e6}, {"3 T", 3e6}};
inline constexpr int kRangeCount = 4;
// Raw converter counts at full scale (calibration off).
inline constexpr double kAdcFullScale = 8388607.0;

class SimulatedInstrument {
  public:
    explicit SimulatedInstrument(InstrumentConfig config);

    const InstrumentConfig& config() const { return config_; }
    std::string resourceName() const { return ResourceName(config_); }

    // --- driven by the bus; times are the bus's nanoseconds ---
    // Power-on: the state after *RST, an empty error queue and memory, the time
    // counter restarted.
    void powerOn(int64_t busNs);
    // Lets the instrument's time run to `busNs`: samples, waiting units, delays.
    void advance(int64_t busNs);
    // One message (one VISA write).
    void receive(const std::string& message);
    // A reply (or the rest of one) that may be read now.
    bool replyReadable() const;
    // Moves up to `count` reply bytes to `out`; true when the reply's end went with them.
    bool takeReply(uint32_t count, std::string& out);
    uint16_t statusByte() const;
    void deviceClear();
    void busTrigger();
    // The next bus time at which something that is awaited may happen (a block
    // completing, :CAL:INIT ending, a delayed reply); nullopt when only an
    // outside event (a bus trigger) can help.
    std::optional<int64_t> nextEventBusNs() const;

    // --- configuration and faults for tests ---
    // A new identity or probe (takes effect at once; the field model is rebuilt).
    void reconfigure(const InstrumentConfig& config);
    void queueError(int32_t code, const std::string& message);
    void queueError(int32_t code) { queueError(code, ErrorMessage(code)); }
    // Replies become readable only `ms` milliseconds after their message ran.
    void setAnswerDelayMs(uint32_t ms) { answerDelayNs_ = static_cast<int64_t>(ms) * 1000000; }
    // :CAL:INIT takes this long (2 s unless set).
    void setOffsetNullingMs(uint32_t ms) { offsetNullingNs_ = static_cast<int64_t>(ms) * 1000000; }
    // The next `n` replies are lost.
    void dropAnswers(int n = 1) { dropAnswers_ += n; }
    // The next `n` replies lose their line end and every third byte is altered.
    void garbleAnswers(int n = 1) { garbleAnswers_ += n; }
    // The next reply is exactly these bytes.
    void replaceNextAnswer(std::string bytes) { replacement_ = std::move(bytes); }
    // Units with this header (any spelling: ":AVERage:COUNt", ":aver:coun?")
    // are not run; the error goes to the queue instead.
    void refuseCommand(const std::string& header, int32_t code = errors::kIllegalParameterValue,
                       const std::string& message = ErrorMessage(errors::kIllegalParameterValue));
    void acceptAllCommands() { refused_.clear(); }
    // :SYST:ERR? keeps answering the oldest entry without removing it.
    void setErrorQueueStuck(bool stuck) { errorQueueStuck_ = stuck; }

    // --- observation for tests ---
    bool asleep() const { return asleep_; }
    const TriggerSettings& trigger() const { return trigger_; }
    DataFormat format() const { return format_; }
    bool calibrationOn() const { return calibration_; }
    bool autoRange() const { return autoRange_; }
    int rangeIndex() const;  // the range in force (the automatic choice while auto)
    bool offsetNulled() const { return field_.offsetNulled(); }
    const ErrorQueue& errorQueue() const { return errors_; }
    bool acquisitionArmed() const { return acquisition_.armed(); }
    uint64_t samplesTaken() const { return acquisition_.samplesTaken(); }
    int64_t timeCounterNs() const { return nowNs_; }

  private:
    enum class Step { Done, Wait };
    struct Pending {
        std::vector<std::string> units;
        size_t next = 0;
        std::vector<Answer> answers;
        bool haveBlock = false;  // an array query of this message took its block
        FetchedBlock block;
        bool measureArmed = false;  // :MEAS / :READ already started the block
        bool overRangeReported = false;
        bool sleepAfter = false;
        std::optional<int64_t> busyUntilNs;  // :CAL:INIT in progress
    };
    struct Refusal {
        int32_t code;
        std::string message;
    };

    void resetState();
    // Lets the instrument's time run to `instrumentNs` and a waiting query go on.
    void runUntil(int64_t instrumentNs);
    // When the query that waits may go on (instrument time); nullopt when none
    // waits or only an outside event (a bus trigger) can help.
    std::optional<int64_t> pendingDueNs() const;
    void run();
    void finish();
    Step execute(const std::string& text);
    Step executeCommand(const CommandMatch& match, const ScpiUnit& unit);
    Step arrayQuery(const CommandMatch& match, const ScpiUnit& unit);
    void answer(std::string bytes, bool arrayBlock = false) {
        pending_->answers.push_back({std::move(bytes), arrayBlock});
    }
    void fail(int32_t code) { errors_.push(code, ErrorMessage(code)); }
    bool rearmAllowed() const { return trigger_.continuous && !asleep_; }
    void rearmIfContinuous();
    double fullScale() const { return kRanges[rangeIndex()].fullScale; }
    int64_t toInstrumentNs(int64_t busNs) const { return busNs - powerOnBusNs_ + config_.timeCounterAtPowerOnNs; }
    int64_t toBusNs(int64_t instrumentNs) const {
        return instrumentNs - config_.timeCounterAtPowerOnNs + powerOnBusNs_;
    }

    InstrumentConfig config_;
    FieldModel field_;
    Acquisition acquisition_;
    ErrorQueue errors_;

    // Settings (the state after *RST).
    TriggerSettings trigger_;
    DataFormat format_ = DataFormat::Ascii;
    bool calibration_ = true;
    bool autoRange_ = true;
    int fixedRange_ = 0;
    int serviceRequestEnable_ = 0, eventStatusEnable_ = 0;

    int64_t powerOnBusNs_ = 0;
    int64_t nowNs_ = 0;  // the time counter
    bool asleep_ = false;
    std::optional<Pending> pending_;
    std::string reply_;
    size_t replyRead_ = 0;
    int64_t replyReadableAtNs_ = 0;
    std::optional<FetchedBlock> lastFetched_;

    // Faults.
    int64_t answerDelayNs_ = 0;
    int64_t offsetNullingNs_ = 2'000'000'000;
    int dropAnswers_ = 0, garbleAnswers_ = 0;
    std::optional<std::string> replacement_;
    std::map<std::string, Refusal> refused_;
    bool errorQueueStuck_ = false;
};

}  // namespace hm::sim
