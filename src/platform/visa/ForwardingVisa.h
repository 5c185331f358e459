/*
 * Each override calls the same method on the backend with the same arguments and returns its
 * status unchanged, so out-parameters are filled only as the backend fills them. The backend is
 * held by reference and not owned: it must outlive the layer.
 */
#pragma once
// A Visa that passes every call to the backend behind it: a layer over a
// backend derives from it and overrides only the calls it changes.
#include <string>
#include <vector>

#include "platform/visa/Visa.h"

namespace hm::visa {

class ForwardingVisa : public Visa {
  public:
    explicit ForwardingVisa(Visa& backend) : backend_(backend) {}

    ViStatus findResources(const std::string& expression, std::vector<std::string>& found) override {
        return backend_.findResources(expression, found);
    }
    ViStatus open(const std::string& resourceName, ViSession& session) override {
        return backend_.open(resourceName, session);
    }
    ViStatus close(ViSession session) override { return backend_.close(session); }
    ViStatus write(ViSession session, const std::string& bytes, uint32_t& written) override {
        return backend_.write(session, bytes, written);
    }
    ViStatus read(ViSession session, uint32_t count, std::string& out) override {
        return backend_.read(session, count, out);
    }
    ViStatus readSTB(ViSession session, uint16_t& statusByte) override { return backend_.readSTB(session, statusByte); }
    ViStatus clear(ViSession session) override { return backend_.clear(session); }
    ViStatus assertTrigger(ViSession session) override { return backend_.assertTrigger(session); }
    ViStatus lock(ViSession session) override { return backend_.lock(session); }
    ViStatus unlock(ViSession session) override { return backend_.unlock(session); }
    ViStatus setTimeout(ViSession session, uint32_t milliseconds) override {
        return backend_.setTimeout(session, milliseconds);
    }
    ViStatus getTimeout(ViSession session, uint32_t& milliseconds) override {
        return backend_.getTimeout(session, milliseconds);
    }
    ViStatus sessionFor(const std::string& resourceName, ViSession& session) override {
        return backend_.sessionFor(resourceName, session);
    }

  protected:
    // Protected so a derived layer can call the backend's own method from inside its override,
    // such as a read, without recursing into itself.
    Visa& backend() { return backend_; }

  private:
    // A reference member makes the class non-assignable; a layer is bound to one backend for its
    // life.
    Visa& backend_;
};

}  // namespace hm::visa
