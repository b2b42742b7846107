// The run-time half of the permission model: deciding whether a page is one
// of the host's own, and whether a call from it may proceed.
#include <algorithm>

#include "tovik/context/access.hpp"

namespace tovik::context {

namespace {

constexpr std::string_view k_plugin_prefix = "plugin:";

char ascii_lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals_ascii(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool is_scheme_char(char c, bool first) noexcept {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The parts of an address that decide its origin. Only the hierarchical form
// "scheme://authority[/path][?query][#fragment]" has one that can be ours.
struct origin {
    std::string_view scheme;
    std::string_view host;
    std::string_view port;  // without the ':'; empty when absent
};

// Reads the origin of an address, refusing (nullopt) anything that is not
// plainly "scheme://host[:port]" followed by the end, "/", "?" or "#". The
// refusals are deliberate: an address with user information
// ("tovik://localhost@evil/"), an empty or stray port, or any space or
// control character is not one the web view reports for its own pages, and
// guessing how another URL parser would read it is how origin checks are
// bypassed. Refusing makes such a page remote, which only ever costs grants.
std::optional<origin> parse_origin(std::string_view url) {
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return std::nullopt;
    }

    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    origin out;
    out.scheme = url.substr(0, colon);
    for (std::size_t i = 0; i < out.scheme.size(); ++i) {
        if (!is_scheme_char(out.scheme[i], i == 0)) return std::nullopt;
    }

    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A backslash is a path separator for web schemes but an ordinary
    // character for a custom one; either way it has no place in a host.
    if (authority.find_first_of("@\\[]") != std::string_view::npos) return std::nullopt;

    const auto port_colon = authority.find(':');
    out.host = authority.substr(0, port_colon);
    if (out.host.empty()) return std::nullopt;
    if (port_colon != std::string_view::npos) {
        out.port = authority.substr(port_colon + 1);
        if (out.port.empty()) return std::nullopt;
        if (!std::all_of(out.port.begin(), out.port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
    }
    return out;
}

// Globs over window and web-view labels: "*" any run of characters, "?" one
// character, everything else literal. The matcher backtracks only to the last
// "*", so its work is bounded by pattern length × label length and it never
// recurses, whatever a page sends as a label.
bool glob_match(std::string_view pattern, std::string_view text) noexcept {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool any_glob_matches(const std::vector<std::string>& patterns, std::string_view label) noexcept {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return glob_match(pattern, label); });
}

// A local grant matches the host's own pages; a remote grant matches a
// remote page whose address its pattern covers (the same glob as labels, over
// the whole address).
bool origin_matches(const command_grant& grant, bool local_page, std::string_view page_url) noexcept {
    if (grant.local) return local_page;
    return !local_page && glob_match(grant.remote_pattern, page_url);
}

call_check refuse(std::string_view command_key) {
    call_check out;
    out.decision = call_check::route::refused;
    out.refusal = "Command " + std::string(command_key) + " not allowed by ACL";
    return out;
}

}  // namespace

// The host's pages live on "tovik://localhost". Its "secure form" is the
// spelling a web view uses when it maps a custom scheme onto web addresses:
// for an origin "http://h" that is "https://h" with the same host and port.
// A custom scheme such as "tovik" has no second spelling: the web view can
// treat the scheme as secure, but the address stays "tovik://localhost", so
// the plain form is the only local one. In particular "http(s)://localhost"
// and "http(s)://tovik.localhost" are remote: any program on this machine can
// serve pages there, and they must not inherit the host's grants.
bool is_local_page(std::string_view page_url, std::string_view page_origin) {
    const auto origin_of = parse_origin(page_origin);
    const auto page = parse_origin(page_url);
    if (!origin_of || !page) return false;

    // Scheme and host compare without regard to ASCII case, as URL parsers
    // lower-case both; the port must be the same text (none for ours).
    const bool same_scheme = iequals_ascii(page->scheme, origin_of->scheme) ||
                             (iequals_ascii(origin_of->scheme, "http") && iequals_ascii(page->scheme, "https"));
    return same_scheme && iequals_ascii(page->host, origin_of->host) && page->port == origin_of->port;
}

std::vector<const command_grant*> check_command_access(const access_tables& tables, std::string_view command_key,
                                                      std::string_view window_label, std::string_view webview_label,
                                                      std::string_view page_url, std::string_view page_origin) {
    const bool local_page = is_local_page(page_url, page_origin);

    // A denial wins over every grant of the same key for pages of its origin,
    // whichever window asks: denying too much is safe, too little is not.
    if (const auto denied = tables.denied_commands.find(command_key); denied != tables.denied_commands.end()) {
        for (const auto& denial : denied->second) {
            if (origin_matches(denial, local_page, page_url)) return {};
        }
    }

    std::vector<const command_grant*> grants;
    const auto allowed = tables.allowed_commands.find(command_key);
    if (allowed == tables.allowed_commands.end()) return grants;
    for (const auto& grant : allowed->second) {
        if (!origin_matches(grant, local_page, page_url)) continue;
        if (any_glob_matches(grant.windows, window_label) || any_glob_matches(grant.webviews, webview_label)) {
            grants.push_back(&grant);
        }
    }
    return grants;
}

call_check check_call(const access_tables& tables, std::string_view command_key, std::string_view window_label,
                     std::string_view webview_label, std::string_view page_url, std::string_view page_origin) {
    call_check out;
    const bool plugin_call = command_key.starts_with(k_plugin_prefix);
    if (plugin_call) {
        // "plugin:fs|read_file" → "fs", "read_file". The first "|" splits, so
        // any further "|" stays in the command name, which no manifest defines.
        const std::string_view rest = command_key.substr(k_plugin_prefix.size());
        const auto bar = rest.find('|');
        if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return refuse(command_key);
        out.decision = call_check::route::plugin;
        out.plugin = std::string(rest.substr(0, bar));
        out.command = std::string(rest.substr(bar + 1));
    } else {
        out.decision = call_check::route::application;
        out.command = std::string(command_key);
    }

    // Plugin calls are always checked; the application's own commands are
    // checked because the program ships their manifest. Tables without it
    // would let the dispatcher decide alone.
    if (plugin_call || tables.app_manifest_declared) {
        out.grants = check_command_access(tables, command_key, window_label, webview_label, page_url, page_origin);
        if (out.grants.empty()) return refuse(command_key);
    }
    return out;
}

}  // namespace tovik::context
