// Shared pieces of the resource definitions: the columns every table has,
// and small readers for row fields.
#pragma once

#include "core/errors.hpp"
#include "rest/resource.hpp"

namespace tovik::rest::resources {

inline column_def id_column() { return {"id", column_type::uuid, false}; }
inline column_def created_at_column() { return {"created_at", column_type::timestamp, false}; }
inline column_def updated_at_column() { return {"updated_at", column_type::timestamp, false}; }

inline std::string text_of(const json& row, const char* key) {
    if (!row.contains(key) || !row[key].is_string()) return {};
    return row[key].get<std::string>();
}

inline bool same_except(const json& a, const json& b, std::initializer_list<const char*> allowed) {
    for (auto& [k, v] : a.items()) {
        bool skip = false;
        for (const char* name : allowed)
            if (k == name) skip = true;
        if (!skip && (!b.contains(k) || b[k] != v)) return false;
    }
    return true;
}

// Pieces of read conditions (resource_def::read_condition). A value joins
// `params` and is named by its place there.
inline std::string bound(const db::dialect& d, std::vector<db::value>& params, db::value v) {
    params.push_back(std::move(v));
    return d.placeholder(static_cast<int>(params.size()));
}

// The ids of the projects that `me` (a placeholder) owns or is a member of,
// in any role: where role_in() finds a member role.
inline std::string projects_of(const std::string& me) {
    return "SELECT id FROM projects WHERE user_id = " + me +
           " OR id IN (SELECT project_id FROM project_members WHERE user_id = " + me + ")";
}

// A condition no row meets (the anonymous caller of a members-only table).
inline const char* const k_no_rows = "1 = 0";

// Roles that sharing may grant.
inline void check_role_value(const json& row, const char* key, const char* table, bool nullable) {
    if (!row.contains(key) || row[key].is_null()) {
        if (nullable) return;
    } else if (row[key] == "viewer" || row[key] == "editor") {
        return;
    }
    throw api_error(error_category::invalid_input, "23514",
                    std::string("new row for relation \"") + table + "\" violates check constraint \"" + table +
                        "_" + key + "_check\"",
                    std::string(key) + " must be \"viewer\" or \"editor\"");
}

const resource_def& profiles();
const resource_def& projects();
const resource_def& chapters();
const resource_def& world_elements();
const resource_def& files();
const resource_def& project_members();
const resource_def& project_invitations();
const resource_def& document_versions();

// Records a document_versions row for a change of a chapter or world
// element (see content_versions.cpp).
void record_version(write_context& ctx, const std::string& table, const char* name_column, access::action act,
                    const json* old, const json* next);

} // namespace tovik::rest::resources
