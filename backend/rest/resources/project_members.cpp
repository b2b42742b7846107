// project_members: who besides the owner works on a project.
//
// | actor               | read | insert | update (role) | delete |
// |---------------------|------|--------|---------------|--------|
// | owner               | yes  | no     | yes           | yes    |
// | the member itself   | yes  | no     | no            | yes    |
// | other members       | yes  | no     | no            | no     |
// | anyone else         | no   | no     | no            | no     |
//
// Memberships are created only by accept_invitation and accept_invite_link.
#include "access/rights_changes.hpp"
#include "rest/resources/common.hpp"

namespace tovik::rest::resources {

namespace {

bool authorize(access::access_context& ctx, access::action act, const json& row, const json* next) {
    const std::string project = text_of(row, "project_id");
    const bool self = ctx.who().is(text_of(row, "user_id"));
    switch (act) {
    case access::action::read: return self || access::is_member_or_owner(ctx.role_in(project));
    case access::action::insert: return false;
    case access::action::update:
        return access::is_owner(ctx.role_in(project)) && same_except(row, *next, {"role", "updated_at"});
    case access::action::remove: return self || access::is_owner(ctx.role_in(project));
    }
    return false;
}

// The read rule in SQL: the caller's own memberships, and every membership
// of the projects it owns or is a member of.
std::string readable(const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
    if (!who.user_id) return k_no_rows;
    const std::string me = bound(d, params, *who.user_id);
    return "user_id = " + me + " OR project_id IN (" + projects_of(me) + ")";
}

} // namespace

const resource_def& project_members() {
    static const resource_def def = [] {
        resource_def r;
        r.name = "project_members";
        r.columns = {
            id_column(),
            {"project_id", column_type::uuid, false},
            {"user_id", column_type::uuid, false},
            {"role", column_type::text, false, "viewer"},
            created_at_column(), updated_at_column(),
        };
        r.relations = {{"profiles", "user_id"}, {"projects", "project_id"}};
        r.authorize = authorize;
        r.read_rule_columns = {"project_id", "user_id"};
        r.read_condition = readable;
        r.before_update = [](write_context& ctx, const json&, json& next) {
            check_role_value(next, "role", "project_members", false);
            ctx.access.forget(text_of(next, "project_id"));
        };
        r.after_write = [](write_context& ctx, access::action, const json* old, const json* next) {
            ctx.access.forget(text_of(next ? *next : *old, "project_id"));
            access::rights_may_have_shrunk();
        };
        return r;
    }();
    return def;
}

} // namespace tovik::rest::resources
