// Version precedence as the updater decides "newer".
#include "plugins/updater/semver.hpp"

#include <gtest/gtest.h>

namespace tovik::test {
namespace {

using plugins::updater::compare;
using plugins::updater::parse_version;

int sign(int v) { return (v > 0) - (v < 0); }

TEST(Semver, PrecedenceFollowsTheSemverRules) {
    struct test_case {
        std::string a, b;
        int expected;  // sign of compare(a, b)
    };
    const std::vector<test_case> cases = {
        {"0.1.4", "0.1.3", 1},
        {"0.1.3", "0.1.3", 0},
        {"0.1.2", "0.1.3", -1},
        {"0.1.10", "0.1.9", 1},    // numeric, not text, comparison
        {"0.2.0", "0.1.99", 1},
        {"1.0.0", "0.99.99", 1},
        {"v0.1.4", "0.1.3", 1},    // leading v tolerated
        {"0.1.3+build.7", "0.1.3", 0},  // build metadata ignored
        {"0.1.3-rc.1", "0.1.3", -1},    // a pre-release is below its release
        {"0.1.4-beta.1", "0.1.3", 1},
        // The ordered chain from the semver document.
        {"1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},  // numeric below alphanumeric
        {"1.0.0-alpha.beta", "1.0.0-beta", -1},
        {"1.0.0-beta", "1.0.0-beta.2", -1},
        {"1.0.0-beta.2", "1.0.0-beta.11", -1},      // numeric identifiers by value
        {"1.0.0-beta.11", "1.0.0-rc.1", -1},
        {"1.0.0-rc.1", "1.0.0", -1},
        {"1.0.0-Z", "1.0.0-a", -1},                 // ASCII order for text
        {"18446744073709551615.0.0", "18446744073709551614.0.0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        auto a = parse_version(c.a);
        auto b = parse_version(c.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(sign(compare(*a, *b)), c.expected);
        EXPECT_EQ(sign(compare(*b, *a)), -c.expected);
    }
}

TEST(Semver, InvalidVersionsAreRefused) {
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b",
                             "1.2.3+", "1.2.3+a..b", "a.b.c", " 1.2.3", "1.2.3 ", "-1.2.3", "1.2.3-beta!",
                             "18446744073709551616.0.0", "../../1.2.3", "1.2.3/x", "vv1.2.3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_version(text).has_value());
    }
}

}  // namespace
}  // namespace tovik::test
