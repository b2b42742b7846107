/*
 * Parses version text strictly and orders two parsed versions. parse_version peels the text from
 * the right, first build metadata, then pre-release, and what remains must be three numbers. Small
 * helpers split at dots and judge each piece, and any bad piece makes the whole parse fail.
 * compare relies on that strictness: it can rank numeric identifiers by length because parsing has
 * already refused leading zeros.
 */
#include "plugins/updater/semver.hpp"

#include <algorithm>
#include <charconv>

namespace tovik::plugins::updater {

namespace {

// Empty text is not a number, so this is false for it.
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_chars(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// A numeric field: digits only, no leading zero, fits in 64 bits.
std::optional<std::uint64_t> numeric(std::string_view s) {
    // "0" passes and "01" does not.
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and empty text gives one empty piece. The
// callers' checks then refuse them. The views point into s, which must outlive them.
std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = s.find('.', start);
        parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

std::optional<version> parse_version(std::string_view text) {
    if (!text.empty() && text[0] == 'v') text.remove_prefix(1);
    version v;
    // The plus is handled before the dash because build metadata may contain dashes: "1.0.0+a-b"
    // has no pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        std::string_view build = text.substr(plus + 1);
        for (auto id : split_dots(build))
            if (!identifier_chars(id)) return std::nullopt;
        v.build = std::string(build);
        text = text.substr(0, plus);
    }
    // Only the first dash separates, so "1.0.0-a-b" has the single identifier "a-b".
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto id : split_dots(text.substr(dash + 1))) {
            if (!identifier_chars(id)) return std::nullopt;
            // Numeric identifiers must not have leading zeros.
            if (all_digits(id) && !numeric(id)) return std::nullopt;
            v.pre_release.emplace_back(id);
        }
        text = text.substr(0, dash);
    }
    auto core = split_dots(text);
    if (core.size() != 3) return std::nullopt;
    auto major = numeric(core[0]), minor = numeric(core[1]), patch = numeric(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

int compare(const version& a, const version& b) {
    // Compares rather than subtracts, since a difference of unsigned values would wrap around.
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (int c = cmp(a.major, b.major)) return c;
    if (int c = cmp(a.minor, b.minor)) return c;
    if (int c = cmp(a.patch, b.patch)) return c;
    // A version without pre-release ranks above any pre-release of it.
    if (a.pre_release.empty() || b.pre_release.empty())
        return cmp(a.pre_release.empty() ? 1 : 0, b.pre_release.empty() ? 1 : 0);
    std::size_t n = std::min(a.pre_release.size(), b.pre_release.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& x = a.pre_release[i];
        const std::string& y = b.pre_release[i];
        // For "9" against "10" the lengths 1 and 2 already decide, so 9 ranks lower; a plain text
        // comparison would put "10" first.
        bool xn = all_digits(x), yn = all_digits(y);
        if (xn && yn) {
            // Equal-length digit strings without leading zeros compare as
            // numbers when compared by length first, then lexically.
            if (int c = cmp(x.size(), y.size())) return c;
            if (int c = x.compare(y)) return c < 0 ? -1 : 1;
        } else if (xn != yn) {
            return xn ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
        } else if (int c = x.compare(y)) {
            return c < 0 ? -1 : 1;
        }
    }
    // All shared identifiers are equal here, so the shorter list ranks lower: 1.0.0-alpha comes
    // before 1.0.0-alpha.1.
    return cmp(a.pre_release.size(), b.pre_release.size());
}

}  // namespace tovik::plugins::updater
