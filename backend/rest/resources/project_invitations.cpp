// project_invitations: an invitation addressed to an e-mail address.
//
// | actor                    | read | insert | update                        | delete |
// |--------------------------|------|--------|-------------------------------|--------|
// | owner                    | yes  | yes    | yes (not project, inviter)    | yes    |
// | members                  | yes  | no     | no                            | no     |
// | the invitee (by e-mail)  | yes  | no     | status to "declined", nothing else | no |
// | anyone else              | no   | no     | no                            | no     |
//
// The address is stored trimmed and in lower case, so that what the owner
// typed ("  Ana@Example.com ") reaches the account it names; it is still
// matched without regard to case, both here and in equality filters on
// `email`, for rows written before addresses were normalised.
#include "core/util.hpp"
#include "rest/resources/common.hpp"

namespace tovik::rest::resources {

namespace {

bool addressed_to_actor(access::access_context& ctx, const json& row) {
    return !ctx.who().anonymous() && !ctx.who().email.empty() && to_lower(text_of(row, "email")) == ctx.who().email;
}

bool authorize(access::access_context& ctx, access::action act, const json& row, const json* next) {
    const std::string project = text_of(row, "project_id");
    switch (act) {
    case access::action::read:
        return addressed_to_actor(ctx, row) || access::is_member_or_owner(ctx.role_in(project));
    case access::action::insert:
        return access::is_owner(ctx.role_in(project)) && ctx.who().is(text_of(row, "inviter_id")) &&
               text_of(row, "status") == "pending";
    case access::action::update:
        // The inviter is whoever made the invitation, for good: letting it
        // name another account would show that account's card beside the
        // invitation.
        if (access::is_owner(ctx.role_in(project)))
            return text_of(*next, "project_id") == project && (*next)["inviter_id"] == row["inviter_id"];
        return addressed_to_actor(ctx, row) && text_of(*next, "status") == "declined" &&
               same_except(row, *next, {"status", "updated_at"});
    case access::action::remove: return access::is_owner(ctx.role_in(project));
    }
    return false;
}

// Trims the address and lowers its case; refuses what cannot be an address.
void normalise_email(json& row) {
    if (!row.contains("email") || !row["email"].is_string()) return;
    const std::string& typed = row["email"].get_ref<const std::string&>();
    const auto first = typed.find_first_not_of(" \t\r\n");
    const auto last = typed.find_last_not_of(" \t\r\n");
    const std::string address = first == std::string::npos ? std::string() : to_lower(typed.substr(first, last - first + 1));
    const auto at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos ||
        address.find_first_of(" \t\r\n") != std::string::npos)
        throw api_error(error_category::invalid_input, "23514", "email must be an e-mail address");
    row["email"] = address;
}

// The read rule in SQL: invitations to the caller's address (compared in
// lower case, ASCII letters only on both engines, as to_lower() does) and
// those of the projects it owns or is a member of.
std::string readable(const access::actor& who, const db::dialect& d, std::vector<db::value>& params) {
    if (!who.user_id) return k_no_rows;
    std::string cond = "project_id IN (" + projects_of(bound(d, params, *who.user_id)) + ")";
    if (!who.email.empty()) cond += " OR lower(email) = " + bound(d, params, who.email);
    return cond;
}

void check_values(const json& row) {
    check_role_value(row, "role", "project_invitations", false);
    const std::string status = text_of(row, "status");
    if (status != "pending" && status != "declined")
        throw api_error(error_category::invalid_input, "23514",
                        "new row for relation \"project_invitations\" violates check constraint "
                        "\"project_invitations_status_check\"");
}

} // namespace

const resource_def& project_invitations() {
    static const resource_def def = [] {
        resource_def r;
        r.name = "project_invitations";
        r.columns = {
            id_column(),
            {"project_id", column_type::uuid, false},
            {"inviter_id", column_type::uuid},
            {"email", column_type::text, false, nullptr, protection::none, true},
            {"role", column_type::text, false, "viewer"},
            {"status", column_type::text, false, "pending"},
            created_at_column(), updated_at_column(),
        };
        r.relations = {{"projects", "project_id"}, {"profiles", "inviter_id"}};
        r.authorize = authorize;
        r.read_rule_columns = {"project_id", "email"};
        r.read_condition = readable;
        r.before_insert = [](write_context& ctx, json& row) {
            normalise_email(row);
            check_values(row);
            // Left out by the client, the inviter is the caller; any other
            // account is refused by the insert rule.
            if (row["inviter_id"].is_null() && ctx.access.who().user_id) row["inviter_id"] = *ctx.access.who().user_id;
        };
        r.before_update = [](write_context&, const json& old, json& next) {
            // Only a changed address is normalised: an unchanged one must
            // compare equal to the stored row, which the invitee's decline
            // rule relies on.
            if (next["email"] != old["email"]) normalise_email(next);
            check_values(next);
        };
        return r;
    }();
    return def;
}

} // namespace tovik::rest::resources
