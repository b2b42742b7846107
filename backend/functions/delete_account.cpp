// Function delete-account: removes everything of the calling account in one
// transaction: its projects (with their content, memberships, invitations,
// history and stored objects), its own objects and file rows elsewhere, its
// memberships and the invitations addressed to it, its profile, sessions
// and the account. Entries it wrote in other people's history stay, without
// its id, so those projects keep their log. Answers {success, error}.
#include "access/rights_changes.hpp"
#include "core/errors.hpp"
#include "http/pipeline.hpp"
#include "storage/object_store.hpp"

namespace tovik::http {

namespace {

response delete_account(call& c) {
    const std::string user = *c.actor.user_id;
    std::vector<std::string> blobs;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        const std::string p1 = d.placeholder(1);
        storage::remove_objects_where(
            conn, d,
            "owner_id = " + p1 + " OR name IN (SELECT f.file_path FROM files f JOIN projects p ON p.id = f.project_id "
            "WHERE p.user_id = " + p1 + ")",
            {user}, &blobs);
        auto projects = conn.query("SELECT id FROM projects WHERE user_id = " + p1, {user});
        for (const auto& r : projects.rows)
            storage::remove_objects_where(conn, d, "name LIKE " + p1 + " ESCAPE '\\'",
                                          {"%/characters/" + std::get<std::string>(r[0]) + "/%"}, &blobs);
        conn.execute("DELETE FROM projects WHERE user_id = " + p1, {user});
        conn.execute("DELETE FROM files WHERE user_id = " + p1, {user});
        conn.execute("DELETE FROM project_members WHERE user_id = " + p1, {user});
        conn.execute("DELETE FROM project_invitations WHERE inviter_id = " + p1 + " OR lower(email) = " + d.placeholder(2),
                     {user, c.actor.email});
        conn.execute("UPDATE document_versions SET user_id = NULL WHERE user_id = " + p1, {user});
        conn.execute("DELETE FROM profiles WHERE id = " + p1, {user});
        conn.execute("DELETE FROM auth_users WHERE id = " + p1, {user});
        access::rights_may_have_shrunk();
    });
    c.svc.objects->remove_blobs(blobs);
    return json_response(bhttp::status::ok, {{"success", true}, {"error", nullptr}}, c.req.version());
}

} // namespace

std::vector<route> function_routes() {
    return {{bhttp::verb::post, "/functions/v1/delete-account", error_shape::function, credential::user_token_only,
             rate_class::normal, delete_account}};
}

} // namespace tovik::http
