// Time stamps, ids and encodings.
#include "core/util.hpp"

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(timestamps, parse_and_format_to_one_form) {
    const std::pair<const char*, const char*> cases[] = {
        {"2025-01-02T03:04:05.000Z", "2025-01-02T03:04:05.000000+00:00"},
        {"2025-01-02T03:04:05Z", "2025-01-02T03:04:05.000000+00:00"},
        {"2025-01-02 03:04:05.1234567+02:00", "2025-01-02T01:04:05.123456+00:00"},
        {"2025-01-02T03:04:05.5-01:30", "2025-01-02T04:34:05.500000+00:00"},
        {"2025-01-02", "2025-01-02T00:00:00.000000+00:00"},
        {"2024-02-29T23:59:59.999999+00:00", "2024-02-29T23:59:59.999999+00:00"},
    };
    for (const auto& [in, out] : cases) {
        const auto tp = parse_timestamp(in);
        ASSERT_TRUE(tp) << in;
        EXPECT_EQ(format_timestamp(*tp), out) << in;
    }
    for (const char* bad : {"", "yesterday", "2025-13-01", "2025-01-02T25:00", "2025-01-02T03:04:05.", "2025-01-02X"})
        EXPECT_FALSE(parse_timestamp(bad)) << bad;
}

TEST(ids, uuid_shape) {
    const auto id = new_uuid();
    EXPECT_TRUE(is_uuid(id));
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(new_uuid(), id);
    for (const char* bad : {"", "not-a-uuid", "0000000-0000-0000-0000-000000000000", "g0000000-0000-0000-0000-000000000000"})
        EXPECT_FALSE(is_uuid(bad)) << bad;
}

TEST(encoding, base64url_and_percent) {
    for (const std::string& s : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)}) {
        const auto enc = base64url_encode(s);
        EXPECT_EQ(enc.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(base64url_decode(enc), s);
    }
    EXPECT_FALSE(base64url_decode("a"));
    EXPECT_FALSE(base64url_decode("ab+/"));
    EXPECT_EQ(percent_decode("a%20b+c", true), "a b c");
    EXPECT_EQ(percent_decode("a%20b+c", false), "a b+c");
    EXPECT_FALSE(percent_decode("%zz", false));
    EXPECT_FALSE(percent_decode("%2", false));
    const auto q = parse_query_string("select=id%2Ctitle&id=eq.1&&flag");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->size(), 3u);
    EXPECT_EQ((*q)[0].second, "id,title");
    EXPECT_EQ((*q)[2].first, "flag");
    EXPECT_EQ(random_token(24).size(), 32u);
}

TEST(encoding, utf8_validation) {
    for (const char* good : {"", "plain", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x93\x96", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(valid_utf8(good)) << good;
    const std::pair<const char*, const char*> bad[] = {
        {"\xff", "byte that never starts a character"},
        {"\x80", "stray continuation byte"},
        {"\xc3", "character cut at the end"},
        {"\xe2\x82", "three-byte character cut short"},
        {"\xc3(", "continuation byte missing"},
        {"\xc0\xaf", "overlong slash"},
        {"\xe0\x80\xaf", "overlong three-byte form"},
        {"\xed\xa0\x80", "surrogate half"},
        {"\xf4\x90\x80\x80", "above U+10FFFF"},
        {"\xf8\x88\x80\x80\x80", "five-byte form"},
    };
    for (const auto& [text, why] : bad) EXPECT_FALSE(valid_utf8(text)) << why;
}

} // namespace
} // namespace tovik
