// An actor's standing in one project, resolved once per request and cached:
// owner, member (editor/viewer), public visitor (with the project's public
// role) or none. Every content rule is phrased in these terms.
#pragma once

#include "access/actor.hpp"
#include "db/database.hpp"

#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <string>

namespace tovik::access {

enum class member_role { none, viewer, editor, owner };
enum class public_access { none, viewer, editor };

// Membership and public access are kept apart: a viewer member of a public
// project whose public role is "editor" writes content like any visitor, but
// still counts as a member for member-only reads (the member list, the
// invite link).
struct project_role {
    member_role member = member_role::none;
    public_access pub = public_access::none;
};

inline bool can_read_content(project_role r) {
    return r.member != member_role::none || r.pub != public_access::none;
}
inline bool can_write_content(project_role r) {
    return r.member == member_role::owner || r.member == member_role::editor ||
           r.pub == public_access::editor;
}
inline bool is_member_or_owner(project_role r) { return r.member != member_role::none; }
inline bool is_owner(project_role r) { return r.member == member_role::owner; }

struct project_facts {
    std::string id;
    std::string owner_id;
    bool is_public = false;
    std::string public_role; // "viewer" when empty
};

class access_context {
public:
    access_context(db::connection& conn, const db::dialect& dialect, actor who)
        : conn_(conn), dialect_(dialect), actor_(std::move(who)) {}

    const actor& who() const { return actor_; }
    db::connection& conn() { return conn_; }
    const db::dialect& dialect() const { return dialect_; }

    std::optional<project_facts> project(const std::string& project_id);
    project_role role_in(const std::string& project_id);
    // Forget cached facts after a write that changes them (sharing columns,
    // memberships), so later checks in the same transaction see the change.
    void forget(const std::string& project_id);
    // Facts read together with rows of the project (nothing when it does
    // not exist) and the actor's member role in it (nothing when none),
    // as project() and role_in() would read them; kept unless known.
    void know(const std::string& project_id, std::optional<project_facts> facts,
              std::optional<std::string> member_role);

private:
    project_role role_from(const std::optional<project_facts>& p, const std::optional<std::string>& member_role) const;

    db::connection& conn_;
    const db::dialect& dialect_;
    actor actor_;
    std::map<std::string, std::optional<project_facts>> projects_;
    std::map<std::string, project_role> roles_;
};

} // namespace tovik::access
