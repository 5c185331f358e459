/*
 * Loads a VISA library at run time with dlopen and resolves its entry points into fn_; until a
 * load succeeds, every call tries again. Each call then checks that its entry point exists, passes
 * its arguments through and, via noteSession, marks the session lost in registry_ when the library
 * reports a lost connection. open reuses a live registered session after probing it. unload closes
 * every registered session, then the resource manager, then the library.
 */
#include "platform/visa/SystemVisa.h"

#include <dlfcn.h>

#include <array>
#include <cstring>

namespace hm::visa {

namespace {
// dlsym gives null for a missing symbol, so every entry point except the two checked at load may
// be null; each call tests its own before use.
template <class Fn>
Fn Entry(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}
}  // namespace

SystemVisa::SystemVisa(std::vector<std::string> libraryNames, LibraryMissingReport onLibraryMissing)
    : libraryNames_(std::move(libraryNames)), onLibraryMissing_(std::move(onLibraryMissing)) {}

// Unloading closes every session and the resource manager while their close routine is still
// loaded.
SystemVisa::~SystemVisa() { unload(); }

ViStatus SystemVisa::ensureLoaded() {
    if (handle_) return kSuccess;
    const ViStatus status = tryLoad();
    // Every VISA call tries again (a library may be installed meanwhile); the
    // report is made once.
    if (status == kErrorLibraryNotFound && !missingReported_ && onLibraryMissing_) {
        missingReported_ = true;
        onLibraryMissing_(libraryNames_);
    }
    return status;
}

ViStatus SystemVisa::tryLoad() {
    void* handle = nullptr;
    // The first name dlopen accepts is used; later names are not tried.
    for (const std::string& name : libraryNames_) {
        // RTLD_NOW resolves every symbol now, so a library with unresolved dependencies fails here
        // rather than at a later call.
        handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
    }
    if (!handle) return kErrorLibraryNotFound;
    Entries fn;
    fn.openDefaultRM = Entry<c::ViOpenDefaultRMFn>(handle, "viOpenDefaultRM");
    fn.findRsrc = Entry<c::ViFindRsrcFn>(handle, "viFindRsrc");
    fn.findNext = Entry<c::ViFindNextFn>(handle, "viFindNext");
    fn.open = Entry<c::ViOpenFn>(handle, "viOpen");
    fn.close = Entry<c::ViCloseFn>(handle, "viClose");
    fn.write = Entry<c::ViWriteFn>(handle, "viWrite");
    fn.read = Entry<c::ViReadFn>(handle, "viRead");
    fn.readSTB = Entry<c::ViReadSTBFn>(handle, "viReadSTB");
    fn.clear = Entry<c::ViClearFn>(handle, "viClear");
    fn.assertTrigger = Entry<c::ViAssertTriggerFn>(handle, "viAssertTrigger");
    fn.lock = Entry<c::ViLockFn>(handle, "viLock");
    fn.unlock = Entry<c::ViUnlockFn>(handle, "viUnlock");
    fn.setAttribute = Entry<c::ViSetAttributeFn>(handle, "viSetAttribute");
    fn.getAttribute = Entry<c::ViGetAttributeFn>(handle, "viGetAttribute");
    // Without the resource manager and the close nothing can be opened or given
    // back: the library counts as missing.
    if (!fn.openDefaultRM || !fn.close) {
        dlclose(handle);
        return kErrorLibraryNotFound;
    }
    c::ViSession rm = 0;
    ViStatus status = fn.openDefaultRM(&rm);
    // A failing resource manager unloads the library again, so the next call retries the whole
    // load; negative statuses are errors, the rest successes or warnings.
    if (status < 0) {
        dlclose(handle);
        return status;
    }
    // Set only after every step succeeded: a non-null handle_ means fn_ and resourceManager_ are
    // usable.
    handle_ = handle;
    fn_ = fn;
    resourceManager_ = rm;
    return kSuccess;
}

void SystemVisa::unload() {
    if (!handle_) return;
    // fn_.close lives in the library, so every close must run before dlclose.
    for (ViSession s : registry_.sessions()) fn_.close(s);
    // A fresh registry, so no session of the old load is handed out after a reload.
    registry_ = SessionRegistry{};
    fn_.close(resourceManager_);
    dlclose(handle_);
    handle_ = nullptr;
    fn_ = Entries{};
    resourceManager_ = 0;
}

ViStatus SystemVisa::noteSession(ViSession session, ViStatus status) {
    // The session stays registered, only marked, so sessionFor still resolves its name to it.
    if (status == kErrorConnectionLost) registry_.markLost(session);
    return status;
}

ViStatus SystemVisa::findResources(const std::string& expression, std::vector<std::string>& found) {
    found.clear();
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.findRsrc || !fn_.findNext) return kErrorNotSupported;
    // The search mode 0 on the resource manager; libraries that do not know the
    // attribute refuse it, which changes nothing about the search itself.
    if (fn_.setAttribute) fn_.setAttribute(resourceManager_, c::kAttrFindResourceMode, 0);
    std::array<c::ViChar, c::kFindBufferLength> desc{};
    c::ViFindList list = 0;
    c::ViUInt32 count = 0;
    // The first match comes back with findRsrc itself and count is the total; the rest come one by
    // one from findNext.
    ViStatus status = fn_.findRsrc(resourceManager_, expression.c_str(), &list, &count, desc.data());
    if (status < 0) return status;
    // Forced NUL so a description filling the whole buffer still ends inside it.
    desc.back() = '\0';
    found.emplace_back(desc.data());
    for (c::ViUInt32 i = 1; i < count; ++i) {
        desc.fill('\0');
        ViStatus next = fn_.findNext(list, desc.data());
        // A failing findNext keeps what was found so far and returns its status.
        if (next < 0) {
            status = next;
            break;
        }
        desc.back() = '\0';
        found.emplace_back(desc.data());
    }
    fn_.close(list);
    return status;
}

ViStatus SystemVisa::open(const std::string& resourceName, ViSession& session) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.open) return kErrorNotSupported;
    if (auto reused = registry_.live(resourceName)) {
        // A session whose instrument went away since its last call is not handed
        // out: one attribute read tells.
        alignas(8) unsigned char probe[16] = {};
        // Without getAttribute the session cannot be probed and is reused; any answer but a lost
        // connection or an invalid object counts as alive.
        const ViStatus alive = fn_.getAttribute ? fn_.getAttribute(*reused, kAttrTimeoutValue, probe) : kSuccess;
        if (alive != kErrorConnectionLost && alive != kErrorInvalidObject) {
            session = *reused;
            return kSuccess;
        }
        // The old entry stays, marked lost: live() skips it, and resolve() prefers the new session
        // registered below.
        registry_.markLost(*reused);
    }
    c::ViSession vi = 0;
    ViStatus status = fn_.open(resourceManager_, resourceName.c_str(), c::kNoLock, 0, &vi);
    if (status < 0) return status;
    // A warning status still registers the session and reaches the caller.
    registry_.add(resourceName, vi);
    session = vi;
    return status;
}

ViStatus SystemVisa::close(ViSession session) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    ViStatus status = fn_.close(session);
    // Whatever the library says, the session is not handed out again.
    registry_.remove(session);
    return status;
}

ViStatus SystemVisa::write(ViSession session, const std::string& bytes, uint32_t& written) {
    written = 0;
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.write) return kErrorNotSupported;
    c::ViUInt32 count = 0;
    ViStatus status = fn_.write(session, reinterpret_cast<const c::ViByte*>(bytes.data()),
                                static_cast<c::ViUInt32>(bytes.size()), &count);
    written = count;
    return noteSession(session, status);
}

ViStatus SystemVisa::read(ViSession session, uint32_t count, std::string& out) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.read) return kErrorNotSupported;
    std::string buffer(count, '\0');
    c::ViUInt32 got = 0;
    ViStatus status = fn_.read(session, reinterpret_cast<c::ViByte*>(buffer.data()), count, &got);
    // Clamped so a library reporting more than count cannot make append read past the buffer; out
    // keeps what it held before.
    if (got > count) got = count;
    out.append(buffer.data(), got);
    return noteSession(session, status);
}

ViStatus SystemVisa::readSTB(ViSession session, uint16_t& statusByte) {
    statusByte = 0;
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.readSTB) return kErrorNotSupported;
    c::ViUInt16 stb = 0;
    ViStatus status = fn_.readSTB(session, &stb);
    // On failure statusByte stays 0.
    if (status >= 0) statusByte = stb;
    return noteSession(session, status);
}

ViStatus SystemVisa::clear(ViSession session) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.clear) return kErrorNotSupported;
    return noteSession(session, fn_.clear(session));
}

ViStatus SystemVisa::assertTrigger(ViSession session) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.assertTrigger) return kErrorNotSupported;
    return noteSession(session, fn_.assertTrigger(session, c::kTriggerProtocolDefault));
}

ViStatus SystemVisa::lock(ViSession session) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.lock) return kErrorNotSupported;
    // An exclusive lock, time-out 0, no key requested or given.
    return noteSession(session, fn_.lock(session, c::kExclusiveLock, 0, nullptr, nullptr));
}

ViStatus SystemVisa::unlock(ViSession session) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.unlock) return kErrorNotSupported;
    return noteSession(session, fn_.unlock(session));
}

ViStatus SystemVisa::setTimeout(ViSession session, uint32_t milliseconds) {
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.setAttribute) return kErrorNotSupported;
    return noteSession(session, fn_.setAttribute(session, kAttrTimeoutValue, milliseconds));
}

ViStatus SystemVisa::getTimeout(ViSession session, uint32_t& milliseconds) {
    milliseconds = 0;
    if (ViStatus s = ensureLoaded(); s < 0) return s;
    if (!fn_.getAttribute) return kErrorNotSupported;
    // The library writes the attribute's own size (32 bits); a zeroed buffer of
    // the widest attribute size keeps a wider write inside it.
    alignas(8) unsigned char value[16] = {};
    ViStatus status = fn_.getAttribute(session, kAttrTimeoutValue, value);
    if (status >= 0) {
        uint32_t ms = 0;
        // memcpy reads the first 32 bits without an aliasing cast.
        std::memcpy(&ms, value, sizeof ms);
        milliseconds = ms;
    }
    return noteSession(session, status);
}

// Answers from the registry without a library call; a name never opened, or only closed, gives
// kErrorInvalidObject.
ViStatus SystemVisa::sessionFor(const std::string& resourceName, ViSession& session) {
    if (ViStatus status = ensureLoaded(); status < 0) return status;
    auto s = registry_.resolve(resourceName);
    if (!s) return kErrorInvalidObject;
    session = *s;
    return kSuccess;
}

}  // namespace hm::visa
