#pragma once
// The simulated instruments behind the VISA interface: a USB bus with one or
// more Zorvix instruments that tests plug and unplug, the VISA sessions and
// locks, the time-out of each session, and a transcript of what every
// instrument received. Time comes from the injected clock: a read that waits
// for its reply lets the clock run (sleepMs), so a test on a VirtualClock runs
// whole acquisitions in virtual time.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/InstrumentConfig.h"
#include "platform/sim/SimulatedInstrument.h"
#include "platform/system/Clock.h"
#include "platform/visa/SessionRegistry.h"
#include "platform/visa/Visa.h"

namespace hm::sim {

struct TranscriptEntry {
    enum class Kind { Message, Clear, Trigger };
    Kind kind = Kind::Message;
    std::string resource;    // the instrument's resource name
    std::string text;        // the message as written (empty for a clear or a trigger)
    uint32_t timeoutMs = 0;  // the session's time-out when it arrived
    uint32_t tickMs = 0;     // the clock's tick count when it arrived
};

class SimulatedVisa final : public visa::Visa {
  public:
    // Plugs in the given instruments (by default one, serial 0A5C0123).
    explicit SimulatedVisa(sys::Clock& clock, std::vector<InstrumentConfig> instruments = {InstrumentConfig{}});
    SimulatedVisa(const SimulatedVisa&) = delete;
    SimulatedVisa& operator=(const SimulatedVisa&) = delete;

    // --- the bus ---
    SimulatedInstrument& addInstrument(const InstrumentConfig& config);  // plugged in at once
    // nullptr when no instrument has that serial number.
    SimulatedInstrument* instrument(const std::string& serial);
    SimulatedInstrument& instrument(size_t index = 0) { return *instruments_.at(index).device; }
    size_t instrumentCount() const { return instruments_.size(); }
    // Pulls the instrument out: its sessions lose their connection for good.
    bool unplug(const std::string& serial);
    // Plugs it in again: it powers on (state after *RST, empty error queue).
    bool plug(const std::string& serial);
    bool plugged(const std::string& serial) const;

    // A second VISA client's session (never a reused one), e.g. to hold the lock.
    visa::ViStatus openNewSession(const std::string& resourceName, visa::ViSession& session);
    // Whether a session holds the lock of its instrument.
    bool holdsLock(visa::ViSession session) const;
    bool anyLockHeld() const;
    size_t openSessionCount() const { return sessions_.size(); }

    // --- the transcript ---
    const std::vector<TranscriptEntry>& transcript() const { return transcript_; }
    // The messages only, in order.
    std::vector<std::string> messages() const;
    void clearTranscript() { transcript_.clear(); }
    // Whether messages, clears and triggers are recorded (they are from the
    // start). The program's simulated probe keeps none: it runs for hours and
    // nobody reads its transcript, which would otherwise grow with every block.
    void keepTranscript(bool keep) { keepTranscript_ = keep; }

    // --- visa::Visa ---
    visa::ViStatus findResources(const std::string& expression, std::vector<std::string>& found) override;
    visa::ViStatus open(const std::string& resourceName, visa::ViSession& session) override;
    visa::ViStatus close(visa::ViSession session) override;
    visa::ViStatus write(visa::ViSession session, const std::string& bytes, uint32_t& written) override;
    visa::ViStatus read(visa::ViSession session, uint32_t count, std::string& out) override;
    visa::ViStatus readSTB(visa::ViSession session, uint16_t& statusByte) override;
    visa::ViStatus clear(visa::ViSession session) override;
    visa::ViStatus assertTrigger(visa::ViSession session) override;
    visa::ViStatus lock(visa::ViSession session) override;
    visa::ViStatus unlock(visa::ViSession session) override;
    visa::ViStatus setTimeout(visa::ViSession session, uint32_t milliseconds) override;
    visa::ViStatus getTimeout(visa::ViSession session, uint32_t& milliseconds) override;
    visa::ViStatus sessionFor(const std::string& resourceName, visa::ViSession& session) override;

    static constexpr uint32_t kDefaultTimeoutMs = 2000;  // VISA's default time-out
    static constexpr uint32_t kInfiniteTimeout = 0xFFFFFFFF;

  private:
    struct Slot {
        std::unique_ptr<SimulatedInstrument> device;
        bool plugged = true;
        visa::ViSession lockOwner = 0;  // 0: not locked
        int lockDepth = 0;
    };
    struct Session {
        Slot* slot = nullptr;
        std::string name;
        uint32_t timeoutMs = kDefaultTimeoutMs;
        bool lost = false;
    };

    // Lets the bus time follow the clock and every plugged instrument catch up.
    void sync();
    Slot* slotFor(const std::string& serial);
    const Slot* slotFor(const std::string& serial) const;
    visa::ViStatus newSession(const std::string& resourceName, visa::ViSession& session);
    // The session for an operation: invalid, lost, or locked by another session.
    visa::ViStatus usable(visa::ViSession session, Session*& out, bool respectLock);
    void record(TranscriptEntry::Kind kind, const Session& s, std::string text);

    sys::Clock& clock_;
    std::deque<Slot> instruments_;  // a deque: sessions point at slots
    std::map<visa::ViSession, Session> sessions_;
    visa::SessionRegistry registry_;
    visa::ViSession nextSession_ = 1;
    int64_t busNs_ = 0;
    uint32_t lastTick_ = 0;
    std::vector<TranscriptEntry> transcript_;
    bool keepTranscript_ = true;
};

// VISA resource expressions: "?" one character, "*" any run (so "?*" one or
// more); letters compare without case.
bool VisaExpressionMatches(const std::string& expression, const std::string& name);

}  // namespace hm::sim
