#pragma once
// A VISA backend that refuses a number of opens (a device the user may not
// access), then passes everything to the backend behind it.
#include "platform/visa/Visa.h"

namespace hm::test {

class RefusingOpenVisa final : public visa::Visa {
  public:
    static constexpr visa::ViStatus kAccessDenied = static_cast<visa::ViStatus>(0xBFFF00A0);  // no access rights

    RefusingOpenVisa(visa::Visa& inner, int refusals) : inner_(inner), refusals_(refusals) {}
    int opensRefused = 0;

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S findResources(const std::string& e, std::vector<std::string>& f) override { return inner_.findResources(e, f); }
    S open(const std::string& name, V& session) override {
        if (!name.empty() && refusals_ != 0) {
            if (refusals_ > 0) --refusals_;
            ++opensRefused;
            return kAccessDenied;
        }
        return inner_.open(name, session);
    }
    S close(V s) override { return inner_.close(s); }
    S write(V s, const std::string& b, uint32_t& n) override { return inner_.write(s, b, n); }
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
    int refusals_;  // negative: refuse for ever
};

}  // namespace hm::test
