// chapters and world_elements: the content of a project.
//
// | actor                          | read | insert | update | delete |
// |--------------------------------|------|--------|--------|--------|
// | owner, editor member           | yes  | yes    | yes    | yes    |
// | viewer member                  | yes  | no     | no     | no     |
// | visitor, public role "editor"  | yes  | yes    | yes    | yes    |
// | visitor, public role "viewer"  | yes  | no     | no     | no     |
// | anyone else                    | no   | no     | no     | no     |
//
// A row may move to another project only when the actor may write both.
#include "rest/resources/common.hpp"

namespace tovik::rest::resources {

namespace {

bool authorize_content(access::access_context& ctx, access::action act, const json& row, const json* next) {
    const std::string project = text_of(row, "project_id");
    switch (act) {
    case access::action::read: return access::can_read_content(ctx.role_in(project));
    case access::action::insert:
    case access::action::remove: return access::can_write_content(ctx.role_in(project));
    case access::action::update:
        return access::can_write_content(ctx.role_in(project)) &&
               access::can_write_content(ctx.role_in(text_of(*next, "project_id")));
    }
    return false;
}

// The read rule of content in SQL: the row's project is the actor's own,
// one the actor is a member of (any role), or public, as role_in() decides.
// The actor's projects are few and found by index, once per statement;
// whether a project is public is asked of each other row's own project, by
// key. (A list of the public projects would be built from every public
// project on the server for each request.)
std::function<std::string(const access::actor&, const db::dialect&, std::vector<db::value>&)>
readable_content(const std::string& table) {
    return [table](const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
        const std::string project = d.quote(table) + ".project_id";
        const std::string is_public =
            "EXISTS (SELECT 1 FROM projects p WHERE p.id = " + project + " AND p.is_public <> 0)";
        if (!who.user_id) return is_public;
        const std::string me = bound(d, params, *who.user_id);
        return project + " IN (SELECT id FROM projects WHERE user_id = " + me +
               " UNION ALL SELECT project_id FROM project_members WHERE user_id = " + me + ") OR " + is_public;
    };
}

// The same rule for one project (a placeholder): whether it is the actor's
// own, one the actor is a member of, or public does not depend on the row,
// so the engine answers it once for the whole statement.
std::string readable_content_in(const access::actor& who, const db::dialect& d, std::vector<db::value>& params,
                                const std::string& project) {
    if (!who.user_id)
        return "EXISTS (SELECT 1 FROM projects p WHERE p.id = " + project + " AND p.is_public <> 0)";
    const std::string me = bound(d, params, *who.user_id);
    return "EXISTS (SELECT 1 FROM projects p WHERE p.id = " + project + " AND (p.user_id = " + me +
           " OR p.is_public <> 0)) OR EXISTS (SELECT 1 FROM project_members m WHERE m.project_id = " + project +
           " AND m.user_id = " + me + ")";
}

resource_def content_resource(const std::string& name, const char* name_column, std::vector<column_def> middle) {
    resource_def r;
    r.name = name;
    r.columns.push_back(id_column());
    r.columns.push_back({"project_id", column_type::uuid, false});
    for (auto& c : middle) r.columns.push_back(std::move(c));
    r.columns.push_back({"document_state", column_type::json_value});
    r.columns.push_back(created_at_column());
    r.columns.push_back(updated_at_column());
    r.relations = {{"projects", "project_id"}};
    r.authorize = authorize_content;
    r.read_rule_columns = {"project_id"};
    r.read_condition = readable_content(name);
    r.read_condition_in_project = readable_content_in;
    r.after_write = [name, name_column](write_context& ctx, access::action act, const json* old, const json* next) {
        record_version(ctx, name, name_column, act, old, next);
    };
    return r;
}

} // namespace

const resource_def& chapters() {
    static const resource_def def = content_resource(
        "chapters", "title",
        {{"title"},
         {"content", column_type::json_value},
         {"word_count", column_type::integer, false, 0},
         {"order_index", column_type::integer, false, 0}});
    return def;
}

const resource_def& world_elements() {
    static const resource_def def = content_resource(
        "world_elements", "name",
        {{"type", column_type::text, false},
         {"name"},
         {"description"},
         {"attributes", column_type::json_value}});
    return def;
}

} // namespace tovik::rest::resources
