#include "access/project_access.hpp"

namespace tovik::access {

const char* action_name(action a) {
    switch (a) {
    case action::read: return "read";
    case action::insert: return "insert";
    case action::update: return "update";
    case action::remove: return "delete";
    }
    return "?";
}

std::optional<project_facts> access_context::project(const std::string& project_id) {
    auto it = projects_.find(project_id);
    if (it != projects_.end()) return it->second;
    auto res = conn_.query("SELECT id, user_id, is_public, public_role FROM projects WHERE id = " +
                               dialect_.placeholder(1),
                           {project_id});
    std::optional<project_facts> facts;
    if (!res.rows.empty()) {
        const auto& r = res.rows[0];
        project_facts f;
        f.id = std::get<std::string>(r[0]);
        f.owner_id = std::get<std::string>(r[1]);
        f.is_public = std::holds_alternative<std::int64_t>(r[2]) && std::get<std::int64_t>(r[2]) != 0;
        f.public_role = std::holds_alternative<std::string>(r[3]) ? std::get<std::string>(r[3]) : "";
        if (f.public_role.empty()) f.public_role = "viewer";
        facts = f;
    }
    projects_[project_id] = facts;
    return facts;
}

project_role access_context::role_in(const std::string& project_id) {
    auto it = roles_.find(project_id);
    if (it != roles_.end()) return it->second;
    const auto p = project(project_id);
    std::optional<std::string> member;
    if (p && !actor_.is(p->owner_id) && actor_.user_id) {
        auto res = conn_.query("SELECT role FROM project_members WHERE project_id = " + dialect_.placeholder(1) +
                                   " AND user_id = " + dialect_.placeholder(2),
                               {project_id, *actor_.user_id});
        if (!res.rows.empty()) member = std::get<std::string>(res.rows[0][0]);
    }
    return roles_[project_id] = role_from(p, member);
}

project_role access_context::role_from(const std::optional<project_facts>& p,
                                       const std::optional<std::string>& member) const {
    project_role role;
    if (!p) return role;
    if (actor_.is(p->owner_id)) role.member = member_role::owner;
    else if (actor_.user_id && member) role.member = *member == "editor" ? member_role::editor : member_role::viewer;
    // A public project admits everybody, signed in or not, with its public
    // role ("viewer" when the owner left it empty).
    if (p->is_public) role.pub = p->public_role == "editor" ? public_access::editor : public_access::viewer;
    return role;
}

void access_context::know(const std::string& project_id, std::optional<project_facts> facts,
                          std::optional<std::string> member) {
    if (projects_.count(project_id)) return;
    if (facts && facts->public_role.empty()) facts->public_role = "viewer";
    roles_[project_id] = role_from(facts, member);
    projects_[project_id] = std::move(facts);
}

void access_context::forget(const std::string& project_id) {
    projects_.erase(project_id);
    roles_.erase(project_id);
}

} // namespace tovik::access
