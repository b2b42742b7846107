// profiles: one row per account, keyed by the account id.
//
// | actor            | read                         | insert   | update   | delete |
// |------------------|------------------------------|----------|----------|--------|
// | the account      | every column                 | own row  | own row  | never  |
// | co-worker        | id, name, avatar_url         | -        | -        | -      |
// | anyone, embedded | id, name, avatar_url         | -        | -        | -      |
// | others/anonymous | nothing                      | -        | -        | -      |
//
// storage_used, storage_limit and avatar_url are kept by the service only;
// the account itself is removed through delete-account.
#include "core/util.hpp"
#include "rest/resources/common.hpp"

namespace tovik::rest::resources {

namespace {

bool shares_a_project(access::access_context& ctx, const std::string& other) {
    if (!ctx.who().user_id) return false;
    const auto& d = ctx.dialect();
    const std::string a = d.placeholder(1), b = d.placeholder(2);
    auto member = [&](const std::string& who) {
        return "(p.user_id = " + who + " OR EXISTS (SELECT 1 FROM project_members m WHERE m.project_id = p.id AND m.user_id = " + who + "))";
    };
    auto res = ctx.conn().query("SELECT 1 FROM projects p WHERE " + member(a) + " AND " + member(b) + " LIMIT 1",
                                {*ctx.who().user_id, other});
    return !res.rows.empty();
}

bool authorize(access::access_context& ctx, access::action act, const json& row, const json* next) {
    const std::string id = text_of(row, "id");
    const bool self = ctx.who().is(id);
    switch (act) {
    case access::action::read: return self || shares_a_project(ctx, id);
    case access::action::insert: return self;
    case access::action::update: return self && next && text_of(*next, "id") == id;
    case access::action::remove: return false;
    }
    return false;
}

// The read rule in SQL: the caller's own row, and those of everybody who
// shares a project with the caller (owner or member on both sides).
std::string readable(const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
    if (!who.user_id) return k_no_rows;
    const std::string me = bound(d, params, *who.user_id);
    const std::string mine = projects_of(me);
    return "id = " + me + " OR id IN (SELECT user_id FROM projects WHERE id IN (" + mine +
           ")) OR id IN (SELECT user_id FROM project_members WHERE project_id IN (" + mine + "))";
}

void redact(access::access_context& ctx, json& row) {
    if (ctx.who().is(text_of(row, "id"))) return;
    json limited = {{"id", row["id"]}, {"name", row["name"]}, {"avatar_url", row["avatar_url"]}};
    row = std::move(limited);
}

void before_insert(write_context& ctx, json& row) {
    // The quota counter starts from what the account already stores (objects
    // may be uploaded before the profile row exists).
    auto res = ctx.conn.query("SELECT COALESCE(SUM(size), 0) FROM storage_objects WHERE owner_id = " +
                                  ctx.access.dialect().placeholder(1),
                              {text_of(row, "id")});
    row["storage_used"] = res.rows.empty() ? 0 : std::get<std::int64_t>(res.rows[0][0]);
}

} // namespace

const resource_def& profiles() {
    static const resource_def def = [] {
        resource_def r;
        r.name = "profiles";
        r.columns = {
            id_column(),
            {"name"}, {"language"}, {"experience_level"}, {"genre"}, {"project_name"},
            {"avatar_url", column_type::text, true, nullptr, protection::server_only_refused},
            {"storage_used", column_type::integer, false, 0, protection::server_only_refused},
            {"storage_limit", column_type::integer, true, nullptr, protection::server_only_refused},
            created_at_column(), updated_at_column(),
        };
        r.authorize = authorize;
        r.embed_card = {"id", "name", "avatar_url"};
        r.redact = redact;
        for (const auto& c : r.columns)
            if (!r.embed_card.contains(c.name)) r.hideable_columns.push_back(c.name);
        r.read_rule_columns = {"id"};
        r.read_condition = readable;
        r.before_insert = before_insert;
        return r;
    }();
    return def;
}

} // namespace tovik::rest::resources
