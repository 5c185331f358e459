// A VISA library for tests: the VISA C functions the application calls, each
// forwarded to a hm::visa::Visa that the test installs (the simulator), so the
// system-library backend can be run end to end without a vendor library.
// Built in variants without viAssertTrigger or without viOpenDefaultRM to show
// the missing-entry codes.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/visa/Visa.h"
#include "platform/visa/VisaCFunctions.h"

using namespace hm::visa::c;

namespace {
// Handle given out by viOpenDefaultRM; viClose, viFindRsrc, viOpen and viSetAttribute tell the
// manager from sessions by this value.
constexpr ViSession kResourceManager = 0x7F000001;
// Find-list handles count up from here and are not reused within a process.
constexpr ViFindList kFirstFindList = 0x7F100000;
// Both statuses have the high bit set, so as a ViStatus they are negative and read as failures.
constexpr ViStatus kSystemError = static_cast<ViStatus>(0xBFFF0000);
constexpr ViStatus kUnsupportedAttribute = static_cast<ViStatus>(0xBFFF001D);

// Set by hmFakeVisaInstall; the forwarding entries dereference it, so installation must come
// before them.
hm::visa::Visa* target = nullptr;
// Set by viOpenDefaultRM and cleared by viClose on the manager handle; viFindRsrc and viOpen
// refuse to work while it is false.
bool resourceManagerOpen = false;
// Names not yet handed out, per find list; viFindNext takes from the front and viClose drops the
// list.
std::map<ViFindList, std::vector<std::string>> findLists;
ViFindList nextFindList = kFirstFindList;

// Copies at most kFindBufferLength - 1 characters and always writes the terminator, so a longer
// name arrives cut off.
void CopyName(const std::string& name, ViChar desc[]) {
    const size_t n = std::min<size_t>(name.size(), kFindBufferLength - 1);
    std::memcpy(desc, name.data(), n);
    desc[n] = '\0';
}
}  // namespace

extern "C" {

// Exported with default visibility so the test can find and call it in the built library.
__attribute__((visibility("default"))) void hmFakeVisaInstall(hm::visa::Visa* visa) { target = visa; }
__attribute__((visibility("default"))) int hmFakeVisaResourceManagerOpen() { return resourceManagerOpen ? 1 : 0; }

#ifndef HM_FAKE_VISA_WITHOUT_RM
// With no target installed the manager cannot open; otherwise the same fixed handle is given each
// time.
__attribute__((visibility("default"))) ViStatus viOpenDefaultRM(ViSession* vi) {
    if (!target) return kSystemError;
    *vi = kResourceManager;
    resourceManagerOpen = true;
    return 0;
}
#endif

// retCnt counts every match; the first goes into desc and the rest stay under a fresh find-list
// handle for viFindNext, while a non-negative status from the target is passed through as it
// stands.
__attribute__((visibility("default"))) ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViFindList* vi,
                                                           ViUInt32* retCnt, ViChar desc[]) {
    if (sesn != kResourceManager || !resourceManagerOpen) return hm::visa::kErrorInvalidObject;
    std::vector<std::string> found;
    ViStatus status = target->findResources(expr, found);
    if (status < 0) return status;
    *retCnt = static_cast<ViUInt32>(found.size());
    CopyName(found.front(), desc);
    found.erase(found.begin());
    *vi = nextFindList++;
    findLists[*vi] = std::move(found);
    return status;
}

__attribute__((visibility("default"))) ViStatus viFindNext(ViFindList vi, ViChar desc[]) {
    auto it = findLists.find(vi);
    if (it == findLists.end()) return hm::visa::kErrorInvalidObject;
    // An exhausted list answers not-found but stays known until viClose.
    if (it->second.empty()) return hm::visa::kErrorResourceNotFound;
    CopyName(it->second.front(), desc);
    it->second.erase(it->second.begin());
    return 0;
}

// Access mode and open time-out are ignored; vi is written only on success.
__attribute__((visibility("default"))) ViStatus viOpen(ViSession sesn, ViConstString name, ViAccessMode, ViUInt32,
                                                       ViSession* vi) {
    if (sesn != kResourceManager || !resourceManagerOpen) return hm::visa::kErrorInvalidObject;
    hm::visa::ViSession session = 0;
    ViStatus status = target->open(name, session);
    if (status >= 0) *vi = session;
    return status;
}

__attribute__((visibility("default"))) ViStatus viClose(ViObject vi) {
    // The manager handle is checked first, then find lists, and anything else goes to the target.
    if (vi == kResourceManager) {
        resourceManagerOpen = false;
        return 0;
    }
    if (findLists.erase(vi)) return 0;
    return target ? target->close(vi) : hm::visa::kErrorInvalidObject;
}

__attribute__((visibility("default"))) ViStatus viWrite(ViSession vi, const ViByte* buf, ViUInt32 cnt,
                                                        ViUInt32* retCnt) {
    uint32_t written = 0;
    ViStatus status = target->write(vi, std::string(reinterpret_cast<const char*>(buf), cnt), written);
    if (retCnt) *retCnt = written;
    return status;
}

// At most cnt bytes are copied even if the target returned more, and the target's status comes
// back with whatever was copied, so a timed-out read can still deliver partial data.
__attribute__((visibility("default"))) ViStatus viRead(ViSession vi, ViByte* buf, ViUInt32 cnt, ViUInt32* retCnt) {
    std::string out;
    ViStatus status = target->read(vi, cnt, out);
    const size_t n = std::min<size_t>(out.size(), cnt);
    std::memcpy(buf, out.data(), n);
    if (retCnt) *retCnt = static_cast<ViUInt32>(n);
    return status;
}

__attribute__((visibility("default"))) ViStatus viReadSTB(ViSession vi, ViUInt16* status) {
    return target->readSTB(vi, *status);
}

__attribute__((visibility("default"))) ViStatus viClear(ViSession vi) { return target->clear(vi); }

#ifndef HM_FAKE_VISA_WITHOUT_TRIGGER
__attribute__((visibility("default"))) ViStatus viAssertTrigger(ViSession vi, ViUInt16 protocol) {
    // Only the default trigger protocol is accepted.
    if (protocol != kTriggerProtocolDefault) return kSystemError;
    return target->assertTrigger(vi);
}
#endif

__attribute__((visibility("default"))) ViStatus viLock(ViSession vi, ViAccessMode lockType, ViUInt32 timeout,
                                                       ViConstString requestedKey, ViChar accessKey[]) {
    // Only an exclusive lock with zero lock time-out and no keys is accepted; any other form is a
    // system error, which pins how the driver asks for the lock.
    if (lockType != kExclusiveLock || timeout != 0 || requestedKey || accessKey) return kSystemError;
    return target->lock(vi);
}

__attribute__((visibility("default"))) ViStatus viUnlock(ViSession vi) { return target->unlock(vi); }

__attribute__((visibility("default"))) ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue) {
    // On the manager only the find-resource mode is accepted and its value is ignored; on sessions
    // only the time-out can be set.
    if (vi == kResourceManager) return attrName == kAttrFindResourceMode ? 0 : kUnsupportedAttribute;
    if (attrName != hm::visa::kAttrTimeoutValue) return kUnsupportedAttribute;
    return target->setTimeout(vi, static_cast<uint32_t>(attrValue));
}

__attribute__((visibility("default"))) ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void* attrValue) {
    if (attrName != hm::visa::kAttrTimeoutValue) return kUnsupportedAttribute;
    uint32_t ms = 0;
    ViStatus status = target->getTimeout(vi, ms);
    // The value is written as a 32-bit count of milliseconds, and only on success.
    if (status >= 0) std::memcpy(attrValue, &ms, sizeof(ViUInt32));
    return status;
}

}  // extern "C"
