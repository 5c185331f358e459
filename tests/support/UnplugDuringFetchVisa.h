#pragma once
// A simulated bus whose probe can be pulled out in the middle of a block: once
// armed, the probe is unplugged right after the next measurement query has
// been written, so the query's answer never comes.
#include <string>

#include "platform/sim/SimulatedVisa.h"
#include "platform/visa/Visa.h"

namespace hm::test {

class UnplugDuringFetchVisa final : public visa::Visa {
  public:
    explicit UnplugDuringFetchVisa(sim::SimulatedVisa& bus) : bus_(bus) {}

    // The next query of measured arrays unplugs the probe with this serial number.
    void armUnplug(std::string serial) { serial_ = std::move(serial); }
    bool unplugged() const { return unplugged_; }

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S findResources(const std::string& e, std::vector<std::string>& f) override { return bus_.findResources(e, f); }
    S open(const std::string& name, V& session) override { return bus_.open(name, session); }
    S close(V s) override { return bus_.close(s); }
    S write(V s, const std::string& b, uint32_t& n) override {
        const S status = bus_.write(s, b, n);
        if (!serial_.empty() && b.find(":FETC:ARR") != std::string::npos) {
            bus_.unplug(serial_);
            serial_.clear();
            unplugged_ = true;
        }
        return status;
    }
    S read(V s, uint32_t c, std::string& o) override { return bus_.read(s, c, o); }
    S readSTB(V s, uint16_t& b) override { return bus_.readSTB(s, b); }
    S clear(V s) override { return bus_.clear(s); }
    S assertTrigger(V s) override { return bus_.assertTrigger(s); }
    S lock(V s) override { return bus_.lock(s); }
    S unlock(V s) override { return bus_.unlock(s); }
    S setTimeout(V s, uint32_t ms) override { return bus_.setTimeout(s, ms); }
    S getTimeout(V s, uint32_t& ms) override { return bus_.getTimeout(s, ms); }
    S sessionFor(const std::string& n, V& s) override { return bus_.sessionFor(n, s); }

  private:
    sim::SimulatedVisa& bus_;
    std::string serial_;
    bool unplugged_ = false;
};

}  // namespace hm::test
