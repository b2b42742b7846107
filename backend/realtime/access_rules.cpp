#include "realtime/access_rules.hpp"

#include "access/project_access.hpp"
#include "auth/jwt.hpp"
#include "core/util.hpp"
#include "rest/resource.hpp"

#include <array>

namespace tovik::realtime {

namespace {

// Tables whose records are co-edited. The name picks the resource (and so
// its row rules and its quoted identifier); it never enters a statement as
// the client spelled it.
constexpr std::array<std::string_view, 2> k_collab_tables = {"world_elements", "chapters"};

bool plausible_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

} // namespace

std::optional<topic_info> parse_topic(std::string_view topic) {
    if (topic.size() > k_max_topic_length || !topic.starts_with(k_topic_prefix)) return std::nullopt;
    topic.remove_prefix(k_topic_prefix.size());
    topic_info info;
    if (topic.starts_with("presence-")) {
        info.what = topic_info::kind::presence;
        info.id = std::string(topic.substr(9));
        if (!plausible_id(info.id)) return std::nullopt;
        return info;
    }
    if (!topic.starts_with("collab-")) return std::nullopt;
    topic.remove_prefix(7);
    // Table names may hold "_" but not "-", ids hold "-": match the table
    // from the allow-list and take the rest as the id.
    for (auto table : k_collab_tables) {
        if (topic.size() > table.size() + 1 && topic.starts_with(table) && topic[table.size()] == '-') {
            info.what = topic_info::kind::collab;
            info.table = std::string(table);
            info.id = std::string(topic.substr(table.size() + 1));
            if (!plausible_id(info.id)) return std::nullopt;
            return info;
        }
    }
    return std::nullopt;
}

bool access_rules::publishable_key_matches(std::string_view key) const { return constant_time_equal(key, key_); }

credential_result access_rules::resolve(const std::string& token) const {
    credential c;
    if (token.empty() || constant_time_equal(token, key_)) return {c, {}};
    auto verified = auth::verify_jwt(token, secret_, unix_now());
    if (!verified.claims) {
        if (verified.error == auth::jwt_error::expired) return {std::nullopt, "Token has expired"};
        return {std::nullopt, "Invalid token"};
    }
    const auto& claims = *verified.claims;
    if (!claims.contains("sub") || !claims["sub"].is_string() || !claims.contains("session_id") ||
        !claims["session_id"].is_string() || !claims.contains("exp") || !claims["exp"].is_number())
        return {std::nullopt, "Invalid token"};
    c.who.user_id = claims["sub"].get<std::string>();
    c.who.session_id = claims["session_id"].get<std::string>();
    c.expires_at = static_cast<std::int64_t>(claims["exp"].get<double>());
    return {c, {}};
}

rights access_rules::rights_on(const credential& who, const topic_info& topic) const {
    rights r;
    if (who.expires_at != 0 && who.expires_at <= unix_now()) return r;
    database_.transact(false, [&](db::connection& conn) {
        const auto& d = database_.sql_dialect();
        if (who.who.user_id) {
            // A signed-out or deleted session ends every token issued for it.
            auto live = conn.query("SELECT 1 FROM auth_sessions WHERE id = " + d.placeholder(1) +
                                       " AND user_id = " + d.placeholder(2),
                                   {who.who.session_id, *who.who.user_id});
            if (live.rows.empty()) return;
        }
        access::access_context ctx(conn, d, who.who);
        if (topic.what == topic_info::kind::presence) {
            // Presence tells who works on a project and what they have open,
            // which is the members' business: a public project's visitors
            // read its content but may not watch its members.
            r.read = access::is_member_or_owner(ctx.role_in(topic.id));
            return;
        }
        const rest::resource_def* table = rest::find_resource(topic.table);
        if (!table || !table->authorize) return;
        auto found = conn.query("SELECT project_id FROM " + d.quote(table->name) + " WHERE id = " + d.placeholder(1),
                                {topic.id});
        if (found.rows.empty() || !std::holds_alternative<std::string>(found.rows[0][0])) return;
        const nlohmann::json row = {{"id", topic.id}, {"project_id", std::get<std::string>(found.rows[0][0])}};
        r.read = table->authorize(ctx, access::action::read, row, nullptr);
        // Broadcasting an edit changes the record in every peer's editor (and
        // from there in the stored row), so it needs the right to update it.
        r.write = r.read && table->authorize(ctx, access::action::update, row, &row);
    });
    return r;
}

} // namespace tovik::realtime
