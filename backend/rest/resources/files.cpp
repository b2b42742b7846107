// files: the index of uploaded objects.
//
// | actor                    | read | insert            | update   | delete |
// |--------------------------|------|-------------------|----------|--------|
// | the uploader (user_id)   | yes  | own, own prefix   | own rows | yes    |
// | owner of the project     | yes  | -                 | no       | yes    |
// | member of the project    | yes  | -                 | no       | no     |
// | public visitor, others   | no   | no                | no       | no     |
//
// A row names an object path, which must lie under the uploader's own
// "<user id>/" prefix, and a project the uploader may write.
#include "rest/resources/common.hpp"

namespace tovik::rest::resources {

namespace {

bool path_is_own(access::access_context& ctx, const json& row) {
    if (!row.contains("file_path") || row["file_path"].is_null()) return true;
    const std::string path = text_of(row, "file_path");
    return ctx.who().user_id && path.rfind(*ctx.who().user_id + "/", 0) == 0;
}

bool project_writable(access::access_context& ctx, const json& row) {
    if (!row.contains("project_id") || row["project_id"].is_null()) return true;
    const auto role = ctx.role_in(text_of(row, "project_id"));
    return access::is_owner(role) || role.member == access::member_role::editor;
}

bool authorize(access::access_context& ctx, access::action act, const json& row, const json* next) {
    const bool mine = ctx.who().is(text_of(row, "user_id"));
    const std::string project = text_of(row, "project_id");
    switch (act) {
    case access::action::read:
        return mine || (!project.empty() && access::is_member_or_owner(ctx.role_in(project)));
    case access::action::insert: return mine && path_is_own(ctx, row) && project_writable(ctx, row);
    case access::action::update:
        return mine && ctx.who().is(text_of(*next, "user_id")) && path_is_own(ctx, *next) &&
               project_writable(ctx, *next);
    case access::action::remove: return mine || (!project.empty() && access::is_owner(ctx.role_in(project)));
    }
    return false;
}

// The read rule in SQL: the caller's uploads, and the files of projects it
// owns or is a member of.
std::string readable(const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
    if (!who.user_id) return k_no_rows;
    const std::string me = bound(d, params, *who.user_id);
    return "user_id = " + me + " OR project_id IN (" + projects_of(me) + ")";
}

} // namespace

const resource_def& files() {
    static const resource_def def = [] {
        resource_def r;
        r.name = "files";
        r.columns = {
            id_column(),
            {"user_id", column_type::uuid, false},
            {"project_id", column_type::uuid},
            {"file_name"}, {"file_path"},
            {"file_size", column_type::integer},
            {"mime_type"},
            created_at_column(), updated_at_column(),
        };
        r.relations = {{"projects", "project_id"}, {"profiles", "user_id"}};
        r.authorize = authorize;
        r.read_rule_columns = {"user_id", "project_id"};
        r.read_condition = readable;
        return r;
    }();
    return def;
}

} // namespace tovik::rest::resources
