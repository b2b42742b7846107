// The tables compiled into the program: exactly the commands the window
// `main` may call, the file-system plugin's global scope, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "manifest.hpp"
#include "tables_equal.hpp"

namespace tovik::context {
namespace {

// Keys come from acl::command_key, the same function the lookups below use, so the expected lists
// can hold plain command names.
std::set<std::string> keys_of(std::string_view area, std::initializer_list<std::string_view> commands) {
    std::set<std::string> out;
    for (const auto c : commands) out.insert(acl::command_key(area, c));
    return out;
}

// Area → commands the capability of `main` grants.
std::set<std::string> expected_keys() {
    std::set<std::string> all;
    // Inserting into a set drops repeats silently. A command listed twice would therefore not fail
    // here; the expected total of 158 is what guards the size of the merged set.
    const auto merge = [&](std::set<std::string> part) { all.insert(part.begin(), part.end()); };
    merge(keys_of("__app-acl__", {"get_api_config", "get_app_info", "get_platform_info", "get_system_preferences",
                                  "open_external_url", "show_notification"}));
    merge(keys_of("core:app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
                               "framework_version"}));
    merge(keys_of("dialog", {"ask", "confirm", "message", "open", "save"}));
    merge(keys_of("core:event", {"emit", "emit_to", "listen", "unlisten"}));
    // The last two names look like scopes but are expected as command keys like the others, and
    // they are part of the 27 that the per-area test counts for this area.
    merge(keys_of("fs", {"copy_file",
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
                         "write_text_file",
                         "scope-app-index",
                         "scope-app-recursive"}));
    merge(keys_of("core:image", {"from_bytes", "from_path", "new", "rgba", "size"}));
    merge(keys_of("core:menu", {"append",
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
                                "text"}));
    merge(keys_of("notification",
                  {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active",
                   "get_pending", "is_permission_granted", "list_channels", "notify", "permission_state",
                   "register_action_types", "register_listener", "remove_active", "request_permission", "show"}));
    merge(keys_of("core:path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                                "resolve_directory"}));
    // "close" is also listed for "core:window" and "sql". The area is part of the key, so these
    // stay three separate entries in the total.
    merge(keys_of("core:resources", {"close"}));
    merge(keys_of("shell", {"open"}));
    merge(keys_of("core:tray",
                  {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
                   "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}));
    // The combined command is granted here, while the separate "download" and "install" are among
    // those that must stay out in a later test.
    merge(keys_of("updater", {"check", "download_and_install"}));
    merge(
        keys_of("core:webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}));
    merge(keys_of("core:window", {"available_monitors",
                                  "close",
                                  "current_monitor",
                                  "cursor_position",
                                  "get_all_windows",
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
                                  "scale_factor",
                                  "start_dragging",
                                  "theme",
                                  "title",
                                  "toggle_maximize"}));
    merge(keys_of("window-state", {"filename", "restore_state", "save_window_state"}));
    // The services the pages use beyond the framework's own plugins.
    merge(keys_of("sql", {"load", "execute", "select", "close"}));
    merge(keys_of("process", {"restart"}));
    return all;
}

TEST(CompiledTables, GrantExactlyTheExpectedCommands) {
    // The tables are compared in both directions by key alone; what the grants contain is left to
    // the tests that follow.
    const auto& tables = compiled_access_tables();
    std::set<std::string> actual;
    for (const auto& [key, grants] : tables.allowed_commands) actual.insert(key);
    const auto expected = expected_keys();
    // The first count checks the list written in this file, the second the compiled tables. A
    // deliberate change to the grants has to update the area's list, this number and the count in
    // the per-area test together.
    EXPECT_EQ(expected.size(), 158u);
    EXPECT_EQ(actual.size(), 158u);
    // One check per key makes a failure name the exact command, where comparing the two sets whole
    // would print all of them.
    for (const auto& key : expected) EXPECT_TRUE(actual.contains(key)) << "missing " << key;
    for (const auto& key : actual) EXPECT_TRUE(expected.contains(key)) << "unexpected " << key;
}

// Every grant is for the window `main`, on local pages, without web-view
// labels or command scopes; nothing is denied.
TEST(CompiledTables, EveryGrantIsMainOnLocalPages) {
    const auto& tables = compiled_access_tables();
    for (const auto& [key, grants] : tables.allowed_commands) {
        SCOPED_TRACE(key);
        // A key with an empty grant list would pass the loop below without a single check, so it
        // is ruled out first.
        ASSERT_FALSE(grants.empty());
        for (const auto& g : grants) {
            // The whole list is compared, so a further window label or a pattern in place of
            // "main" fails.
            EXPECT_EQ(g.windows, std::vector<std::string>{"main"});
            EXPECT_TRUE(g.webviews.empty());
            EXPECT_TRUE(g.local);
            EXPECT_TRUE(g.remote_pattern.empty());
            EXPECT_FALSE(g.scope.has_value());
        }
    }
    // The loop above sees allowed commands alone, so denials and command scopes have to be checked
    // on the tables themselves.
    EXPECT_TRUE(tables.denied_commands.empty());
    EXPECT_TRUE(tables.command_scopes.empty());
    EXPECT_TRUE(tables.app_manifest_declared);
}

TEST(CompiledTables, FileSystemGlobalScopeIsTheApplicationFolders) {
    const auto& tables = compiled_access_tables();
    // Exactly one area may have a global scope. Stopping here also keeps the lookup of "fs" from
    // throwing when there is none.
    ASSERT_EQ(tables.global_scopes.size(), 1u);
    const auto& fs = tables.global_scopes.at("fs");
    const std::vector<std::string> app_folders = {"$APPCONFIG",    "$APPCONFIG/*",    "$APPDATA",  "$APPDATA/*",
                                                  "$APPLOCALDATA", "$APPLOCALDATA/*", "$APPCACHE", "$APPCACHE/*",
                                                  "$APPLOG",       "$APPLOG/*"};
    std::vector<nlohmann::json> expected;
    // Scope entries are not deduplicated, so the ten folder entries are expected twice in a row,
    // and the "$APPDATA" pair twice more after them: 2 × 10 + 2 × 2 = 24.
    for (int twice = 0; twice < 2; ++twice) {
        for (const auto& p : app_folders) expected.push_back({{"path", p}});
    }
    for (int twice = 0; twice < 2; ++twice) {
        expected.push_back({{"path", "$APPDATA"}});
        expected.push_back({{"path", "$APPDATA/*"}});
    }
    // Checks the list built by this test before it is used as the measure for the compiled one.
    ASSERT_EQ(expected.size(), 24u);
    EXPECT_EQ(fs.allow, expected);
    // The deny list is checked separately because the comparison above covers the allow entries
    // alone.
    EXPECT_TRUE(fs.deny.empty());
}

// Per area, how many command keys `main` holds.
TEST(CompiledTables, GrantedCountsPerArea) {
    // The counts add up to 158, the total of the first test. "log" is listed with 0 to show that
    // an area can have a manifest and still give `main` nothing.
    const std::pair<std::string, std::size_t> cases[] = {
        {"__app-acl__", 6},  {"core:app", 7},      {"core:event", 4},     {"core:image", 5},
        {"core:menu", 22},   {"core:path", 8},     {"core:resources", 1}, {"core:tray", 11},
        {"core:webview", 4}, {"core:window", 31},  {"dialog", 5},         {"fs", 27},
        {"log", 0},          {"notification", 16}, {"shell", 1},          {"updater", 2},
        {"window-state", 3}, {"sql", 4},           {"process", 1},
    };
    const auto& tables = compiled_access_tables();
    for (const auto& [area, count] : cases) {
        SCOPED_TRACE(area);
        // A command may be named by several permissions, in allow and deny lists alike. The set
        // makes it count once, so the result is a number of commands and not of permissions.
        std::set<std::string> commands;
        // An area without a manifest makes at() throw, so a misspelt area fails the test and
        // cannot pass as a count of zero.
        for (const auto& [name, p] : acl::builtin_manifests().at(area).permissions) {
            commands.insert(p.commands_allow.begin(), p.commands_allow.end());
            commands.insert(p.commands_deny.begin(), p.commands_deny.end());
        }
        std::size_t granted = 0;
        // contains() gives a bool, which adds 1 for a granted command and 0 otherwise.
        for (const auto& c : commands) granted += tables.allowed_commands.contains(acl::command_key(area, c));
        EXPECT_EQ(granted, count);
    }
}

// Commands the manifests define but `main` must not reach: each is defined
// (so the table above is not vacuous) and has no grant.
TEST(CompiledTables, DefinedButNotGrantedStayOut) {
    // Several of these stand beside a granted neighbour: "process" may restart but not exit,
    // "shell" may open but not execute or spawn, and "core:window" may maximize but not
    // unmaximize.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"core:app",
         {"app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers", "remove_data_store",
          "set_app_theme", "set_dock_visibility"}},
        {"core:webview",
         {"clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
          "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus", "set_webview_position",
          "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_show"}},
        {"core:window",
         {"center",
          "create",
          "destroy",
          "hide",
          "request_user_attention",
          "show",
          "start_resize_dragging",
          "unmaximize",
          "unminimize",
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
          "set_visible_on_all_workspaces"}},
        {"log", {"log"}},
        {"shell", {"execute", "kill", "spawn", "stdin_write"}},
        {"updater", {"download", "install"}},
        {"process", {"exit"}},
    };
    const auto& tables = compiled_access_tables();
    for (const auto& [area, commands] : cases) {
        const auto& manifest = acl::builtin_manifests().at(area);
        for (const auto& c : commands) {
            SCOPED_TRACE(area + " " + c);
            // Permission names use dashes where commands use underscores, so "app_hide" is looked
            // up as "allow-app-hide". The table lookup below still needs the command in its
            // original spelling.
            std::string dashed = c;
            std::replace(dashed.begin(), dashed.end(), '_', '-');
            // Without this check a misspelt command would pass, since a name that does not exist
            // has no grant either.
            EXPECT_TRUE(manifest.permissions.contains("allow-" + dashed));
            EXPECT_FALSE(tables.allowed_commands.contains(acl::command_key(area, c)));
        }
    }
}

// The generator's output holds what the resolver produced, grant for grant
// (including repeated grants) and entry for entry.
TEST(CompiledTables, MatchTheResolverGrantForGrant) {
    // The resolver runs again at test time on the built-in manifests and the capability of `main`,
    // so tables that were not regenerated after a change to either show up as a difference.
    const auto resolved = acl::resolve(acl::builtin_manifests(), {acl::main_window_capability()});
    const auto& compiled = compiled_access_tables();
    // The compiled tables are passed first, so in a message "x vs y" the left side is the compiled
    // one. Comparing with "" prints the description when the check fails.
    EXPECT_EQ(testing::tables_difference(compiled, resolved), "");
    // The read commands are granted through several permissions; the
    // repetition survives the round trip.
    EXPECT_GT(compiled.allowed_commands.at("plugin:fs|read_file").size(), 1u);
}

}  // namespace
}  // namespace tovik::context
