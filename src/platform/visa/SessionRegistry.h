#pragma once
// The sessions a backend has open, by resource name. An open reuses a live
// session of the same name; a session whose connection was lost is never handed
// out again by an open, but a name still resolves to it (so that calls on it
// report the lost connection) until a new session replaces it.
#include <optional>
#include <string>
#include <vector>

#include "platform/visa/Visa.h"

namespace hm::visa {

class SessionRegistry {
  public:
    void add(const std::string& resourceName, ViSession session);
    void remove(ViSession session);
    void markLost(ViSession session);
    bool contains(ViSession session) const;

    // A session open to the name whose connection is alive (the newest one).
    std::optional<ViSession> live(const std::string& resourceName) const;
    // The session the name stands for: the newest live one, else the newest lost one.
    std::optional<ViSession> resolve(const std::string& resourceName) const;
    // Every session, in the order of opening.
    std::vector<ViSession> sessions() const;

  private:
    struct Entry {
        std::string name;
        ViSession session = 0;
        bool lost = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace hm::visa
