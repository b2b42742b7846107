// The permission manifests of every area the pages can address.
//
// Most areas follow one rule: each command has an "allow-" and a "deny-"
// permission, and the default set lists some of the allow permissions. Those
// areas are written below as a command list and a default list and expanded
// by one function, so a typo cannot give one command a permission its
// neighbours lack. The file system's manifest has groups, folder scopes and
// sets on top and is built by its own function.
#include <array>
#include <utility>

#include "manifest.hpp"

namespace tovik::context::acl {

namespace {

using names = std::vector<std::string>;

// "read_text_file" → "read-text-file": permission names use dashes.
std::string dashed(std::string_view command) {
    // Works on a copy because the view may point into a command list that must keep its
    // underscores: the command goes out as "read_text_file" while only the permission name becomes
    // "read-text-file".
    std::string out(command);
    for (char& c : out) {
        // One character replaces one, so the length stays the same and a name without underscores,
        // such as "emit", comes back unchanged. Two commands that differ only in "_" against "-"
        // would end up with the same permission name.
        if (c == '_') c = '-';
    }
    return out;
}

// Default sets get their member names from this same function, so a set member and the permission
// it refers to are spelled alike as long as the command is. "emit_to" gives "allow-emit-to".
std::string allow_name(std::string_view command) { return "allow-" + dashed(command); }
std::string deny_name(std::string_view command) { return "deny-" + dashed(command); }

// Both scopes stay unset, which is not the same as an empty scope list: a permission made here
// speaks about commands alone. Passing two empty lists is valid and yields a permission that
// exists by name but has no effect on commands.
permission command_permission(std::string name, names allow, names deny = {}) {
    permission p;
    p.identifier = std::move(name);
    p.commands_allow = std::move(allow);
    p.commands_deny = std::move(deny);
    return p;
}

// The allow scope becomes engaged even when the list is empty, so has_value() is true for any
// permission built here. Both command lists stay empty, so a folder scope grants no command until
// it is combined with a command group.
permission scope_permission(std::string name, std::vector<nlohmann::json> allow) {
    permission p;
    p.identifier = std::move(name);
    p.scope_allow = std::move(allow);
    return p;
}

// The members are stored as plain names and are not looked up here, so a set may be built before
// the permissions it lists. A misspelt member goes unnoticed at this point.
permission_set make_set(std::string name, names members) {
    return permission_set{std::move(name), {}, std::move(members)};
}

// The key is a separate copy because the permission keeps its own identifier when it is moved into
// the map. emplace leaves an existing entry alone, so if two permissions of one area share an
// identifier, the first one stays and the second is dropped without an error.
void add(permission_manifest& m, permission p) {
    std::string key = p.identifier;
    m.permissions.emplace(std::move(key), std::move(p));
}

// Sets go into their own map, with the same first-one-wins rule on duplicates. A set and a
// permission of equal name do not collide here, so keep the two groups of names distinct within an
// area.
void add(permission_manifest& m, permission_set s) {
    std::string key = s.identifier;
    m.permission_sets.emplace(std::move(key), std::move(s));
}

// One allow and one deny permission per command; `defaults` lists the
// commands whose allow permission forms the default set, in the set's order.
// An empty `defaults` with `all_default` puts every command in the set.
permission_manifest command_area(const names& commands, const names& defaults, bool all_default = false) {
    // For the commands {"listen", "emit_to"} and the defaults {"listen"} the result has four
    // permissions, "allow-listen", "deny-listen", "allow-emit-to" and "deny-emit-to", and a
    // default set holding just "allow-listen".
    permission_manifest m;
    for (const auto& c : commands) {
        add(m, command_permission(allow_name(c), {c}));
        // The command goes into the third argument, the deny list, and the allow list stays empty.
        // Swapping the two would turn every deny permission into a grant.
        add(m, command_permission(deny_name(c), {}, {c}));
    }
    names members;
    // When all_default is true, `defaults` is ignored even if it has entries. When it is false and
    // `defaults` is empty, the area still gets a default set, but one without members. Nothing
    // checks that a default also appears in `commands`; a name found only in `defaults` would put
    // a member in the set with no permission behind it.
    for (const auto& c : all_default ? commands : defaults) members.push_back(allow_name(c));
    m.default_set = make_set("default", std::move(members));
    return m;
}

// --- The application's own commands ---------------------------------------

permission_manifest app_manifest() {
    // This list feeds both the single permissions and the "default" permission below, so a command
    // added here is granted to whoever holds "default".
    const names commands = {"get_api_config",         "get_app_info",      "get_platform_info",
                            "get_system_preferences", "open_external_url", "show_notification"};
    permission_manifest m;
    // Unlike the areas built by command_area, the application's commands get no "deny-"
    // permissions.
    for (const auto& c : commands) add(m, command_permission(allow_name(c), {c}));
    // A permission named "default", not a default set: the capability grants
    // it by its bare name like any other application permission.
    add(m, command_permission("default", commands));
    // default_set is left unset here, so code that reads it must allow for a manifest without one.
    return m;
}

// --- Core areas --------------------------------------------------------------

// "framework_version" reports the host framework's own version, beside
// "version", which is the application's.
const names k_core_app_commands = {"app_hide",
                                 "app_show",
                                 "bundle_type",
                                 "default_window_icon",
                                 "fetch_data_store_identifiers",
                                 "framework_version",
                                 "identifier",
                                 "name",
                                 "register_listener",
                                 "remove_data_store",
                                 "remove_listener",
                                 "set_app_theme",
                                 "set_dock_visibility",
                                 "version"};
// Seven of the fourteen commands are granted by default: the ones that report on the application
// and the two for listeners. Hiding or showing the application, its theme, dock visibility, window
// icon and data stores need a permission of their own, such as "core:app:allow-app-hide".
const names k_core_app_defaults = {
    "version", "name", "framework_version", "identifier", "bundle_type", "register_listener", "remove_listener"};

const names k_core_event_commands = {"emit", "emit_to", "listen", "unlisten"};
// Holds the same four commands as the list above, in the order the set should have. A new event
// command stays out of the default set until it is added here as well.
const names k_core_event_defaults = {"listen", "unlisten", "emit", "emit_to"};

const names k_core_image_commands = {"from_bytes", "from_path", "new", "rgba", "size"};
// Again the full command list in another order, so both lists have to be extended together if a
// new command is to be granted by default.
const names k_core_image_defaults = {"new", "from_bytes", "from_path", "rgba", "size"};

// There is no matching defaults list: build_manifests passes all_default for this area, so any
// command added here is granted by "core:menu:default" at once.
const names k_core_menu_commands = {"append",
                                  "create_default",
                                  "get",
                                  "insert",
                                  "is_checked",
                                  "is_enabled",
                                  "items",
                                  "new",
                                  "popup",
                                  "prepend",
                                  "remove",
                                  "remove_at",
                                  "set_accelerator",
                                  "set_as_app_menu",
                                  "set_as_help_menu_for_nsapp",
                                  "set_as_window_menu",
                                  "set_as_windows_menu_for_nsapp",
                                  "set_checked",
                                  "set_enabled",
                                  "set_icon",
                                  "set_text",
                                  "text"};

const names k_core_path_commands = {"basename", "dirname",   "extname", "is_absolute",
                                  "join",     "normalize", "resolve", "resolve_directory"};
// All eight path commands are in the default set; only the order differs from the command list.
const names k_core_path_defaults = {"resolve_directory", "resolve", "normalize", "join",
                                  "dirname",           "extname", "basename",  "is_absolute"};

// "close" also exists in the window and SQL areas. The names do not clash, because each area has
// its own manifest and the area is part of the full permission name.
const names k_core_resources_commands = {"close"};

// Granted as a whole through all_default, like the menu area, so adding a name here also widens
// "core:tray:default".
const names k_core_tray_commands = {"get_by_id",
                                  "new",
                                  "remove_by_id",
                                  "set_icon",
                                  "set_icon_as_template",
                                  "set_menu",
                                  "set_show_menu_on_left_click",
                                  "set_temp_dir_path",
                                  "set_title",
                                  "set_tooltip",
                                  "set_visible"};

const names k_core_webview_commands = {"clear_all_browsing_data",
                                     "create_webview",
                                     "create_webview_window",
                                     "get_all_webviews",
                                     "internal_toggle_devtools",
                                     "print",
                                     "reparent",
                                     "set_webview_auto_resize",
                                     "set_webview_background_color",
                                     "set_webview_focus",
                                     "set_webview_position",
                                     "set_webview_size",
                                     "set_webview_zoom",
                                     "webview_close",
                                     "webview_hide",
                                     "webview_position",
                                     "webview_show",
                                     "webview_size"};
// Listing web views and reading their position and size is granted by default, and so is
// internal_toggle_devtools. Creating, closing, moving, printing or clearing browsing data has to
// be granted by name.
const names k_core_webview_defaults = {"get_all_webviews", "webview_position", "webview_size",
                                     "internal_toggle_devtools"};

const names k_core_window_commands = {"available_monitors",
                                    "center",
                                    "close",
                                    "create",
                                    "current_monitor",
                                    "cursor_position",
                                    "destroy",
                                    "get_all_windows",
                                    "hide",
                                    "inner_position",
                                    "inner_size",
                                    "internal_toggle_maximize",
                                    "is_always_on_top",
                                    "is_closable",
                                    "is_decorated",
                                    "is_enabled",
                                    "is_focused",
                                    "is_fullscreen",
                                    "is_maximizable",
                                    "is_maximized",
                                    "is_minimizable",
                                    "is_minimized",
                                    "is_resizable",
                                    "is_visible",
                                    "maximize",
                                    "minimize",
                                    "monitor_from_point",
                                    "outer_position",
                                    "outer_size",
                                    "primary_monitor",
                                    "request_user_attention",
                                    "scale_factor",
                                    "set_always_on_bottom",
                                    "set_always_on_top",
                                    "set_background_color",
                                    "set_badge_count",
                                    "set_badge_label",
                                    "set_closable",
                                    "set_content_protected",
                                    "set_cursor_grab",
                                    "set_cursor_icon",
                                    "set_cursor_position",
                                    "set_cursor_visible",
                                    "set_decorations",
                                    "set_effects",
                                    "set_enabled",
                                    "set_focus",
                                    "set_focusable",
                                    "set_fullscreen",
                                    "set_icon",
                                    "set_ignore_cursor_events",
                                    "set_max_size",
                                    "set_maximizable",
                                    "set_min_size",
                                    "set_minimizable",
                                    "set_overlay_icon",
                                    "set_position",
                                    "set_progress_bar",
                                    "set_resizable",
                                    "set_shadow",
                                    "set_simple_fullscreen",
                                    "set_size",
                                    "set_size_constraints",
                                    "set_skip_taskbar",
                                    "set_theme",
                                    "set_title",
                                    "set_title_bar_style",
                                    "set_visible_on_all_workspaces",
                                    "show",
                                    "start_dragging",
                                    "start_resize_dragging",
                                    "theme",
                                    "title",
                                    "toggle_maximize",
                                    "unmaximize",
                                    "unminimize"};
// The default set holds the queries about windows, monitors, cursor and theme, plus one command
// that acts: internal_toggle_maximize. The plain toggle_maximize is not in it, and neither are the
// "set_" commands, close, create, destroy or start_dragging, so a page that draws its own title
// bar needs those permissions one by one.
const names k_core_window_defaults = {"get_all_windows",    "scale_factor",
                                    "inner_position",     "outer_position",
                                    "inner_size",         "outer_size",
                                    "is_fullscreen",      "is_minimized",
                                    "is_maximized",       "is_focused",
                                    "is_decorated",       "is_resizable",
                                    "is_maximizable",     "is_minimizable",
                                    "is_closable",        "is_visible",
                                    "is_enabled",         "title",
                                    "current_monitor",    "primary_monitor",
                                    "monitor_from_point", "available_monitors",
                                    "cursor_position",    "theme",
                                    "is_always_on_top",   "internal_toggle_maximize"};

// "core" has no commands and no permissions of its own; its manifest is just the default set that
// gathers the areas below it.
permission_manifest core_manifest() {
    permission_manifest m;
    // The nine members match the nine "core:" areas entered in build_manifests. A new core area
    // has to be added in both places: without a member here "core:default" does not reach it, and
    // without an entry there the member names an area that does not exist.
    m.default_set = make_set("default", {"core:path:default", "core:event:default", "core:window:default",
                                         "core:webview:default", "core:app:default", "core:image:default",
                                         "core:resources:default", "core:menu:default", "core:tray:default"});
    return m;
}

// --- File system ---------------------------------------------------------------

const names k_fs_commands = {"copy_file",
                           "create",
                           "exists",
                           "fstat",
                           "ftruncate",
                           "lstat",
                           "mkdir",
                           "open",
                           "read",
                           "read_dir",
                           "read_file",
                           "read_text_file",
                           "read_text_file_lines",
                           "read_text_file_lines_next",
                           "remove",
                           "rename",
                           "seek",
                           "size",
                           "stat",
                           "truncate",
                           "unwatch",
                           "watch",
                           "write",
                           "write_file",
                           "write_text_file"};

// Both fields are views and own no text. The table below fills them from string literals, which
// live as long as the program; a row built from a temporary string would be left dangling.
struct folder_scope {
    std::string_view name;
    std::vector<std::string_view> variables;
};

// The folders the file-system plugin knows by name, with the variables the
// plugin resolves when it checks a path. "app" covers all five per-user
// folders of the application identifier.
const std::array<folder_scope, 25> k_fs_folders = {{
    {"app", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
    {"appcache", {"$APPCACHE"}},
    {"appconfig", {"$APPCONFIG"}},
    {"appdata", {"$APPDATA"}},
    {"applocaldata", {"$APPLOCALDATA"}},
    {"applog", {"$APPLOG"}},
    {"audio", {"$AUDIO"}},
    {"cache", {"$CACHE"}},
    {"config", {"$CONFIG"}},
    {"data", {"$DATA"}},
    {"desktop", {"$DESKTOP"}},
    {"document", {"$DOCUMENT"}},
    {"download", {"$DOWNLOAD"}},
    {"exe", {"$EXE"}},
    {"font", {"$FONT"}},
    {"home", {"$HOME"}},
    {"localdata", {"$LOCALDATA"}},
    {"log", {"$LOG"}},
    {"picture", {"$PICTURE"}},
    {"public", {"$PUBLIC"}},
    {"resource", {"$RESOURCE"}},
    {"runtime", {"$RUNTIME"}},
    {"temp", {"$TEMP"}},
    {"template", {"$TEMPLATE"}},
    {"video", {"$VIDEO"}},
}};

nlohmann::json path_entry(std::string_view variable, std::string_view suffix = {}) {
    return nlohmann::json::object({{"path", std::string(variable) + std::string(suffix)}});
}

permission_manifest fs_manifest() {
    permission_manifest m;
    // The same allow and deny pairs that command_area makes, repeated here because this area's
    // default set is not a list of allow permissions.
    for (const auto& c : k_fs_commands) {
        add(m, command_permission(allow_name(c), {c}));
        add(m, command_permission(deny_name(c), {}, {c}));
    }

    // Placeholders for the web view's own storage folders. They name no
    // command and carry no path, so granting them denies nothing; the web
    // view's storage stays out of reach because no allowed scope covers it.
    add(m, command_permission("deny-webview-data-linux", {}));
    add(m, command_permission("deny-webview-data-windows", {}));
    // Bundles the two placeholders so that the default set at the end can refer to both by one
    // name.
    add(m, make_set("deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"}));

    // Command groups, granted together with a folder scope by the sets below.
    add(m, command_permission("read-all", {"read_dir", "read_file", "read", "open", "read_text_file",
                                           "read_text_file_lines", "read_text_file_lines_next", "seek", "stat", "lstat",
                                           "fstat", "exists", "watch", "unwatch"}));
    // The same as "read-all" without read_dir, watch and unwatch: files can be read, but folders
    // cannot be listed or watched. The folder sets below do not use it, so it has to be granted by
    // name together with a scope.
    add(m, command_permission("read-files", {"read_file", "read", "open", "read_text_file", "read_text_file_lines",
                                             "read_text_file_lines_next", "seek", "stat", "lstat", "fstat", "exists"}));
    add(m, command_permission("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
    // "read-dirs" plus size. It reveals names and attributes but includes no command that opens a
    // file or returns its contents.
    add(m, command_permission("read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}));
    // Neither open nor seek is in this group. A page that opens a file itself before writing to it
    // needs open from a reading group or from "allow-open".
    add(m, command_permission("write-all", {"mkdir", "create", "copy_file", "remove", "rename", "truncate", "ftruncate",
                                            "write", "write_file", "write_text_file"}));
    // "write-all" without mkdir, so files can be created, changed and removed but no folders made.
    add(m, command_permission("write-files", {"create", "copy_file", "remove", "rename", "truncate", "ftruncate",
                                              "write", "write_file", "write_text_file"}));
    // These two name a scope key beside their commands. The key reaches the
    // plugin as a command of that name, which the plugin does not implement.
    add(m, command_permission("create-app-specific-dirs", {"mkdir", "scope-app-index"}));
    add(m, command_permission("read-app-specific-dirs-recursive",
                              {"read_dir", "read_file", "read_text_file", "read_text_file_lines",
                               "read_text_file_lines_next", "exists", "scope-app-recursive"}));

    // An engaged but empty scope: it adds no path, which leaves the capability free to name its
    // own.
    add(m, scope_permission("scope", {}));
    for (const auto& folder : k_fs_folders) {
        // A string_view cannot be joined to a literal with +, so the name is turned into a string
        // once for all the joins below.
        const std::string name(folder.name);
        std::vector<nlohmann::json> children;
        std::vector<nlohmann::json> index;
        std::vector<nlohmann::json> recursive;
        // Most rows have one variable. "app" has five, which gives ten entries in `children`, five
        // in `index` and ten in `recursive`.
        for (const auto variable : folder.variables) {
            // "/*" never crosses a separator, so this is the folder and its
            // direct children; "/**" is everything below.
            children.push_back(path_entry(variable));
            children.push_back(path_entry(variable, "/*"));
            index.push_back(path_entry(variable));
            recursive.push_back(path_entry(variable));
            recursive.push_back(path_entry(variable, "/**"));
        }
        // Moving the three lists out is fine because each pass of the outer loop declares new
        // ones. The name without a suffix means the folder and its direct children, not the folder
        // alone.
        add(m, scope_permission("scope-" + name, std::move(children)));
        add(m, scope_permission("scope-" + name + "-index", std::move(index)));
        add(m, scope_permission("scope-" + name + "-recursive", std::move(recursive)));

        // The metadata set uses the "-index" scope, while the read and write sets use the plain
        // one. "allow-home-meta" therefore covers $HOME itself but not $HOME/notes.txt; for
        // entries inside the folder the "-recursive" variant is needed.
        add(m, make_set("allow-" + name + "-meta", {"read-meta", "scope-" + name + "-index"}));
        add(m, make_set("allow-" + name + "-meta-recursive", {"read-meta", "scope-" + name + "-recursive"}));
        add(m, make_set("allow-" + name + "-read", {"read-all", "scope-" + name}));
        add(m, make_set("allow-" + name + "-read-recursive", {"read-all", "scope-" + name + "-recursive"}));
        // The write sets do not include the reading group. A page that both reads and writes a
        // folder needs "allow-home-read" and "allow-home-write".
        add(m, make_set("allow-" + name + "-write", {"write-all", "scope-" + name}));
        add(m, make_set("allow-" + name + "-write-recursive", {"write-all", "scope-" + name + "-recursive"}));
    }

    // None of these members carries a path scope, so the default set grants commands without
    // opening a folder; folders come from the scope permissions or the "allow-<folder>-..." sets.
    // The members have no ":" and so are looked up within this area.
    m.default_set =
        make_set("default", {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"});
    return m;
}

// --- Other plugins ---------------------------------------------------------------

const names k_dialog_commands = {"ask", "confirm", "message", "open", "save"};
// All five dialog commands, in the order of the default set.
const names k_dialog_defaults = {"ask", "confirm", "message", "save", "open"};

const names k_log_commands = {"log"};

const names k_notification_commands = {"batch",
                                     "cancel",
                                     "check_permissions",
                                     "create_channel",
                                     "delete_channel",
                                     "get_active",
                                     "get_pending",
                                     "is_permission_granted",
                                     "list_channels",
                                     "notify",
                                     "permission_state",
                                     "register_action_types",
                                     "register_listener",
                                     "remove_active",
                                     "request_permission",
                                     "show"};

// Spawning programs stays out of every default: only "open" (with the
// system's default handler) is in the set.
const names k_shell_commands = {"execute", "kill", "open", "spawn", "stdin_write"};
// The other four commands still get allow permissions from command_area, so a capability can grant
// "shell:allow-spawn" by name without a change here.
const names k_shell_defaults = {"open"};

const names k_updater_commands = {"check", "download", "download_and_install", "install"};
// Covers all four updater commands, so the default set lets a page install an update as well as
// look for one.
const names k_updater_defaults = {"check", "download", "install", "download_and_install"};

// Entered with all_default, so saving and restoring window state are both part of the default set.
const names k_window_state_commands = {"filename", "restore_state", "save_window_state"};

// The local database of the offline copy.
const names k_sql_commands = {"load", "execute", "select", "close"};

// Restarting after an installed update. "exit" is defined so that it can be
// denied by name, but it is not in the default set: no page needs to end the
// program.
const names k_process_commands = {"restart", "exit"};
const names k_process_defaults = {"restart"};

// The keys are the area part of a full permission name: "core:window:allow-center" is found under
// "core:window". The map sorts by key, so the order of these lines does not affect the result, but
// a second entry under an existing key would be ignored.
manifests build_manifests() {
    manifests all;
    all.emplace(k_app_manifest_key, app_manifest());
    all.emplace("core", core_manifest());
    all.emplace("core:app", command_area(k_core_app_commands, k_core_app_defaults));
    all.emplace("core:event", command_area(k_core_event_commands, k_core_event_defaults));
    all.emplace("core:image", command_area(k_core_image_commands, k_core_image_defaults));
    // The empty braces only fill the position of `defaults`; the final true is what puts the whole
    // command list into the set. With false here the default set would be empty.
    all.emplace("core:menu", command_area(k_core_menu_commands, {}, true));
    all.emplace("core:path", command_area(k_core_path_commands, k_core_path_defaults));
    all.emplace("core:resources", command_area(k_core_resources_commands, {}, true));
    all.emplace("core:tray", command_area(k_core_tray_commands, {}, true));
    all.emplace("core:webview", command_area(k_core_webview_commands, k_core_webview_defaults));
    all.emplace("core:window", command_area(k_core_window_commands, k_core_window_defaults));
    all.emplace("dialog", command_area(k_dialog_commands, k_dialog_defaults));
    all.emplace("fs", fs_manifest());
    all.emplace("log", command_area(k_log_commands, {}, true));
    all.emplace("notification", command_area(k_notification_commands, {}, true));
    all.emplace("shell", command_area(k_shell_commands, k_shell_defaults));
    all.emplace("updater", command_area(k_updater_commands, k_updater_defaults));
    all.emplace("window-state", command_area(k_window_state_commands, {}, true));
    // Passing the command list twice has the same effect as all_default: load, execute, select and
    // close are all granted by "sql:default", and so is any command added later.
    all.emplace("sql", command_area(k_sql_commands, k_sql_commands));
    all.emplace("process", command_area(k_process_commands, k_process_defaults));
    return all;
}

}  // namespace

// Built on the first call and then shared; the reference stays valid until the program exits, and
// C++ guarantees that concurrent first calls build it once. The command lists above are themselves
// objects set up at program start, so a call from another source file's static initializer could
// run before they are filled. Call it from main or later.
const manifests& builtin_manifests() {
    static const manifests manifest_set = build_manifests();
    return manifest_set;
}

}  // namespace tovik::context::acl
