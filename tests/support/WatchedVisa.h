#pragma once
// A VISA backend that tells a test of every message written, before it reaches
// the backend behind it: the test looks at the window while the instrument
// works on that message. It also counts the status-byte reads (serial polls).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/visa/ForwardingVisa.h"

namespace hm::test {

class WatchedVisa final : public visa::ForwardingVisa {
  public:
    explicit WatchedVisa(visa::Visa& inner) : ForwardingVisa(inner) {}
    std::function<void(const std::string&)> onWrite;
    size_t statusBytesRead = 0;

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S write(V s, const std::string& b, uint32_t& n) override {
        if (onWrite) onWrite(b);
        return ForwardingVisa::write(s, b, n);
    }
    S readSTB(V s, uint16_t& statusByte) override {
        ++statusBytesRead;
        return ForwardingVisa::readSTB(s, statusByte);
    }
};

}  // namespace hm::test
