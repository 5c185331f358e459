#pragma once
// A VISA backend that refuses a number of opens (a device the user may not
// access), then passes everything to the backend behind it.
#include "platform/visa/ForwardingVisa.h"

namespace hm::test {

class RefusingOpenVisa final : public visa::ForwardingVisa {
  public:
    static constexpr visa::ViStatus kAccessDenied = static_cast<visa::ViStatus>(0xBFFF00A0);  // no access rights

    RefusingOpenVisa(visa::Visa& inner, int refusals) : ForwardingVisa(inner), refusals_(refusals) {}
    int opensRefused = 0;

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S open(const std::string& name, V& session) override {
        if (!name.empty() && refusals_ != 0) {
            if (refusals_ > 0) --refusals_;
            ++opensRefused;
            return kAccessDenied;
        }
        return ForwardingVisa::open(name, session);
    }

  private:
    int refusals_;  // negative: refuse for ever
};

}  // namespace hm::test
