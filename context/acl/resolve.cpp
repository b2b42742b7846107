// Turns capabilities into AccessTables. This runs in the table generator while
// the program is built; a mistake in a manifest or in the capability stops the
// build instead of silently granting less (or more) than intended.
#include <algorithm>
#include <utility>

#include "manifest.hpp"

namespace tovik::context::acl {

namespace {

constexpr std::string_view k_core_prefix = "core:";

struct identifier {
    std::string area;
    std::string name;
};

// "core:window:allow-close" → {"core:window", "allow-close"}; permission names
// never contain ":", so the last one separates area and name. A name without
// an area belongs to the application's own manifest.
identifier split_identifier(std::string_view id) {
    const auto colon = id.rfind(':');
    if (colon == std::string_view::npos) return {std::string(k_app_manifest_key), std::string(id)};
    identifier out{std::string(id.substr(0, colon)), std::string(id.substr(colon + 1))};
    if (out.area.empty() || out.name.empty())
        throw resolve_error("malformed permission identifier \"" + std::string(id) + "\"");
    return out;
}

std::string qualified(std::string_view area, std::string_view name) {
    if (area == k_app_manifest_key) return std::string(name);
    return std::string(area) + ":" + std::string(name);
}

class resolver {
public:
    resolver(const manifests& manifest_set, const capability& cap, access_tables& out)
        : manifests_(manifest_set), capability_(cap), out_(out) {}

    void run() {
        for (const auto& id : capability_.permissions) {
            const auto parts = split_identifier(id);
            expand(parts.area, parts.name);
        }
    }

private:
    const permission_manifest& manifest(std::string_view area) const {
        const auto it = manifests_.find(area);
        if (it == manifests_.end()) {
            throw resolve_error("capability " + capability_.identifier + ": no manifest for area \"" +
                               std::string(area) + "\"");
        }
        return it->second;
    }

    void expand(const std::string& area, const std::string& name) {
        const std::string id = qualified(area, name);
        // A set that reaches itself would expand forever; name the loop.
        if (std::find(path_.begin(), path_.end(), id) != path_.end()) {
            std::string loop;
            for (const auto& step : path_) loop += step + " → ";
            throw resolve_error("capability " + capability_.identifier + ": permission set loop " + loop + id);
        }
        path_.push_back(id);

        const auto& m = manifest(area);
        if (name == "default" && m.default_set) {
            expand_set(area, *m.default_set);
        } else if (const auto p = m.permissions.find(name); p != m.permissions.end()) {
            apply(area, p->second);
        } else if (const auto s = m.permission_sets.find(name); s != m.permission_sets.end()) {
            expand_set(area, s->second);
        } else {
            throw resolve_error("capability " + capability_.identifier + ": unknown permission \"" + id + "\"");
        }

        path_.pop_back();
    }

    void expand_set(const std::string& area, const permission_set& set) {
        for (const auto& member : set.permissions) {
            if (member.find(':') != std::string::npos) {
                const auto parts = split_identifier(member);
                expand(parts.area, parts.name);
            } else {
                expand(area, member);
            }
        }
    }

    void apply(const std::string& area, const permission& p) {
        command_grant grant;
        grant.windows = capability_.windows;
        grant.webviews = capability_.webviews;
        grant.local = capability_.local;
        grant.remote_pattern = capability_.remote_pattern;

        const bool has_commands = !p.commands_allow.empty() || !p.commands_deny.empty();
        const bool has_scope = p.scope_allow.has_value() || p.scope_deny.has_value();
        if (has_scope && has_commands) {
            // Entries that belong to the permission's own commands, filed
            // under the permission so the plugin finds them through the grant.
            const std::string ref = qualified(area, p.identifier);
            scope_entries entries;
            if (p.scope_allow) entries.allow = *p.scope_allow;
            if (p.scope_deny) entries.deny = *p.scope_deny;
            out_.command_scopes[ref] = std::move(entries);
            grant.scope = ref;
        } else if (has_scope) {
            // Entries of a permission without commands apply to every command
            // of the plugin. They are appended each time the permission is
            // reached, so a scope granted through two sets appears twice.
            auto& global = out_.global_scopes[plugin_name(area)];
            if (p.scope_allow) global.allow.insert(global.allow.end(), p.scope_allow->begin(), p.scope_allow->end());
            if (p.scope_deny) global.deny.insert(global.deny.end(), p.scope_deny->begin(), p.scope_deny->end());
        }

        for (const auto& c : p.commands_allow) out_.allowed_commands[command_key(area, c)].push_back(grant);
        for (const auto& c : p.commands_deny) out_.denied_commands[command_key(area, c)].push_back(grant);
    }

    const manifests& manifests_;
    const capability& capability_;
    access_tables& out_;
    std::vector<std::string> path_;
};

}  // namespace

std::string plugin_name(std::string_view area) {
    if (area.starts_with(k_core_prefix)) area.remove_prefix(k_core_prefix.size());
    return std::string(area);
}

std::string command_key(std::string_view area, std::string_view command) {
    if (area == k_app_manifest_key) return std::string(command);
    return "plugin:" + plugin_name(area) + "|" + std::string(command);
}

access_tables resolve(const manifests& manifest_set, const std::vector<capability>& capabilities) {
    access_tables out;
    // Shipping the application's manifest is what subjects the application's
    // own commands to the check; without it they would bypass the tables.
    out.app_manifest_declared = manifest_set.contains(k_app_manifest_key);
    for (const auto& cap : capabilities) resolver(manifest_set, cap, out).run();
    return out;
}

}  // namespace tovik::context::acl
