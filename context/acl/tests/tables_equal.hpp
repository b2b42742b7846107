// Deep comparison of two AccessTables, grant for grant and entry for entry,
// with a description of the first difference for the test's message.
#pragma once

#include <string>

#include "tovik/context/access.hpp"

namespace tovik::context::testing {

// Two grants count as equal when these texts match, so a new field of command_grant must be added
// here or its differences go unnoticed. An absent scope becomes null, which keeps it apart from an
// empty string.
inline std::string grant_text(const command_grant& g) {
    nlohmann::json j = {{"windows", g.windows},
                        {"webviews", g.webviews},
                        {"local", g.local},
                        {"remote_pattern", g.remote_pattern},
                        {"scope", g.scope ? nlohmann::json(*g.scope) : nlohmann::json()}};
    return j.dump();
}

inline std::string grants_difference(const std::string& field,
                                     const std::map<std::string, std::vector<command_grant>, std::less<>>& a,
                                     const std::map<std::string, std::vector<command_grant>, std::less<>>& b) {
    // The sizes must match before the loop, which tests i alone against its end and advances j
    // along with it.
    if (a.size() != b.size())
        return field + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " keys";
    // Both maps are sorted the same way, so equal key sets line up pair by pair. With keys x, y
    // against x, z the second step reports "y" vs "z".
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first) return field + ": key \"" + i->first + "\" vs \"" + j->first + "\"";
        // Equal counts make index k valid in both vectors.
        if (i->second.size() != j->second.size()) return field + " " + i->first + ": grant count differs";
        // Grants are compared by position, so the same grants in another order are a difference.
        for (std::size_t k = 0; k < i->second.size(); ++k) {
            const auto x = grant_text(i->second[k]);
            const auto y = grant_text(j->second[k]);
            if (x != y) return field + " " + i->first + ": " + x + " vs " + y;
        }
    }
    return {};
}

inline std::string scopes_difference(const std::string& field,
                                     const std::map<std::string, scope_entries, std::less<>>& a,
                                     const std::map<std::string, scope_entries, std::less<>>& b) {
    if (a.size() != b.size())
        return field + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " keys";
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first) return field + ": key \"" + i->first + "\" vs \"" + j->first + "\"";
        // Entries are compared as ordered lists, repeats included, and the whole list is printed
        // because the difference may be one of order or count.
        if (i->second.allow != j->second.allow) {
            return field + " " + i->first + ": allow " + nlohmann::json(i->second.allow).dump() + " vs " +
                   nlohmann::json(j->second.allow).dump();
        }
        if (i->second.deny != j->second.deny) {
            return field + " " + i->first + ": deny " + nlohmann::json(i->second.deny).dump() + " vs " +
                   nlohmann::json(j->second.deny).dump();
        }
    }
    return {};
}

// Empty when the tables are the same.
inline std::string tables_difference(const access_tables& a, const access_tables& b) {
    // The four comparisons all run before the loop starts, and their order here decides which
    // difference is reported first.
    for (auto d : {grants_difference("allowed", a.allowed_commands, b.allowed_commands),
                   grants_difference("denied", a.denied_commands, b.denied_commands),
                   scopes_difference("command scopes", a.command_scopes, b.command_scopes),
                   scopes_difference("global scopes", a.global_scopes, b.global_scopes)}) {
        if (!d.empty()) return d;
    }
    if (a.app_manifest_declared != b.app_manifest_declared) return "app manifest declared differs";
    return {};
}

}  // namespace tovik::context::testing
