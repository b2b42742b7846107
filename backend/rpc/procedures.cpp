// Remote procedures: the only way a membership comes into being.
//
// accept_invitation {invitation_id}: the invitation must be pending and
// addressed (without regard to case) to the caller's e-mail address. The
// owner is answered true without a membership; an existing member keeps
// their role; otherwise the invitation's role becomes a membership. The
// invitation is used up either way, so a second acceptance is refused with
// the same error as an unknown invitation and never makes a second
// membership (the table's unique (project_id, user_id) holds that too).
//
// accept_invite_link {p_invite_token}: the token must name a project whose
// link is enabled; then the same membership rules with the link's role.
#include "core/errors.hpp"
#include "core/json_body.hpp"
#include "core/util.hpp"
#include "http/pipeline.hpp"

namespace tovik::http {

namespace {

using nlohmann::json;

[[noreturn]] void raise(const std::string& message) {
    throw api_error(error_category::invalid_input, "P0001", message);
}

void require_user(call& c) {
    if (c.actor.anonymous())
        throw api_error(error_category::unauthenticated, "42501", "permission denied: sign in to accept an invitation");
}

// Grants `role` unless the caller owns the project or is a member already.
void join(db::connection& conn, const db::dialect& d, const std::string& project, const std::string& owner,
          const std::string& user, const std::string& role) {
    if (owner == user) return;
    auto existing = conn.query("SELECT 1 FROM project_members WHERE project_id = " + d.placeholder(1) +
                                   " AND user_id = " + d.placeholder(2),
                               {project, user});
    if (!existing.rows.empty()) return;
    const std::string now = now_timestamp();
    conn.execute("INSERT INTO project_members (id, project_id, user_id, role, created_at, updated_at) VALUES (" +
                     d.placeholder(1) + ", " + d.placeholder(2) + ", " + d.placeholder(3) + ", " + d.placeholder(4) +
                     ", " + d.placeholder(5) + ", " + d.placeholder(5) + ")",
                 {new_uuid(), project, user, role == "editor" ? "editor" : "viewer", now});
}

json accept_invitation(call& c, const json& args) {
    require_user(c);
    if (!args.contains("invitation_id") || !args["invitation_id"].is_string() ||
        !is_uuid(args["invitation_id"].get<std::string>()))
        raise("invitation_id must be an invitation id");
    const std::string id = to_lower(args["invitation_id"].get<std::string>());
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        auto res = conn.query("SELECT i.project_id, i.email, i.role, i.status, p.user_id FROM project_invitations i "
                              "JOIN projects p ON p.id = i.project_id WHERE i.id = " + d.placeholder(1),
                              {id});
        // An invitation addressed to someone else is reported exactly like a
        // missing one.
        if (res.rows.empty() || to_lower(std::get<std::string>(res.rows[0][1])) != c.actor.email ||
            std::get<std::string>(res.rows[0][3]) != "pending")
            raise("Invitation not found: it was already answered or withdrawn, or it is addressed to another account");
        const auto& r = res.rows[0];
        join(conn, d, std::get<std::string>(r[0]), std::get<std::string>(r[4]), *c.actor.user_id,
             std::get<std::string>(r[2]));
        conn.execute("DELETE FROM project_invitations WHERE id = " + d.placeholder(1), {id});
    });
    return true;
}

json accept_invite_link(call& c, const json& args) {
    require_user(c);
    if (!args.contains("p_invite_token") || !args["p_invite_token"].is_string())
        raise("p_invite_token must be a token");
    const std::string token = args["p_invite_token"].get<std::string>();
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        auto res = conn.query("SELECT id, user_id, invite_token_role FROM projects WHERE invite_token = " +
                                  d.placeholder(1) + " AND invite_token_enabled = " + d.boolean(true),
                              {token});
        if (token.empty() || res.rows.empty()) raise("Invalid or disabled invite link");
        const auto& r = res.rows[0];
        const std::string role = std::holds_alternative<std::string>(r[2]) ? std::get<std::string>(r[2]) : "viewer";
        join(conn, d, std::get<std::string>(r[0]), std::get<std::string>(r[1]), *c.actor.user_id, role);
    });
    return true;
}

} // namespace

response call_procedure(call& c) {
    auto parsed = c.req.body().empty() ? std::optional<json>(json::object()) : parse_json_body(c.req.body());
    const json args = parsed ? std::move(*parsed) : json();
    if (!parsed || !args.is_object())
        throw api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json");
    json result;
    if (c.tail == "accept_invitation") result = accept_invitation(c, args);
    else if (c.tail == "accept_invite_link") result = accept_invite_link(c, args);
    else
        throw api_error(error_category::not_found, "PGRST202",
                        "Could not find the function public." + c.tail + " in the schema cache");
    return json_response(bhttp::status::ok, result, c.req.version());
}

} // namespace tovik::http
