// The table the host embeds, checked against the exported site folder it was
// generated from: every file is there, byte for byte, and is served as itself.
#include "tovik/context/asset_server.hpp"
#include "tovik/context/embedded_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tovik::context {
extern const embedded_file_table k_tovik_embedded_site;
}

namespace {

namespace fs = std::filesystem;
using tovik::context::k_tovik_embedded_site;

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Request paths need escaping only for the characters that end or escape a
// path; the site's names are otherwise sent as they are.
std::string to_uri_path(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#' || c == ' ') {
            static constexpr char k_hex[] = "0123456789ABCDEF";
            out += '%';
            out += k_hex[static_cast<unsigned char>(c) >> 4];
            out += k_hex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

TEST(SiteTable, HoldsEveryExportedFileByteForByte) {
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TOVIK_SITE_DIR)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string path = "/" + fs::relative(entry.path(), TOVIK_SITE_DIR).generic_string();
        const auto found = tovik::context::find_embedded_file(k_tovik_embedded_site, path);
        ASSERT_TRUE(found.has_value()) << path << " is not in the table (was the site exported again without "
                                                  "touching the stamp?)";
        EXPECT_EQ(*found, read_bytes(entry.path())) << path;
    }
    ASSERT_GT(files, 0u);
    EXPECT_EQ(k_tovik_embedded_site.records.size(), files);
    EXPECT_EQ(k_tovik_embedded_site.displacements.size(), (files + 4) / 5);
}

TEST(SiteTable, ServesEveryFileAsItselfWithTheGivenOrigin) {
    // Both origins the program uses: the window's own scheme and the local
    // HTTP server of the browser mode.
    for (const std::string_view origin : {"tovik://localhost", "http://127.0.0.1:4173"}) {
        for (const auto& record : k_tovik_embedded_site.records) {
            const std::string uri = std::string(origin) + to_uri_path(record.path_view());
            const auto response = tovik::context::serve_page_request(k_tovik_embedded_site, uri, origin);
            EXPECT_EQ(response.status, 200) << uri;
            EXPECT_EQ(response.allow_origin, origin) << uri;
            EXPECT_EQ(response.body, tovik::context::find_embedded_file(k_tovik_embedded_site, record.path_view()))
                << uri;
        }
    }
}

TEST(SiteTable, StartsAtTheStartPage) {
    const auto start = tovik::context::find_embedded_file(k_tovik_embedded_site, "/index.html");
    ASSERT_TRUE(start.has_value());
    for (const std::string_view uri : {"tovik://localhost", "tovik://localhost/", "tovik://localhost/no-such-route"}) {
        const auto response = tovik::context::serve_page_request(k_tovik_embedded_site, uri, "tovik://localhost");
        EXPECT_EQ(response.status, 200) << uri;
        EXPECT_EQ(response.content_type, "text/html") << uri;
        EXPECT_EQ(response.body, *start) << uri;
    }
}

}  // namespace
