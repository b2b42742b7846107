// Answers the web view's page requests from the embedded file table.
//
// Every address the window asks for resolves to a file of the table; unknown
// addresses end at the start page so that the client-side router can render
// the route (or its not-found page) itself.
#pragma once

#include "tovik/context/embedded_files.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::context {

struct asset_response {
    int status = 200;
    std::string content_type;
    // Always the window's own page origin.
    std::string allow_origin;
    std::vector<std::uint8_t> body;
};

// Request URI → lookup key: cut at the first '?' or '#', strip the page origin
// (another origin gives the empty path), percent-decode (invalid UTF-8 becomes
// U+FFFD), map the empty path to "index.html", drop one leading '/', split on
// '/' and '\\' dropping empty and "." components (".." stays), and join as
// "/a/b" without a trailing '/'.
std::string lookup_key_for_uri(std::string_view uri, std::string_view page_origin);

// Content type of a found file: ".svg" first, then the content's signature
// (anything but text/plain wins), then the extension, else "text/html".
std::string content_type_for(std::string_view path, std::span<const std::uint8_t> data);

// Resolves with the fallbacks key, key + ".html", key + "/index.html",
// "/index.html"; 500 "asset not found: <path>" when even the start page is
// missing.
asset_response serve_page_request(const embedded_file_table& table, std::string_view uri, std::string_view page_origin);

}  // namespace tovik::context
