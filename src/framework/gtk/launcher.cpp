// Opening addresses with the desktop's default handler, and the rule for
// which addresses may be opened at all.
#include "desktop.hpp"

#include "gobject.hpp"

#include <gio/gio.h>

#include <array>

namespace tovik::fw {

namespace {

// Longer texts are not addresses anybody clicked on.
constexpr std::size_t k_max_url_length = 65536;

// The schemes that may be handed to the desktop, compared exactly as
// written: every address the page's link opener passes on was resolved by
// the browser, which writes schemes in lower case, so any other spelling did
// not come from a link.
constexpr std::array<std::string_view, 4> k_allowed_prefixes = {"http://", "https://", "mailto:", "tel:"};

error refuse(std::string_view url, std::string_view why) {
    std::string shown(url.substr(0, 200));
    if (!g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr)) shown = "(not UTF-8 text)";
    return make_error("scheme", "not opened: " + std::string(why) + ": " + shown);
}

struct g_uri_deleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

}  // namespace

result<void> check_external_url(std::string_view url) {
    if (url.empty()) return refuse(url, "the address is empty");
    if (url.size() > k_max_url_length) return refuse(url, "the address is too long");
    bool known = false;
    for (auto prefix : k_allowed_prefixes) known = known || url.substr(0, prefix.size()) == prefix;
    if (!known) return refuse(url, "only http, https, mailto and tel addresses may be opened");
    // Spaces and control characters have no place in an address, and a line
    // break could smuggle a second one past a handler that splits lines.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return refuse(url, "the address contains spaces or control characters");
    const std::string text(url);
    const std::unique_ptr<GUri, g_uri_deleter> parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!parsed) return refuse(url, "the address is malformed");
    const char* scheme = g_uri_get_scheme(parsed.get());
    const char* host = g_uri_get_host(parsed.get());
    const char* path = g_uri_get_path(parsed.get());
    const bool web = scheme && (g_str_equal(scheme, "http") || g_str_equal(scheme, "https"));
    if (web && !(host && *host)) return refuse(url, "the web address has no host");
    if (!web && !(path && *path)) return refuse(url, "the address has nothing after its scheme");
    return {};
}

namespace gtk {

namespace {

class gio_launcher final : public launcher {
public:
    result<void> open_uri(const std::string& uri) override {
        if (auto checked = check_external_url(uri); !checked) return checked;
        GError* raw_error = nullptr;
        // The desktop's registered handler for the scheme; no shell and no
        // command line are involved, so the address is never parsed as one.
        const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw_error);
        const g_error_ptr err(raw_error);
        if (launched) return {};
        std::string message = std::string("cannot open the address: ") + (err ? err->message : "no handler");
        if (!g_utf8_validate(message.c_str(), -1, nullptr)) message = "cannot open the address";
        return make_error("launch", message);
    }
};

}  // namespace

std::unique_ptr<launcher> make_launcher() { return std::make_unique<gio_launcher>(); }

}  // namespace gtk

}  // namespace tovik::fw
