/*
 * Entries stay in a vector in the order added, and name lookups walk it from the back so the
 * newest entry wins. Each session number appears at most once, since add first removes any entry
 * with that number.
 */
#include "platform/visa/SessionRegistry.h"

#include <algorithm>

namespace hm::visa {

void SessionRegistry::add(const std::string& resourceName, ViSession session) {
    remove(session);  // a number the library hands out again is a new session
    entries_.push_back(Entry{resourceName, session, false});
}

void SessionRegistry::remove(ViSession session) {
    std::erase_if(entries_, [session](const Entry& e) { return e.session == session; });
}

void SessionRegistry::markLost(ViSession session) {
    for (Entry& e : entries_)
        if (e.session == session) e.lost = true;
}

bool SessionRegistry::contains(ViSession session) const {
    return std::any_of(entries_.begin(), entries_.end(), [session](const Entry& e) { return e.session == session; });
}

std::optional<ViSession> SessionRegistry::live(const std::string& resourceName) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->name == resourceName && !it->lost) return it->session;
    return std::nullopt;
}

// Lost entries are tried only when no live one exists, so a newer lost entry never hides an older
// live one.
std::optional<ViSession> SessionRegistry::resolve(const std::string& resourceName) const {
    if (auto s = live(resourceName)) return s;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->name == resourceName) return it->session;
    return std::nullopt;
}

// A copy, so it stays valid while the registry changes.
std::vector<ViSession> SessionRegistry::sessions() const {
    std::vector<ViSession> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.session);
    return out;
}

}  // namespace hm::visa
