// JSON strings of answers are written by hand (rest/rows.cpp), skipping
// plain text a word of eight bytes at a time: whatever the position of a
// character that needs escaping, in a word or in the bytes after the last
// whole word, the text must read back as it was stored.
#include "rest/resource.hpp"

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(json_text, every_character_reads_back_wherever_it_stands) {
    std::vector<std::string> specials = {"\"", "\\", "\n", "\t", "\r", "\b", "\f", std::string(1, '\0'), "\x1f",
                                         "\x7f", "\xc3\xa9", "\xe2\x82\xac", " ", "/"};
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 36u}) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (const auto& special : specials) {
                const std::string text = std::string(at, 'a') + special + std::string(length - at, 'b');
                std::string out;
                rest::write_json_string(out, text);
                const auto back = nlohmann::json::parse(out, nullptr, false);
                ASSERT_FALSE(back.is_discarded()) << out;
                EXPECT_EQ(back.get<std::string>(), text) << out;
                for (char c : out) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << out;
            }
        }
    }
    std::string out;
    rest::write_json_string(out, "plain words, no escapes at all");
    EXPECT_EQ(out, "\"plain words, no escapes at all\"");
}

} // namespace
} // namespace tovik
