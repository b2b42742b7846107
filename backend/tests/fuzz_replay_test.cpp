// Replays the fuzz seeds (and a few hostile strings) through the fuzz entry
// point, so the target keeps building and its checks keep holding.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(query_fuzz, replays_seeds) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(TOVIK_FUZZ_SEEDS_DIR)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), 0);
        ++n;
    }
    EXPECT_GT(n, 0u);
    for (const std::string s : {"select=((((", "select=\"", "id=in.(\"\\", "%00=eq.%00", "order=.", "select=a!!(b)"})
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), 0) << s;
}
