/*
 * Builds a fixed access_tables value whose strings and JSON entries are hard to write back as C++
 * source. One awkward string is made first and reused as label, pattern suffix, table key and JSON
 * text, so each of those places has to be escaped correctly.
 */
#include "emit_fixture.hpp"

#include <limits>

namespace tovik::context::testing {

access_tables emitter_fixture() {
    using nlohmann::json;
    // Quotes, backslashes, a trigraph, a NUL byte, control characters, an
    // octal-looking tail after an escape, and UTF-8.
    static constexpr char k_raw[] =
        "q\"b\\t?\?=n\nnul\0"
        "7end\x01\x7f";
    // The explicit length keeps the NUL inside the literal from ending the string; the minus one
    // drops the terminator.
    const std::string nasty = std::string(k_raw, sizeof k_raw - 1) + "é—🙂";

    access_tables t;
    command_grant plain;
    plain.windows = {"main", "aux-*"};
    t.allowed_commands["plugin:fs|read_file"].push_back(plain);
    // The repeat is deliberate: this key must keep two equal grants.
    t.allowed_commands["plugin:fs|read_file"].push_back(plain);

    command_grant hostile;
    hostile.windows = {nasty};
    hostile.webviews = {"view-?", ""};
    hostile.local = false;
    hostile.remote_pattern = "https://docs.example/*" + nasty;
    hostile.scope = "plugin:fs|scoped" + nasty;
    t.allowed_commands[nasty].push_back(hostile);
    t.denied_commands["plugin:shell|execute"].push_back(plain);

    t.command_scopes[*hostile.scope].allow.push_back(json{{"path", "$TEMP/*"}});
    t.command_scopes[*hostile.scope].deny.push_back(json::array());
    auto& global = t.global_scopes["fs"];
    global.allow.push_back(json{{"path", nasty}});
    global.allow.push_back(json(nullptr));
    global.allow.push_back(json(true));
    global.allow.push_back(json(std::numeric_limits<std::int64_t>::min()));
    // Too large for a signed 64-bit integer, so it has to stay unsigned.
    global.allow.push_back(json(std::numeric_limits<std::uint64_t>::max()));
    global.allow.push_back(json(0.1));
    global.allow.push_back(json(-1e-300));
    global.allow.push_back(json(""));
    global.allow.push_back(json::object());
    global.deny.push_back(
        json{{"nested", json::array({1, "two", json{{nasty, json::array({json::object(), false})}}})}, {"", nasty}});
    t.global_scopes[nasty];  // present with no entries
    t.app_manifest_declared = false;
    return t;
}

}  // namespace tovik::context::testing
