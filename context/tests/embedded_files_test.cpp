// Lookup and decompression over the fixture site's generated table and over
// small tables built in the test.
#include "test_support.hpp"
#include "tovik/context/asset_server.hpp"
#include "tovik/context/embedded_files.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tovik::context {
extern const embedded_file_table k_tovik_fixture_site;
}

namespace {

using tovik::context::brotli_decompress;
using tovik::context::embedded_file_table;
using tovik::context::embedded_record;
using tovik::context::embedded_slot;
using tovik::context::find_embedded_file;
using tovik::context::find_embedded_record;
using tovik::context::k_tovik_fixture_site;
using tovik::test::bytes;
using tovik::test::bytes_of;
using tovik::test::owned_table;

TEST(FixtureTable, EveryFileIsFoundWithItsBytes) {
    const auto files = tovik::test::site_files(TOVIK_FIXTURE_SITE_DIR);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(k_tovik_fixture_site.records.size(), files.size());
    EXPECT_EQ(k_tovik_fixture_site.displacements.size(), (files.size() + 4) / 5);
    for (const auto& [path, bytes] : files) {
        const auto found = find_embedded_file(k_tovik_fixture_site, path);
        ASSERT_TRUE(found.has_value()) << path;
        EXPECT_EQ(*found, bytes) << path;
    }
}

TEST(FixtureTable, EveryRecordSitsWhereItsPathHashes) {
    for (std::size_t i = 0; i < k_tovik_fixture_site.records.size(); ++i) {
        const embedded_record& record = k_tovik_fixture_site.records[i];
        EXPECT_EQ(embedded_slot(k_tovik_fixture_site, record.path_view()), static_cast<std::ptrdiff_t>(i))
            << record.path_view();
        EXPECT_EQ(find_embedded_record(k_tovik_fixture_site, record.path_view()), &record);
    }
}

TEST(FixtureTable, KeysThatAreNotPathsAreNotFound) {
    const std::string_view absent[] = {
        "",
        "/",
        "index.html",                // keys are absolute
        "/INDEX.HTML",               // paths are case-sensitive
        "/index.htm",
        "/index.html/",
        "/dashboard",                // a folder is not a file
        "/notes/chapter%20one.html", // the table holds decoded names
        "/notes/caf\xC3\xA9.html ",
        std::string_view("/index.html\0", 12),
    };
    for (std::string_view key : absent) {
        EXPECT_EQ(find_embedded_record(k_tovik_fixture_site, key), nullptr) << "key: " << key;
        EXPECT_FALSE(find_embedded_file(k_tovik_fixture_site, key).has_value()) << "key: " << key;
    }
}

// Any absent key hashes to some record's slot; the record must then be refused
// by its path, without probing further. The probes below are made to land on
// the slot of "/dashboard.html" and to resemble its path in the ways a weak
// comparison would accept.
TEST(FixtureTable, KeyLandingOnAnotherRecordIsNotFound) {
    const std::string target = "/dashboard.html";
    const std::ptrdiff_t target_slot = embedded_slot(k_tovik_fixture_site, target);
    ASSERT_GE(target_slot, 0);

    struct probe {
        const char* name;
        std::function<std::string(int)> make;
    };
    const probe probes[] = {
        // Same length: caught only by comparing the bytes.
        {"same length", [](int i) {
             std::string s = "/dash" + std::to_string(100000 + i);
             s.resize(15, 'x');
             return s;
         }},
        // The record's path is a prefix: caught only by comparing the lengths.
        {"path as prefix", [&](int i) { return target + "?" + std::to_string(i); }},
        // A prefix of the record's path padded to other lengths.
        {"shorter", [](int i) { return "/d" + std::to_string(i); }},
    };
    for (const probe& observed : probes) {
        std::string key;
        for (int i = 0; i < 1'000'000; ++i) {
            std::string candidate = observed.make(i);
            if (candidate != target && embedded_slot(k_tovik_fixture_site, candidate) == target_slot) {
                key = std::move(candidate);
                break;
            }
        }
        ASSERT_FALSE(key.empty()) << observed.name;
        EXPECT_EQ(find_embedded_record(k_tovik_fixture_site, key), nullptr) << observed.name << ": " << key;
        EXPECT_FALSE(find_embedded_file(k_tovik_fixture_site, key).has_value()) << observed.name << ": " << key;
    }
}

// Slots worked out with an independent SipHash-1-3-128: table key
// 0x0123456789abcdef (k0 = 0), seven records, two displacement pairs. The
// second pair overflows 32 bits for every path that uses it, so the wrapping
// arithmetic and the choice of hash halves are both pinned.
TEST(SlotArithmetic, MatchesKnownAnswers) {
    static const char path[] = "/p";
    const std::vector<embedded_record> records(7, embedded_record{path, 2, nullptr, 0});
    const std::vector<tovik::context::displacement> displacements{{3, 5}, {0xfffffff0u, 0x80000001u}};
    const embedded_file_table table{records, displacements, 0x0123456789abcdefULL};

    const struct {
        std::string_view key;
        std::ptrdiff_t slot;
    } cases[] = {
        {"/index.html", 2},  // bucket 0
        {"/robots.txt", 6},  // bucket 0
        {"/dashboard.html", 0},  // bucket 1
        {"/icon.svg", 3},  // bucket 1
    };
    for (const auto& c : cases) EXPECT_EQ(embedded_slot(table, c.key), c.slot) << c.key;
}

TEST(SlotArithmetic, EmptyTableHasNoSlots) {
    const embedded_file_table empty{};
    EXPECT_EQ(embedded_slot(empty, "/index.html"), -1);
    EXPECT_EQ(find_embedded_record(empty, "/index.html"), nullptr);
    EXPECT_FALSE(find_embedded_file(empty, "/index.html").has_value());
}

bytes pseudo_random(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    bytes b(size);
    for (auto& byte : b) byte = static_cast<std::uint8_t>(rng());
    return b;
}

bytes repetitive(std::size_t size) {
    bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = "Chapter one. The storm came early. "[i % 35];
    return b;
}

TEST(BrotliDecompress, RoundTripsAcrossBufferBoundaries) {
    const struct {
        const char* name;
        bytes content;
    } cases[] = {
        {"empty file", {}},
        {"one byte", {'x'}},
        {"exactly one output buffer", pseudo_random(4096, 1)},
        {"incompressible, many input slices", pseudo_random(200'000, 2)},
        {"highly compressible, output far beyond the initial capacity", repetitive(3'000'000)},
    };
    for (const auto& c : cases) {
        const auto decoded = brotli_decompress(tovik::test::brotli(c.content));
        ASSERT_TRUE(decoded.has_value()) << c.name;
        EXPECT_EQ(*decoded, c.content) << c.name;
    }
}

// Damaged streams, each of which a lenient decoder would half accept.
std::vector<std::pair<std::string, bytes>> damaged_streams() {
    const bytes large = tovik::test::brotli(pseudo_random(20'000, 3));
    const bytes small = tovik::test::brotli(bytes_of("<!DOCTYPE html><title>dashboard</title>"));
    auto cut = [](bytes b, std::size_t n) { return bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); };
    auto append = [](bytes b, const bytes& extra) {
        b.insert(b.end(), extra.begin(), extra.end());
        return b;
    };
    return {
        {"empty stream", {}},
        {"truncated by one byte", cut(large, large.size() - 1)},
        {"truncated inside the first input slice", cut(large, 1000)},
        {"trailing garbage byte", append(small, {0x00})},
        {"trailing garbage after several input slices", append(large, bytes_of("junk"))},
        {"two streams back to back", append(small, small)},
        {"not brotli at all", bytes_of("<!DOCTYPE html><title>plain</title>")},
    };
}

TEST(BrotliDecompress, DamagedStreamsDecodeToNothing) {
    for (const auto& [name, stream] : damaged_streams()) {
        EXPECT_FALSE(brotli_decompress(stream).has_value()) << name;
    }
}

// A damaged record is a missing file: lookup answers nothing and serving
// moves on to the next candidate, here "/dashboard/index.html".
TEST(DamagedRecord, CountsAsMissingAndServingFallsThrough) {
    const bytes start = bytes_of("<!DOCTYPE html><title>start</title>");
    const bytes folder_page = bytes_of("<!DOCTYPE html><title>dashboard folder</title>");
    for (const auto& [name, stream] : damaged_streams()) {
        owned_table owned({
            {"/index.html", tovik::test::brotli(start)},
            {"/dashboard.html", stream},
            {"/dashboard/index.html", tovik::test::brotli(folder_page)},
        });
        EXPECT_NE(find_embedded_record(owned.table(), "/dashboard.html"), nullptr) << name;
        EXPECT_FALSE(find_embedded_file(owned.table(), "/dashboard.html").has_value()) << name;

        const auto response = tovik::context::serve_page_request(owned.table(), "tovik://localhost/dashboard",
                                                                 "tovik://localhost");
        EXPECT_EQ(response.status, 200) << name;
        EXPECT_EQ(response.body, folder_page) << name;
    }
}

TEST(DamagedRecord, DamagedStartPageEndsInAssetNotFound) {
    owned_table owned({
        {"/index.html", bytes_of("not a stream")},
        {"/about.html", tovik::test::brotli(bytes_of("<p>about</p>"))},
    });
    const auto response =
        tovik::context::serve_page_request(owned.table(), "tovik://localhost/missing", "tovik://localhost");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.content_type, "text/plain");
    EXPECT_EQ(response.allow_origin, "tovik://localhost");
    EXPECT_EQ(response.body, bytes_of("asset not found: /missing"));
}

}  // namespace
