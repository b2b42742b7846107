#include "tovik/context/asset_server.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace tovik::context {

namespace {

constexpr std::string_view k_start_page = "/index.html";

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes the byte XX; a "%" that does not start two hex digits is kept
// as it is, the way browsers and URL libraries treat a stray percent sign.
std::string percent_decode(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size()) {
            const int hi = hex_value(in[i + 1]);
            const int lo = hex_value(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(in[i]);
    }
    return out;
}

// Replaces every ill-formed UTF-8 sequence with U+FFFD, one replacement per
// maximal ill-formed subpart (the Unicode recommendation, which is also what
// browsers do), so that a decoded key is always valid UTF-8 and can only ever
// match a path the generator wrote.
std::string utf8_lossy(std::string_view in) {
    static constexpr std::string_view k_replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };

    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char second_min = 0x80, second_max = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) second_min = 0xA0;  // overlong
            if (lead == 0xED) second_max = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) second_min = 0x90;  // overlong
            if (lead == 0xF4) second_max = 0x8F;  // above U+10FFFF
        }
        std::size_t good = length == 0 ? 0 : 1;
        while (good != 0 && good < length && i + good < in.size()) {
            const unsigned char c = byte(i + good);
            const unsigned char lo = good == 1 ? second_min : 0x80;
            const unsigned char hi = good == 1 ? second_max : 0xBF;
            if (c < lo || c > hi) break;
            ++good;
        }
        if (length != 0 && good == length) {
            out.append(in.substr(i, length));
            i += length;
        } else {
            out.append(k_replacement);
            i += good == 0 ? 1 : good;
        }
    }
    return out;
}

bool starts_with_ci(std::span<const std::uint8_t> data, std::size_t at, std::string_view upper_pattern) {
    if (data.size() - at < upper_pattern.size()) return false;
    for (std::size_t i = 0; i < upper_pattern.size(); ++i) {
        unsigned char c = data[at + i];
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if (c != static_cast<unsigned char>(upper_pattern[i])) return false;
    }
    return true;
}

bool starts_with_bytes(std::span<const std::uint8_t> data, std::string_view pattern) {
    return data.size() >= pattern.size() &&
           std::equal(pattern.begin(), pattern.end(), data.begin(),
                      [](char p, std::uint8_t d) { return static_cast<std::uint8_t>(p) == d; });
}

// A small content-signature detector in the manner of the common MIME
// sniffers: fixed magic numbers for the binary formats a web export carries,
// and for markup the tag openers the HTML standard's sniffing rules use
// (after leading whitespace, case-insensitive, followed by a space or ">").
// It answers "text/plain" only for a byte-order mark, which the caller
// ignores: a text signature says nothing the extension does not say better.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> data) {
    struct magic {
        std::string_view bytes;
        std::string_view type;
    };
    static constexpr std::array<magic, 12> k_magic{{
        {std::string_view("\x89PNG\r\n\x1A\n", 8), "image/png"},
        {std::string_view("\xFF\xD8\xFF", 3), "image/jpeg"},
        {"GIF87a", "image/gif"},
        {"GIF89a", "image/gif"},
        {std::string_view("\x00\x00\x01\x00", 4), "image/vnd.microsoft.icon"},
        {std::string_view("\x00\x00\x02\x00", 4), "image/x-icon"},
        {"%PDF-", "application/pdf"},
        {"wOFF", "font/woff"},
        {"wOF2", "font/woff2"},
        {std::string_view("\xEF\xBB\xBF", 3), "text/plain"},
        {std::string_view("\xFE\xFF", 2), "text/plain"},
        {std::string_view("\xFF\xFE", 2), "text/plain"},
    }};
    for (const magic& magic_bytes : k_magic) {
        if (starts_with_bytes(data, magic_bytes.bytes)) return magic_bytes.type;
    }
    if (data.size() >= 12 && starts_with_bytes(data, "RIFF") &&
        starts_with_bytes(data.subspan(8), "WEBPVP")) {
        return "image/webp";
    }
    // "BM" alone would also open plenty of text; a bitmap's header carries
    // its file size and four reserved zero bytes right after.
    if (data.size() >= 26 && starts_with_bytes(data, "BM") && data[6] == 0 && data[7] == 0 && data[8] == 0 &&
        data[9] == 0) {
        const std::uint32_t declared = data[2] | (data[3] << 8) | (data[4] << 16) | (std::uint32_t{data[5]} << 24);
        if (declared == data.size()) return "image/bmp";
    }

    std::size_t at = 0;
    while (at < data.size() &&
           (data[at] == ' ' || data[at] == '\t' || data[at] == '\n' || data[at] == '\r' || data[at] == '\f')) {
        ++at;
    }
    static constexpr std::array<std::string_view, 17> k_html_openers{
        "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
        "<A",             "<STYLE", "<TITLE", "<B",    "<BODY",   "<BR", "<P",   "<!--"};
    for (std::string_view opener : k_html_openers) {
        if (!starts_with_ci(data, at, opener)) continue;
        const std::size_t after = at + opener.size();
        // "<!--" needs no terminator; a tag name must end where the tag name
        // ends, so that "<ABBR" or "<Body-part" text is not taken for markup.
        if (opener == "<!--") return "text/html";
        if (after < data.size() && (data[after] == ' ' || data[after] == '>')) return "text/html";
    }
    if (starts_with_ci(data, at, "<?XML")) return "text/xml";
    return std::nullopt;
}

std::string_view content_type_for_extension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return "text/html";
    const std::string_view ext = path.substr(dot + 1);
    struct entry {
        std::string_view ext;
        std::string_view type;
    };
    static constexpr std::array<entry, 16> k_by_extension{{
        {"css", "text/css"},
        {"less", "text/css"},
        {"sass", "text/css"},
        {"styl", "text/css"},
        {"csv", "text/csv"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},
        {"rtf", "application/rtf"},
        {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
        {"bin", "application/octet-stream"},
    }};
    for (const entry& item : k_by_extension) {
        if (item.ext == ext) return item.type;
    }
    // Everything else, ".webmanifest" and ".xml" without a prolog included, is
    // served as a page: the start page's router is the likeliest reader.
    return "text/html";
}

std::vector<std::uint8_t> to_bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The part of the request URI that names a file: query and fragment cut off,
// and empty unless the URI is on the window's own origin. The origin must be
// followed by the path (or nothing): "tovik://localhost.example/x" merely
// shares a prefix with "tovik://localhost" and is another origin.
std::string_view request_path_of(std::string_view uri, std::string_view page_origin) {
    uri = uri.substr(0, uri.find_first_of("?#"));
    if (!uri.starts_with(page_origin)) return {};
    const std::string_view rest = uri.substr(page_origin.size());
    if (!rest.empty() && rest.front() != '/') return {};
    return rest;
}

}  // namespace

std::string lookup_key_for_uri(std::string_view uri, std::string_view page_origin) {
    // Only the window's own origin names files of the table; any other address
    // gets the empty path and so the start page.
    std::string path = utf8_lossy(percent_decode(request_path_of(uri, page_origin)));
    if (path.empty()) {
        path = "index.html";
    } else if (path.front() == '/') {
        path.erase(0, 1);
    }

    // Both separators split, because the table was built from a site folder and
    // a "\" must not smuggle a different path past the component rules. Empty
    // and "." components vanish; ".." stays a literal component, which no path
    // of the table contains, so it can never climb out of the site.
    std::string key;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string_view component = std::string_view(path).substr(start, end - start);
        if (!component.empty() && component != ".") {
            key.push_back('/');
            key.append(component);
        }
        start = end + 1;
    }
    if (key.empty()) key = "/";
    return key;
}

std::string content_type_for(std::string_view path, std::span<const std::uint8_t> data) {
    // SVG first: an SVG file usually opens with "<?xml" or "<svg", and the
    // browser only renders it as an image under its own type.
    if (path.ends_with(".svg")) return "image/svg+xml";
    if (const auto sniffed = sniff_content_type(data); sniffed && *sniffed != "text/plain") {
        return std::string(*sniffed);
    }
    return std::string(content_type_for_extension(path));
}

asset_response serve_page_request(const embedded_file_table& table, std::string_view uri, std::string_view page_origin) {
    const std::string key = lookup_key_for_uri(uri, page_origin);

    // Routes of the static export are files of their own ("/docs.html") and
    // unknown addresses end at the start page, whose client-side router shows
    // the route or its not-found page. A corrupt record is treated as missing
    // so that a damaged file degrades to the next candidate instead of an error.
    const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html", std::string(k_start_page)};
    for (const std::string& candidate : candidates) {
        if (auto bytes = find_embedded_file(table, candidate)) {
            asset_response response;
            response.content_type = content_type_for(candidate, *bytes);
            response.allow_origin = std::string(page_origin);
            response.body = std::move(*bytes);
            return response;
        }
    }

    asset_response response;
    response.status = 500;
    response.content_type = "text/plain";
    response.allow_origin = std::string(page_origin);
    response.body = to_bytes("asset not found: " + std::string(request_path_of(uri, page_origin)));
    return response;
}

}  // namespace tovik::context
