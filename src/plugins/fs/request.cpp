/*
 * Turns a call from the page into a request with one JSON argument object, whichever of the two
 * forms it arrived in, and supplies the readers that commands use to take typed values out of it.
 * request_of comes first: it moves the headers of a raw call into the same "path", "rid" and
 * "options" keys a JSON call uses, so the readers need not know the difference. Only data_of looks
 * at has_data, to choose between the raw body and the "data" argument. Bad input comes back as an
 * "argument" error, while flag and options_of fall back to a default instead.
 */
#include "plugins/fs/request.hpp"

#include "framework/gtk/gobject.hpp"
#include "plugins/fs/scope.hpp"

#include <glib.h>

#include <cstring>

namespace tovik::plugins::fs {

// Text that may come from the file system (link targets, names) becomes
// valid UTF-8 before it enters JSON, which only carries Unicode text.
std::string utf8(std::string_view text) {
    // With an explicit length the check also fails on an embedded NUL, so the C string made below
    // is not cut short at one.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    const fw::gtk::g_char_ptr fixed(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return fixed.get();
}

// The caller passes the error number in because building the text may itself change errno. Only
// the path is repaired to UTF-8; `what` goes in as given.
fw::error os_error(std::string_view what, std::string_view path, int err) {
    return fw::make_error("io", std::string(what) + " " + utf8(path) + ": " + std::strerror(err));
}

fw::error bad_argument(std::string_view text) { return fw::make_error("argument", std::string(text)); }

// A whole number that is not negative, however the JSON parser stored it.
std::optional<std::uint64_t> whole(const json& value) {
    // A float is refused even when it has no fraction, so 3.0 yields nothing while 3 is accepted.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

output value(json v) { return output{std::move(v), {}, false}; }
output bytes(std::string b) { return output{nullptr, std::move(b), true}; }

// The map orders its keys by exact case, so a lookup ignoring case has to scan. The result points
// into the map and lasts only as long as that entry; null means there is no such header.
const std::string* header(const std::map<std::string, std::string>& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (same_ascii_insensitive(key, name)) return &value;
    return nullptr;
}

namespace {

fw::result<std::string> percent_decoded(const std::string& text) {
    // NULL also for an encoded NUL byte, which could otherwise cut a path
    // short without anybody noticing.
    const fw::gtk::g_char_ptr decoded(g_uri_unescape_string(text.c_str(), nullptr));
    if (!decoded) return bad_argument("a header value is not valid percent-encoding");
    return std::string(decoded.get());
}

}  // namespace

// Raw calls carry their arguments in headers: "path" (or "rid") and
// "options", percent-encoded.
fw::result<request> request_of(const fw::invoke& call) {
    request req;
    if (!call.raw) {
        // Arguments that are not an object become an empty one, so the readers report a missing
        // argument.
        req.args = call.args.is_object() ? call.args : json::object();
        return req;
    }
    req.data = call.raw_body;
    // Set even for an empty body, so that a raw write of zero bytes is not mistaken for missing
    // data.
    req.has_data = true;
    if (const std::string* path = header(call.headers, "path")) {
        auto decoded = percent_decoded(*path);
        if (!decoded) return decoded.error();
        const std::string& text = decoded.value();
        // Decoding can produce arbitrary bytes: "%FF" is valid percent-encoding but not UTF-8, and
        // JSON strings must be UTF-8. "/tmp/a%20b" passes and becomes "/tmp/a b".
        if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            return bad_argument("the path header is not UTF-8 text");
        req.args["path"] = text;
    }
    if (const std::string* rid = header(call.headers, "rid")) {
        json parsed = json::parse(*rid, nullptr, false);
        // A value that does not parse, or is not a whole number, is left out here, and rid_arg
        // then reports it as missing.
        if (whole(parsed)) req.args["rid"] = parsed;
    }
    if (const std::string* options = header(call.headers, "options")) {
        auto decoded = percent_decoded(*options);
        if (!decoded) return decoded.error();
        json parsed = json::parse(decoded.value(), nullptr, false);
        // Parsing without exceptions yields a discarded value for malformed text, which is neither
        // object nor null and so ends here. An explicit null counts as no options.
        if (!parsed.is_object() && !parsed.is_null()) return bad_argument("the options header is not a JSON object");
        if (parsed.is_object()) req.args["options"] = std::move(parsed);
    }
    return req;
}

// The result refers either into `args` or to the shared empty object, so `args` must outlive it.
const json& options_of(const json& args) {
    static const json empty = json::object();
    auto it = args.find("options");
    return (it != args.end() && it->is_object()) ? *it : empty;
}

bool flag(const json& options, const char* key, bool fallback) {
    auto it = options.find(key);
    return (it != options.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}

fw::result<std::string> text_arg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return bad_argument(std::string("missing argument `") + key + "` (a text)");
    return it->get<std::string>();
}

fw::result<std::uint32_t> rid_arg(const json& args) {
    auto it = args.find("rid");
    auto rid = it == args.end() ? std::nullopt : whole(*it);
    // The range check comes before the narrowing cast; otherwise 4294967296 would wrap to resource
    // 0.
    if (!rid || *rid > 0xffffffffu) return bad_argument("missing argument `rid` (a resource id)");
    return static_cast<std::uint32_t>(*rid);
}

fw::result<std::uint64_t> length_arg(const json& args, const char* key, std::uint64_t fallback) {
    auto it = args.find(key);
    // An explicit null means the same as leaving the argument out.
    if (it == args.end() || it->is_null()) return fallback;
    auto n = whole(*it);
    if (!n) return bad_argument(std::string("argument `") + key + "` must be a whole number");
    return *n;
}

fw::result<mode_t> mode_option(const json& options, mode_t fallback) {
    auto it = options.find("mode");
    if (it == options.end() || it->is_null()) return fallback;
    auto n = whole(*it);
    if (!n) return bad_argument("option `mode` must be a whole number");
    // Only the permission bits: a page never sets set-user-id or sticky bits.
    return static_cast<mode_t>(*n & 0777);
}

// The bytes of a write: the raw body, or `data` as byte values (or as text
// for the text commands).
fw::result<std::string> data_of(const request& req, bool text) {
    // A raw body is returned unchanged, whatever `text` says.
    if (req.has_data) return req.data;
    auto it = req.args.find("data");
    if (it == req.args.end()) return bad_argument("missing argument `data`");
    if (it->is_string()) {
        if (!text) return bad_argument("argument `data` must be a list of byte values");
        return it->get<std::string>();
    }
    if (!it->is_array()) return bad_argument("argument `data` must be a list of byte values");
    std::string out;
    out.reserve(it->size());
    for (const auto& b : *it) {
        // Each element becomes one byte, so [72, 105] gives "Hi"; a single bad element rejects the
        // whole list.
        auto n = whole(b);
        if (!n || *n > 255) return bad_argument("argument `data` must hold byte values from 0 to 255");
        out.push_back(static_cast<char>(*n));
    }
    return out;
}

}  // namespace tovik::plugins::fs
