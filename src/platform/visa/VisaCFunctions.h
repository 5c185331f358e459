#pragma once
// The few functions of the VISA library's C interface that the application
// calls, declared from their documented signatures as pointer types: the
// library is opened at run time and each entry is looked up by name.
#include <cstdint>

namespace hm::visa::c {

using ViStatus = int32_t;
using ViUInt16 = uint16_t;
using ViUInt32 = uint32_t;
using ViSession = ViUInt32;
using ViObject = ViUInt32;
using ViFindList = ViObject;
using ViAccessMode = ViUInt32;
using ViAttr = ViUInt32;
using ViAttrState = uintptr_t;  // as wide as a pointer: 64 bits on a 64-bit system
using ViChar = char;
using ViConstString = const ViChar*;
using ViByte = unsigned char;

inline constexpr ViUInt32 kFindBufferLength = 256;      // VI_FIND_BUFLEN
inline constexpr ViAccessMode kNoLock = 0;              // VI_NO_LOCK
inline constexpr ViAccessMode kExclusiveLock = 1;       // VI_EXCLUSIVE_LOCK
inline constexpr ViUInt16 kTriggerProtocolDefault = 0;  // VI_TRIG_PROT_DEFAULT
inline constexpr ViAttr kAttrFindResourceMode = 0x3FFF0190;

extern "C" {
using ViOpenDefaultRMFn = ViStatus (*)(ViSession* vi);
using ViFindRsrcFn = ViStatus (*)(ViSession sesn, ViConstString expr, ViFindList* vi, ViUInt32* retCnt, ViChar desc[]);
using ViFindNextFn = ViStatus (*)(ViFindList vi, ViChar desc[]);
using ViOpenFn = ViStatus (*)(ViSession sesn, ViConstString name, ViAccessMode mode, ViUInt32 timeout, ViSession* vi);
using ViCloseFn = ViStatus (*)(ViObject vi);
using ViWriteFn = ViStatus (*)(ViSession vi, const ViByte* buf, ViUInt32 cnt, ViUInt32* retCnt);
using ViReadFn = ViStatus (*)(ViSession vi, ViByte* buf, ViUInt32 cnt, ViUInt32* retCnt);
using ViReadSTBFn = ViStatus (*)(ViSession vi, ViUInt16* status);
using ViClearFn = ViStatus (*)(ViSession vi);
using ViAssertTriggerFn = ViStatus (*)(ViSession vi, ViUInt16 protocol);
using ViLockFn = ViStatus (*)(ViSession vi, ViAccessMode lockType, ViUInt32 timeout, ViConstString requestedKey,
                              ViChar accessKey[]);
using ViUnlockFn = ViStatus (*)(ViSession vi);
using ViSetAttributeFn = ViStatus (*)(ViObject vi, ViAttr attrName, ViAttrState attrValue);
using ViGetAttributeFn = ViStatus (*)(ViObject vi, ViAttr attrName, void* attrValue);
}

}  // namespace hm::visa::c
