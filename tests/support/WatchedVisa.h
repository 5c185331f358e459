#pragma once
// A VISA backend that tells a test of every message written, before it reaches
// the backend behind it: the test looks at the window while the instrument
// works on that message.
#include <functional>
#include <string>

#include "platform/visa/Visa.h"

namespace hm::test {

class WatchedVisa final : public visa::Visa {
  public:
    explicit WatchedVisa(visa::Visa& inner) : inner_(inner) {}
    std::function<void(const std::string&)> onWrite;

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S findResources(const std::string& e, std::vector<std::string>& f) override { return inner_.findResources(e, f); }
    S open(const std::string& name, V& session) override { return inner_.open(name, session); }
    S close(V s) override { return inner_.close(s); }
    S write(V s, const std::string& b, uint32_t& n) override {
        if (onWrite) onWrite(b);
        return inner_.write(s, b, n);
    }
    S read(V s, uint32_t c, std::string& o) override { return inner_.read(s, c, o); }
    S readSTB(V s, uint16_t& b) override { return inner_.readSTB(s, b); }
    S clear(V s) override { return inner_.clear(s); }
    S assertTrigger(V s) override { return inner_.assertTrigger(s); }
    S lock(V s) override { return inner_.lock(s); }
    S unlock(V s) override { return inner_.unlock(s); }
    S setTimeout(V s, uint32_t ms) override { return inner_.setTimeout(s, ms); }
    S getTimeout(V s, uint32_t& ms) override { return inner_.getTimeout(s, ms); }
    S sessionFor(const std::string& n, V& s) override { return inner_.sessionFor(n, s); }

  private:
    visa::Visa& inner_;
};

}  // namespace hm::test
