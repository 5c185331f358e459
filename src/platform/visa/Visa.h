#pragma once
// The VISA interface the driver talks through. Status codes are the VISA
// standard's numbers; backends are the system VISA library (loaded at run time)
// and the simulated instrument.
#include <cstdint>
#include <string>
#include <vector>

namespace hm::visa {

using ViStatus = int32_t;
using ViSession = uint32_t;

inline constexpr ViStatus kSuccess = 0;
inline constexpr ViStatus kSuccessMaxCount = 0x3FFF0006;  // VI_SUCCESS_MAX_CNT
inline constexpr ViStatus kErrorInvalidObject = static_cast<ViStatus>(0xBFFF000E);
inline constexpr ViStatus kErrorResourceLocked = static_cast<ViStatus>(0xBFFF000F);
inline constexpr ViStatus kErrorTimeout = static_cast<ViStatus>(0xBFFF0015);
inline constexpr ViStatus kErrorResourceNotFound = static_cast<ViStatus>(0xBFFF0011);
inline constexpr ViStatus kErrorInvalidResourceName = static_cast<ViStatus>(0xBFFF0012);
inline constexpr ViStatus kErrorNotSupported = static_cast<ViStatus>(0xBFFF0067);     // VI_ERROR_NSUP_OPER
inline constexpr ViStatus kErrorLibraryNotFound = static_cast<ViStatus>(0xBFFF009E);  // VI_ERROR_LIBRARY_NFOUND
inline constexpr ViStatus kErrorConnectionLost = static_cast<ViStatus>(0xBFFF00A6);
inline constexpr ViStatus kErrorSessionNotLocked = static_cast<ViStatus>(0xBFFF009C);  // VI_ERROR_SESN_NLOCKED
inline constexpr ViStatus kSuccessNestedExclusive = 0x3FFF009A;                        // VI_SUCCESS_NESTED_EXCLUSIVE
inline constexpr uint32_t kAttrTimeoutValue = 0x3FFF001A;                              // VI_ATTR_TMO_VALUE

class Visa {
  public:
    virtual ~Visa() = default;

    // Every resource name matching a VISA expression; no match: kErrorResourceNotFound.
    virtual ViStatus findResources(const std::string& expression, std::vector<std::string>& found) = 0;
    // Opens a session, reusing a live one already open to the same name.
    virtual ViStatus open(const std::string& resourceName, ViSession& session) = 0;
    virtual ViStatus close(ViSession session) = 0;
    virtual ViStatus write(ViSession session, const std::string& bytes, uint32_t& written) = 0;
    // Appends at most `count` bytes to `out`: kSuccess at the end of a message,
    // kSuccessMaxCount when the count was reached first.
    virtual ViStatus read(ViSession session, uint32_t count, std::string& out) = 0;
    virtual ViStatus readSTB(ViSession session, uint16_t& statusByte) = 0;
    virtual ViStatus clear(ViSession session) = 0;
    virtual ViStatus assertTrigger(ViSession session) = 0;
    virtual ViStatus lock(ViSession session) = 0;  // exclusive, lock time-out 0, no key
    virtual ViStatus unlock(ViSession session) = 0;
    virtual ViStatus setTimeout(ViSession session, uint32_t milliseconds) = 0;
    virtual ViStatus getTimeout(ViSession session, uint32_t& milliseconds) = 0;

    // The session that stands behind a resource name: the newest open session
    // whose connection is alive, else the newest one whose connection was lost;
    // kErrorInvalidObject when no session is open to that name.
    virtual ViStatus sessionFor(const std::string& resourceName, ViSession& session) = 0;
};

}  // namespace hm::visa
