#pragma once
// A simulated bus whose probe can be pulled out in the middle of a block: once
// armed, the probe is unplugged right after the next measurement query has
// been written, so the query's answer never comes.
#include <string>

#include "platform/sim/SimulatedVisa.h"
#include "platform/visa/ForwardingVisa.h"

namespace hm::test {

class UnplugDuringFetchVisa final : public visa::ForwardingVisa {
  public:
    explicit UnplugDuringFetchVisa(sim::SimulatedVisa& bus) : ForwardingVisa(bus), bus_(bus) {}

    // The next query of measured arrays unplugs the probe with this serial number.
    void armUnplug(std::string serial) { serial_ = std::move(serial); }
    bool unplugged() const { return unplugged_; }

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S write(V s, const std::string& b, uint32_t& n) override {
        const S status = bus_.write(s, b, n);
        if (!serial_.empty() && b.find(":FETC:ARR") != std::string::npos) {
            bus_.unplug(serial_);
            serial_.clear();
            unplugged_ = true;
        }
        return status;
    }

  private:
    sim::SimulatedVisa& bus_;
    std::string serial_;
    bool unplugged_ = false;
};

}  // namespace hm::test
