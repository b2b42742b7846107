// Parsing of request bodies with a nesting limit. Serialising and
// comparing JSON recurse, so a body nested a hundred thousand levels deep
// would exhaust a thread's stack; such bodies are refused at the door.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace tovik {

inline constexpr int k_max_json_depth = 128;

// nullopt when the text is not JSON or nests deeper than the limit.
inline std::optional<nlohmann::json> parse_json_body(std::string_view text) {
    struct too_deep {};
    try {
        nlohmann::json out = nlohmann::json::parse(
            text,
            [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                if (depth > k_max_json_depth) throw too_deep{};
                return true;
            },
            true);
        return out;
    } catch (const too_deep&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace tovik
