// The permission model as it exists at build time: the manifests every area
// defines, the capability of the window `main`, and the resolver that turns
// both into AccessTables. Only the table generator and the tests include this;
// the host itself sees nothing but the compiled tables (tovik/context/access.hpp).
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tovik/context/access.hpp"

namespace tovik::context::acl {

// The application's own manifest is stored under this key; its permissions
// are named without an area ("default", "allow-get-api-config").
inline constexpr std::string_view k_app_manifest_key = "__app-acl__";

struct permission {
    std::string identifier;
    std::string description;
    std::vector<std::string> commands_allow;
    std::vector<std::string> commands_deny;
    std::optional<std::vector<nlohmann::json>> scope_allow;
    std::optional<std::vector<nlohmann::json>> scope_deny;
};

struct permission_set {
    std::string identifier;
    std::string description;
    // Names of permissions or sets of the same area. The "core" area's default
    // set is the one place whose members name other areas, so a member that
    // contains ":" is read as a full identifier ("core:path:default").
    std::vector<std::string> permissions;
};

struct permission_manifest {
    std::optional<permission_set> default_set;
    std::map<std::string, permission, std::less<>> permissions;
    std::map<std::string, permission_set, std::less<>> permission_sets;
};

// Area name ("__app-acl__", "core", "core:window", "fs", ...) → manifest.
using manifests = std::map<std::string, permission_manifest, std::less<>>;

// Every manifest this program ships: the application's, the core areas', and
// the plugins' (including the SQL and process services the pages rely on).
const manifests& builtin_manifests();

// A capability gives windows and web views, on local pages or on remote pages
// matching a URL pattern, a list of permissions named "area:name" (or a bare
// name for the application's own manifest).
struct capability {
    std::string identifier;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool local = true;
    std::string remote_pattern;
    std::vector<std::string> permissions;
};

// The only capability of this program: the window `main` on local pages.
const capability& main_window_capability();

// A capability names a permission, set or area that does not exist, or a set
// contains itself. The generator reports it and the build stops.
class resolve_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key under which pages send a command of an area: bare names for the
// application's own commands, "plugin:<area without core:>|<command>" else.
std::string command_key(std::string_view area, std::string_view command);

// The plugin name an area's global scope is filed under ("core:window" →
// "window", "fs" → "fs").
std::string plugin_name(std::string_view area);

// Resolves the capabilities against the manifests. Throws ResolveError.
access_tables resolve(const manifests& manifest_set, const std::vector<capability>& capabilities);

}  // namespace tovik::context::acl
