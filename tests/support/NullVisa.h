/*
 * A VISA backend that stands for an empty bus: resource search clears the caller's list and
 * reports not found, open fails the same way, and each call on a session returns invalid object,
 * so no session ever exists.
 */
#pragma once
// A VISA backend with no instrument at all: finds nothing, opens nothing.
#include "platform/visa/Visa.h"

namespace hm::test {

class NullVisa final : public visa::Visa {
public:
    // `found` is cleared so a caller never sees names left from an earlier search.
    visa::ViStatus findResources(const std::string&, std::vector<std::string>& found) override {
        found.clear();
        return visa::kErrorResourceNotFound;
    }
    visa::ViStatus open(const std::string&, visa::ViSession&) override { return visa::kErrorResourceNotFound; }
    // Every session handed in is rejected, since open never yields one.
    visa::ViStatus close(visa::ViSession) override { return visa::kErrorInvalidObject; }
    visa::ViStatus write(visa::ViSession, const std::string&, uint32_t&) override { return visa::kErrorInvalidObject; }
    visa::ViStatus read(visa::ViSession, uint32_t, std::string&) override { return visa::kErrorInvalidObject; }
    visa::ViStatus readSTB(visa::ViSession, uint16_t&) override { return visa::kErrorInvalidObject; }
    visa::ViStatus clear(visa::ViSession) override { return visa::kErrorInvalidObject; }
    visa::ViStatus assertTrigger(visa::ViSession) override { return visa::kErrorInvalidObject; }
    visa::ViStatus lock(visa::ViSession) override { return visa::kErrorInvalidObject; }
    visa::ViStatus unlock(visa::ViSession) override { return visa::kErrorInvalidObject; }
    visa::ViStatus setTimeout(visa::ViSession, uint32_t) override { return visa::kErrorInvalidObject; }
    visa::ViStatus getTimeout(visa::ViSession, uint32_t&) override { return visa::kErrorInvalidObject; }
};

}  // namespace hm::test
