#include <gtest/gtest.h>

#include "platform/visa/SessionRegistry.h"

namespace hm::visa {
namespace {

TEST(SessionRegistry, OpenReusesOnlyALiveSessionAndANameResolvesToTheNewest) {
    SessionRegistry r;
    EXPECT_FALSE(r.resolve("A"));
    r.add("A", 1);
    r.add("B", 2);
    EXPECT_EQ(r.live("A"), 1u);
    r.markLost(1);
    EXPECT_FALSE(r.live("A"));      // never handed out again
    EXPECT_EQ(r.resolve("A"), 1u);  // but calls on the name still reach it (and fail)
    r.add("A", 3);
    EXPECT_EQ(r.live("A"), 3u);
    EXPECT_EQ(r.resolve("A"), 3u);
    r.remove(3);
    EXPECT_EQ(r.resolve("A"), 1u);
    r.remove(1);
    EXPECT_FALSE(r.resolve("A"));
    EXPECT_EQ(r.sessions(), std::vector<ViSession>{2});
    EXPECT_FALSE(r.resolve("a"));  // names compare exactly
}

}  // namespace
}  // namespace hm::visa
