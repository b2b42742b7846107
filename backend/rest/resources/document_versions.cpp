// document_versions: the change log the service writes (content_versions.cpp).
//
// | actor                  | read | insert | update | delete |
// |------------------------|------|--------|--------|--------|
// | owner, members         | yes  | no     | no     | no     |
// | anyone else            | no   | no     | no     | no     |
#include "rest/resources/common.hpp"

namespace tovik::rest::resources {

const resource_def& document_versions() {
    static const resource_def def = [] {
        resource_def r;
        r.name = "document_versions";
        r.columns = {
            id_column(),
            {"project_id", column_type::uuid, false},
            {"entity_type", column_type::text, false},
            {"entity_id", column_type::uuid, false},
            {"entity_name"},
            {"user_id", column_type::uuid},
            {"action", column_type::text, false},
            {"snapshot", column_type::json_value},
            created_at_column(),
        };
        r.relations = {{"profiles", "user_id"}, {"projects", "project_id"}};
        r.authorize = [](access::access_context& ctx, access::action act, const json& row, const json*) {
            return act == access::action::read && access::is_member_or_owner(ctx.role_in(text_of(row, "project_id")));
        };
        r.read_rule_columns = {"project_id"};
        // The read rule in SQL: the versions of projects the caller owns or
        // is a member of.
        r.read_condition = [](const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
            if (!who.user_id) return std::string(k_no_rows);
            return "project_id IN (" + projects_of(bound(d, params, *who.user_id)) + ")";
        };
        return r;
    }();
    return def;
}

} // namespace tovik::rest::resources
