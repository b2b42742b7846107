// projects: a writing project owned by `user_id`.
//
// | actor                 | read                          | insert   | update                  | delete |
// |-----------------------|-------------------------------|----------|-------------------------|--------|
// | owner                 | every column                  | own rows | every column but owner  | yes    |
// | editor member         | every column                  | -        | all but sharing columns | no     |
// | viewer member         | every column                  | -        | no                      | no     |
// | public visitor        | all but invite-link columns   | -        | no                      | no     |
// | anyone, embedded      | id, title                     | -        | -                       | -      |
//
// Sharing columns: is_public, public_role, invite_token_enabled,
// invite_token_role. invite_token is made here (192 random bits, URL-safe)
// and never taken from a client.
#include "access/rights_changes.hpp"
#include "core/util.hpp"
#include "rest/resources/common.hpp"
#include "storage/object_store.hpp"

namespace tovik::rest::resources {

namespace {

constexpr std::size_t k_invite_token_bytes = 24;
const char* const k_sharing_columns[] = {"is_public", "public_role", "invite_token_enabled", "invite_token_role"};
const char* const k_invite_columns[] = {"invite_token", "invite_token_enabled", "invite_token_role"};

bool sharing_unchanged(const json& a, const json& b) {
    for (const char* c : k_sharing_columns)
        if (a[c] != b[c]) return false;
    return true;
}

bool authorize(access::access_context& ctx, access::action act, const json& row, const json* next) {
    const std::string owner = text_of(row, "user_id");
    switch (act) {
    case access::action::insert: return ctx.who().user_id && ctx.who().is(owner);
    case access::action::read: return access::can_read_content(ctx.role_in(text_of(row, "id")));
    case access::action::update: {
        const auto role = ctx.role_in(text_of(row, "id"));
        if (text_of(*next, "user_id") != owner) return false; // no hand-over of projects
        if (access::is_owner(role)) return true;
        return role.member == access::member_role::editor && sharing_unchanged(row, *next);
    }
    case access::action::remove: return access::is_owner(ctx.role_in(text_of(row, "id")));
    }
    return false;
}

// The read rule in SQL: public projects, the caller's own and those it is
// a member of.
std::string readable(const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
    if (!who.user_id) return "is_public <> 0";
    const std::string me = bound(d, params, *who.user_id);
    return "is_public <> 0 OR user_id = " + me +
           " OR id IN (SELECT project_id FROM project_members WHERE user_id = " + me + ")";
}

void redact(access::access_context& ctx, json& row) {
    if (access::is_member_or_owner(ctx.role_in(text_of(row, "id")))) return;
    for (const char* c : k_invite_columns) row.erase(c);
}

void check_values(const json& row) {
    check_role_value(row, "public_role", "projects", true);
    check_role_value(row, "invite_token_role", "projects", true);
}

void before_insert(write_context&, json& row) {
    check_values(row);
    row["invite_token"] = random_token(k_invite_token_bytes);
}

void before_update(write_context& ctx, const json& old, json& next) {
    check_values(next);
    if (next["invite_token"].is_null()) next["invite_token"] = random_token(k_invite_token_bytes);
    ctx.access.forget(text_of(next, "id"));
    if (!sharing_unchanged(old, next)) access::rights_may_have_shrunk();
}

void before_delete(write_context& ctx, const json& old) {
    // Rows of the project's children go with the foreign keys; the stored
    // objects (files of the project and its character portraits) and the
    // quota they use are released here.
    const std::string id = text_of(old, "id");
    const auto& d = ctx.access.dialect();
    storage::remove_objects_where(ctx.conn, d,
                                  "name IN (SELECT file_path FROM files WHERE project_id = " + d.placeholder(1) +
                                      ") OR name LIKE " + d.placeholder(2) + " ESCAPE '\\'",
                                  {id, "%/characters/" + id + "/%"}, ctx.blobs_to_remove);
    ctx.access.forget(id);
    access::rights_may_have_shrunk();
}

} // namespace

const resource_def& projects() {
    static const resource_def def = [] {
        resource_def r;
        r.name = "projects";
        r.columns = {
            id_column(),
            {"user_id", column_type::uuid, false},
            {"title"}, {"description"}, {"genre"}, {"scratchpad"},
            {"settings", column_type::json_value},
            {"is_public", column_type::boolean, false, false},
            {"public_role"},
            {"invite_token", column_type::text, true, nullptr, protection::server_only_ignored},
            {"invite_token_enabled", column_type::boolean, false, false},
            {"invite_token_role"},
            created_at_column(), updated_at_column(),
        };
        r.relations = {{"profiles", "user_id"}};
        r.authorize = authorize;
        r.embed_card = {"id", "title"};
        r.redact = redact;
        r.hideable_columns = {std::begin(k_invite_columns), std::end(k_invite_columns)};
        r.read_rule_columns = {"id", "user_id"};
        r.read_condition = readable;
        r.before_insert = before_insert;
        r.before_update = before_update;
        r.before_delete = before_delete;
        return r;
    }();
    return def;
}

} // namespace tovik::rest::resources
