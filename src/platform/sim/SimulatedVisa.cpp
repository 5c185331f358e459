/*
 * Simulates a VISA library over a set of simulated instruments on a bus whose time follows a
 * millisecond clock. Nearly every call begins with sync(), which turns elapsed ticks into bus
 * nanoseconds and advances each plugged instrument. Sessions point at instrument slots. open()
 * reuses a live session from registry_ for the same resource name, while openNewSession() makes a
 * fresh one. Unplugging marks the slot's sessions lost and frees its lock, and plugging back in
 * powers the instrument on again. read() sleeps on the clock until a reply, the instrument's next
 * event or the timeout, and an optional transcript records messages, clears and triggers.
 */
#include "platform/sim/SimulatedVisa.h"

#include <algorithm>

#include "platform/sim/ScpiParser.h"

namespace hm::sim {

using visa::ViSession;
using visa::ViStatus;

// The match ignores case; "?" takes one character and "*" any run. On a mismatch after a "*", that
// star absorbs one more character and matching retries. For "A*C" against "ABBC", the star absorbs
// "B", then "BB", and "C" matches, giving true.
bool VisaExpressionMatches(const std::string& expression, const std::string& name) {
    const std::string p = Upper(expression), s = Upper(name);
    // Wildcard match with backtracking to the last "*".
    size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (j < s.size()) {
        if (i < p.size() && (p[i] == '?' || p[i] == s[j])) {
            ++i;
            ++j;
        } else if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (star != std::string::npos) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*') ++i;
    return i == p.size();
}

SimulatedVisa::SimulatedVisa(sys::Clock& clock, std::vector<InstrumentConfig> instruments)
    : clock_(clock), lastTick_(clock.tickMs()) {
    for (const InstrumentConfig& c : instruments) addInstrument(c);
}

void SimulatedVisa::sync() {
    const uint32_t tick = clock_.tickMs();
    // Bus time grows in whole milliseconds. Unplugged instruments are not advanced; plug() powers
    // them on at the current bus time instead.
    busNs_ += static_cast<int64_t>(sys::TicksSince(tick, lastTick_)) * 1000000;
    lastTick_ = tick;
    for (Slot& slot : instruments_)
        if (slot.plugged) slot.device->advance(busNs_);
}

SimulatedInstrument& SimulatedVisa::addInstrument(const InstrumentConfig& config) {
    sync();
    Slot& slot = instruments_.emplace_back();
    slot.device = std::make_unique<SimulatedInstrument>(config);
    // Calling sync() first means the new instrument powers on at the current bus time, not a stale
    // one.
    slot.device->powerOn(busNs_);
    return *slot.device;
}

SimulatedVisa::Slot* SimulatedVisa::slotFor(const std::string& serial) {
    for (Slot& slot : instruments_)
        if (slot.device->config().serial == serial) return &slot;
    return nullptr;
}

const SimulatedVisa::Slot* SimulatedVisa::slotFor(const std::string& serial) const {
    for (const Slot& slot : instruments_)
        if (slot.device->config().serial == serial) return &slot;
    return nullptr;
}

SimulatedInstrument* SimulatedVisa::instrument(const std::string& serial) {
    Slot* slot = slotFor(serial);
    return slot ? slot->device.get() : nullptr;
}

bool SimulatedVisa::unplug(const std::string& serial) {
    sync();
    Slot* slot = slotFor(serial);
    // Sessions stay open, but calls through usable() now fail with the connection-lost status;
    // close() still works.
    if (!slot) return false;
    slot->plugged = false;
    slot->lockOwner = 0;
    slot->lockDepth = 0;
    for (auto& [id, s] : sessions_) {
        if (s.slot != slot) continue;
        s.lost = true;
        registry_.markLost(id);
    }
    return true;
}

bool SimulatedVisa::plug(const std::string& serial) {
    sync();
    Slot* slot = slotFor(serial);
    if (!slot) return false;
    // Plugging an instrument that is already plugged changes nothing. Otherwise powerOn() clears
    // its settings, errors and memory.
    if (!slot->plugged) {
        slot->plugged = true;
        slot->device->powerOn(busNs_);
    }
    return true;
}

bool SimulatedVisa::plugged(const std::string& serial) const {
    const Slot* slot = slotFor(serial);
    return slot && slot->plugged;
}

bool SimulatedVisa::holdsLock(ViSession session) const {
    auto it = sessions_.find(session);
    return it != sessions_.end() && it->second.slot->lockOwner == session;
}

bool SimulatedVisa::anyLockHeld() const {
    return std::any_of(instruments_.begin(), instruments_.end(), [](const Slot& s) { return s.lockOwner != 0; });
}

std::vector<std::string> SimulatedVisa::messages() const {
    std::vector<std::string> out;
    for (const TranscriptEntry& e : transcript_)
        if (e.kind == TranscriptEntry::Kind::Message) out.push_back(e.text);
    return out;
}

void SimulatedVisa::record(TranscriptEntry::Kind kind, const Session& s, std::string text) {
    if (!keepTranscript_) return;
    transcript_.push_back(
        TranscriptEntry{kind, s.slot->device->resourceName(), std::move(text), s.timeoutMs, clock_.tickMs()});
}

ViStatus SimulatedVisa::findResources(const std::string& expression, std::vector<std::string>& found) {
    sync();
    found.clear();
    for (const Slot& slot : instruments_) {
        const std::string name = slot.device->resourceName();
        if (slot.plugged && VisaExpressionMatches(expression, name)) found.push_back(name);
    }
    // An empty result is reported as resource-not-found.
    return found.empty() ? visa::kErrorResourceNotFound : visa::kSuccess;
}

ViStatus SimulatedVisa::newSession(const std::string& resourceName, ViSession& session) {
    if (resourceName.empty()) return visa::kErrorInvalidResourceName;
    for (Slot& slot : instruments_) {
        // Names are compared ignoring case. Session ids come from a counter, so a closed id is not
        // handed out again.
        if (!slot.plugged || Upper(slot.device->resourceName()) != Upper(resourceName)) continue;
        session = nextSession_++;
        sessions_[session] = Session{&slot, resourceName, kDefaultTimeoutMs, false};
        return visa::kSuccess;
    }
    return visa::kErrorResourceNotFound;
}

ViStatus SimulatedVisa::open(const std::string& resourceName, ViSession& session) {
    sync();
    // A session already live for this name is returned as is, so two opens can share one session.
    if (auto reused = registry_.live(resourceName)) {
        session = *reused;
        return visa::kSuccess;
    }
    ViStatus status = newSession(resourceName, session);
    if (status == visa::kSuccess) registry_.add(resourceName, session);
    return status;
}

ViStatus SimulatedVisa::openNewSession(const std::string& resourceName, ViSession& session) {
    sync();
    return newSession(resourceName, session);
}

ViStatus SimulatedVisa::close(ViSession session) {
    auto it = sessions_.find(session);
    if (it == sessions_.end()) return visa::kErrorInvalidObject;
    // Closing gives the session's resources back even when its instrument is
    // gone; nothing is left to fail.
    Slot* slot = it->second.slot;
    // The lock is released only if this session owns it. This also happens for a lost session.
    if (slot->lockOwner == session) {
        slot->lockOwner = 0;
        slot->lockDepth = 0;
    }
    sessions_.erase(it);
    registry_.remove(session);
    return visa::kSuccess;
}

ViStatus SimulatedVisa::usable(ViSession session, Session*& out, bool respectLock) {
    auto it = sessions_.find(session);
    if (it == sessions_.end()) return visa::kErrorInvalidObject;
    if (it->second.lost) return visa::kErrorConnectionLost;
    const Slot* slot = it->second.slot;
    // Lock, unlock and timeout calls pass respectLock as false, so they still work while another
    // session holds the lock.
    if (respectLock && slot->lockOwner != 0 && slot->lockOwner != session) return visa::kErrorResourceLocked;
    out = &it->second;
    return visa::kSuccess;
}

ViStatus SimulatedVisa::write(ViSession session, const std::string& bytes, uint32_t& written) {
    written = 0;
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, true); status < 0) return status;
    record(TranscriptEntry::Kind::Message, *s, bytes);
    s->slot->device->receive(bytes);
    written = static_cast<uint32_t>(bytes.size());
    return visa::kSuccess;
}

ViStatus SimulatedVisa::read(ViSession session, uint32_t count, std::string& out) {
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, true); status < 0) return status;
    SimulatedInstrument& device = *s->slot->device;
    const uint32_t timeout = s->timeoutMs;
    const uint32_t start = clock_.tickMs();
    for (;;) {
        // kSuccessMaxCount means count ran out before the reply's end.
        if (device.replyReadable()) return device.takeReply(count, out) ? visa::kSuccess : visa::kSuccessMaxCount;
        const uint32_t elapsed = sys::TicksSince(clock_.tickMs(), start);
        const auto next = device.nextEventBusNs();
        if (timeout == kInfiniteTimeout && !next) return visa::kErrorTimeout;  // nothing could ever arrive
        if (elapsed >= timeout) return visa::kErrorTimeout;
        uint32_t wait = timeout - elapsed;
        if (next) {
            // Rounds up to whole milliseconds: an event 2.5 ms ahead gives 3 ms. The result is
            // clamped between 1 ms and the time left.
            const int64_t ahead = (*next - busNs_ + 999999) / 1000000;
            wait = static_cast<uint32_t>(std::clamp<int64_t>(ahead, 1, wait));
        }
        clock_.sleepMs(wait);
        sync();
    }
}

ViStatus SimulatedVisa::readSTB(ViSession session, uint16_t& statusByte) {
    statusByte = 0;
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, true); status < 0) return status;
    statusByte = s->slot->device->statusByte();
    return visa::kSuccess;
}

ViStatus SimulatedVisa::clear(ViSession session) {
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, true); status < 0) return status;
    record(TranscriptEntry::Kind::Clear, *s, {});
    s->slot->device->deviceClear();
    return visa::kSuccess;
}

ViStatus SimulatedVisa::assertTrigger(ViSession session) {
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, true); status < 0) return status;
    record(TranscriptEntry::Kind::Trigger, *s, {});
    s->slot->device->busTrigger();
    return visa::kSuccess;
}

ViStatus SimulatedVisa::lock(ViSession session) {
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, false); status < 0) return status;
    Slot& slot = *s->slot;
    if (slot.lockOwner == session) {
        // Nested locks are counted, and each one needs its own unlock.
        ++slot.lockDepth;
        return visa::kSuccessNestedExclusive;
    }
    if (slot.lockOwner != 0) return visa::kErrorResourceLocked;  // lock time-out 0: no wait
    slot.lockOwner = session;
    slot.lockDepth = 1;
    return visa::kSuccess;
}

ViStatus SimulatedVisa::unlock(ViSession session) {
    sync();
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, false); status < 0) return status;
    Slot& slot = *s->slot;
    if (slot.lockOwner != session) return visa::kErrorSessionNotLocked;
    // The last unlock frees the slot for other sessions.
    if (--slot.lockDepth <= 0) {
        slot.lockOwner = 0;
        slot.lockDepth = 0;
    }
    return visa::kSuccess;
}

ViStatus SimulatedVisa::setTimeout(ViSession session, uint32_t milliseconds) {
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, false); status < 0) return status;
    s->timeoutMs = milliseconds;
    return visa::kSuccess;
}

ViStatus SimulatedVisa::getTimeout(ViSession session, uint32_t& milliseconds) {
    milliseconds = 0;
    Session* s = nullptr;
    if (ViStatus status = usable(session, s, false); status < 0) return status;
    milliseconds = s->timeoutMs;
    return visa::kSuccess;
}

ViStatus SimulatedVisa::sessionFor(const std::string& resourceName, ViSession& session) {
    // Resolution goes through registry_ only; no session is opened here.
    auto s = registry_.resolve(resourceName);
    if (!s) return visa::kErrorInvalidObject;
    session = *s;
    return visa::kSuccess;
}

}  // namespace hm::sim
