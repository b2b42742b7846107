// Deciding which pages are the host's own, and which calls proceed.
#include <gtest/gtest.h>

#include "tovik/context/access.hpp"

namespace tovik::context {
namespace {

constexpr std::string_view kOrigin = "tovik://localhost";

struct LocalCase {
    std::string name;
    std::string url;
    bool local;
};

TEST(IsLocalPage, OnlyTheHostsOwnOrigin) {
    const LocalCase cases[] = {
        {"start page", "tovik://localhost/index.html", true},
        {"route", "tovik://localhost/dashboard", true},
        {"origin alone", "tovik://localhost", true},
        {"root", "tovik://localhost/", true},
        {"query and fragment", "tovik://localhost/dashboard?id=1#top", true},
        {"query straight after host", "tovik://localhost?x=1", true},
        {"fragment straight after host", "tovik://localhost#x", true},
        {"scheme and host in capitals", "TOVIK://LOCALHOST/", true},
        {"mixed case", "Tovik://LocalHost/dashboard", true},
        {"at-sign in path is only a path", "tovik://localhost/a@b", true},

        {"longer host", "tovik://localhost.evil.example/", false},
        {"user information hides the host", "tovik://localhost@evil/", false},
        {"host after user information", "tovik://evil@localhost/", false},
        {"port", "tovik://localhost:8080/", false},
        {"empty port", "tovik://localhost:/", false},
        {"trailing dot", "tovik://localhost./", false},
        {"backslash in authority", "tovik://localhost\\@evil/", false},
        {"percent-encoded host", "tovik://%6cocalhost/", false},
        {"no authority", "tovik:localhost/", false},
        {"empty host", "tovik:///localhost/", false},
        {"leading space", " tovik://localhost/", false},
        {"newline", "tovik://local\nhost/", false},
        {"other scheme, same host", "tovikx://localhost/", false},
        {"web address", "https://evil.example/", false},
        {"plain http on localhost", "http://localhost/", false},
        {"secure form on localhost", "https://localhost/", false},
        {"web-style mapping of the scheme", "http://tovik.localhost/", false},
        {"secure web-style mapping", "https://tovik.localhost/", false},
        {"blank", "about:blank", false},
        {"data", "data:text/html,<p>x</p>", false},
        {"file", "file:///home/user/index.html", false},
        {"empty", "", false},
        {"prefix of the origin", "tovik://local", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.url);
        EXPECT_EQ(is_local_page(c.url, kOrigin), c.local);
    }
}

// With a web-style origin the secure spelling ("https") is the same origin;
// a different port or host is not.
TEST(IsLocalPage, WebOriginAlsoMatchesItsSecureForm) {
    const LocalCase cases[] = {
        {"plain", "http://tovik.localhost/index.html", true},
        {"secure", "https://tovik.localhost/index.html", true},
        {"other port", "https://tovik.localhost:444/", false},
        {"other host", "https://localhost/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_local_page(c.url, "http://tovik.localhost"), c.local);
    }
    EXPECT_FALSE(is_local_page("http://tovik.localhost/", "https://tovik.localhost"));
    EXPECT_FALSE(is_local_page("tovik://localhost/", "not an origin"));
}

struct CallCase {
    std::string key;
    std::string window;
    std::string url;
    CallCheck::Route route;
    std::string plugin;   // plugin calls
    std::string command;  // plugin and application calls
};

constexpr auto kPlugin = CallCheck::Route::plugin;
constexpr auto kApp = CallCheck::Route::application;
constexpr auto kRefused = CallCheck::Route::refused;

TEST(CheckCall, CompiledTables) {
    const std::string local = "tovik://localhost/dashboard";
    const CallCase cases[] = {
        {"plugin:fs|read_file", "main", local, kPlugin, "fs", "read_file"},
        {"plugin:fs|read_file", "main", "https://evil.example/", kRefused, "", ""},
        {"plugin:fs|read_file", "main", "about:blank", kRefused, "", ""},
        {"plugin:fs|read_file", "other", local, kRefused, "", ""},
        {"plugin:fs|read_file", "mainx", local, kRefused, "", ""},
        {"plugin:fs|read_file", "", local, kRefused, "", ""},
        {"plugin:fs|write_file", "main", local, kPlugin, "fs", "write_file"},
        // Granted by name; the plugin itself answers that it has no such
        // command.
        {"plugin:fs|scope-app-index", "main", local, kPlugin, "fs", "scope-app-index"},
        {"plugin:window|set_title", "main", local, kRefused, "", ""},
        {"plugin:window|start_dragging", "main", local, kPlugin, "window", "start_dragging"},
        {"plugin:window|toggle_maximize", "main", local, kPlugin, "window", "toggle_maximize"},
        {"plugin:window|internal_toggle_maximize", "main", local, kPlugin, "window", "internal_toggle_maximize"},
        {"plugin:app|framework_version", "main", local, kPlugin, "app", "framework_version"},
        {"plugin:app|set_app_theme", "main", local, kRefused, "", ""},
        {"plugin:updater|check", "main", local, kPlugin, "updater", "check"},
        {"plugin:updater|download_and_install", "main", local, kPlugin, "updater", "download_and_install"},
        {"plugin:updater|download", "main", local, kRefused, "", ""},
        {"plugin:updater|install", "main", local, kRefused, "", ""},
        {"plugin:shell|open", "main", local, kPlugin, "shell", "open"},
        {"plugin:shell|execute", "main", local, kRefused, "", ""},
        {"plugin:shell|spawn", "main", local, kRefused, "", ""},
        {"plugin:log|log", "main", local, kRefused, "", ""},
        {"plugin:sql|load", "main", local, kPlugin, "sql", "load"},
        {"plugin:sql|select", "main", local, kPlugin, "sql", "select"},
        {"plugin:process|restart", "main", local, kPlugin, "process", "restart"},
        {"plugin:process|exit", "main", local, kRefused, "", ""},
        {"plugin:sql|load", "main", "https://evil.example/", kRefused, "", ""},

        {"get_api_config", "main", local, kApp, "", "get_api_config"},
        {"get_app_info", "main", local, kApp, "", "get_app_info"},
        {"get_platform_info", "main", local, kApp, "", "get_platform_info"},
        {"get_system_preferences", "main", local, kApp, "", "get_system_preferences"},
        {"open_external_url", "main", local, kApp, "", "open_external_url"},
        {"show_notification", "main", local, kApp, "", "show_notification"},
        {"get_api_config", "other", local, kRefused, "", ""},
        {"open_external_url", "main", "https://evil.example/", kRefused, "", ""},
        {"delete_everything", "main", local, kRefused, "", ""},
        {"Get_api_config", "main", local, kRefused, "", ""},
        {"get_api_config ", "main", local, kRefused, "", ""},
        {"", "main", local, kRefused, "", ""},

        // Malformed plugin keys, and keys that only look like plugin keys.
        {"plugin:", "main", local, kRefused, "", ""},
        {"plugin:fs", "main", local, kRefused, "", ""},
        {"plugin:|x", "main", local, kRefused, "", ""},
        {"plugin:fs|", "main", local, kRefused, "", ""},
        {"plugin:|", "main", local, kRefused, "", ""},
        {"plugin:fs|read_file|x", "main", local, kRefused, "", ""},
        {"plugin:fs||read_file", "main", local, kRefused, "", ""},
        {"Plugin:fs|read_file", "main", local, kRefused, "", ""},
        {"plugin:FS|read_file", "main", local, kRefused, "", ""},
        {"plugin:core:window|close", "main", local, kRefused, "", ""},
        {"fs|read_file", "main", local, kRefused, "", ""},
        {"read_file", "main", local, kRefused, "", ""},
        {std::string("plugin:fs|read_file\0x", 21), "main", local, kRefused, "", ""},
    };
    const auto& tables = compiled_access_tables();
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.key + "\" from " + c.window + " on " + c.url);
        const auto result = check_call(tables, c.key, c.window, "", c.url, kOrigin);
        EXPECT_EQ(result.route, c.route);
        if (c.route == kRefused) {
            EXPECT_EQ(result.refusal, "Command " + c.key + " not allowed by ACL");
            EXPECT_TRUE(result.grants.empty());
        } else {
            EXPECT_EQ(result.plugin, c.plugin);
            EXPECT_EQ(result.command, c.command);
            EXPECT_TRUE(result.refusal.empty());
            EXPECT_FALSE(result.grants.empty());
        }
    }
}

TEST(CheckCall, RefusalTextQuotesTheKeyAsSent) {
    const auto& tables = compiled_access_tables();
    const std::pair<std::string, std::string> cases[] = {
        {"plugin:fs|read_file", "Command plugin:fs|read_file not allowed by ACL"},
        {"plugin:shell|execute", "Command plugin:shell|execute not allowed by ACL"},
        {"plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL"},
    };
    // The first is refused for its origin, the others for their command.
    const std::string urls[] = {"https://evil.example/", "tovik://localhost/", "tovik://localhost/"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(check_call(tables, cases[i].first, "main", "", urls[i], kOrigin).refusal, cases[i].second);
    }
}

// Tables that exercise what the compiled ones do not: globs over labels,
// web-view labels, remote grants and denials.
AccessTables custom_tables() {
    AccessTables t;
    CommandGrant aux;
    aux.windows = {"aux-*", "pane-?"};
    t.allowed_commands["plugin:demo|glob"].push_back(aux);

    CommandGrant view;
    view.webviews = {"preview"};
    t.allowed_commands["plugin:demo|view"].push_back(view);

    CommandGrant remote;
    remote.windows = {"main"};
    remote.local = false;
    remote.remote_pattern = "https://docs.example/*";
    t.allowed_commands["plugin:demo|remote"].push_back(remote);

    CommandGrant main_local;
    main_local.windows = {"main"};
    t.allowed_commands["plugin:demo|denied_local"].push_back(main_local);
    t.denied_commands["plugin:demo|denied_local"].push_back(main_local);
    t.allowed_commands["plugin:demo|denied_remote"].push_back(main_local);
    t.denied_commands["plugin:demo|denied_remote"].push_back(remote);
    t.allowed_commands["app_command"].push_back(main_local);
    return t;
}

struct AccessCase {
    std::string name;
    std::string key;
    std::string window;
    std::string webview;
    std::string url;
    bool allowed;
};

TEST(CheckCommandAccess, LabelsOriginsAndDenials) {
    const std::string local = "tovik://localhost/";
    const AccessCase cases[] = {
        {"star matches a run", "plugin:demo|glob", "aux-1", "", local, true},
        {"star matches nothing", "plugin:demo|glob", "aux-", "", local, true},
        {"star needs its prefix", "plugin:demo|glob", "main", "", local, false},
        {"question mark is one character", "plugin:demo|glob", "pane-a", "", local, true},
        {"question mark is not two", "plugin:demo|glob", "pane-ab", "", local, false},
        {"question mark is not zero", "plugin:demo|glob", "pane-", "", local, false},
        {"web-view label", "plugin:demo|view", "any", "preview", local, true},
        {"other web-view label", "plugin:demo|view", "any", "preview2", local, false},
        {"remote grant on its pages", "plugin:demo|remote", "main", "", "https://docs.example/a", true},
        {"remote grant elsewhere", "plugin:demo|remote", "main", "", "https://evil.example/", false},
        {"remote grant not on local pages", "plugin:demo|remote", "main", "", local, false},
        {"denial wins on its origin", "plugin:demo|denied_local", "main", "", local, false},
        {"remote denial leaves local grant", "plugin:demo|denied_remote", "main", "", local, true},
        {"unknown key", "plugin:demo|nothing", "main", "", local, false},
    };
    const auto tables = custom_tables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grants = check_command_access(tables, c.key, c.window, c.webview, c.url, kOrigin);
        EXPECT_EQ(!grants.empty(), c.allowed);
    }
}

// Without the application's manifest the application's commands are left
// to the dispatcher; plugin commands are checked regardless.
TEST(CheckCall, UndeclaredAppManifestLeavesAppCommandsUnchecked) {
    auto tables = custom_tables();
    tables.app_manifest_declared = false;
    const auto app = check_call(tables, "anything", "other", "", "https://evil.example/", kOrigin);
    EXPECT_EQ(app.route, CallCheck::Route::application);
    EXPECT_EQ(app.command, "anything");
    EXPECT_TRUE(app.grants.empty());
    EXPECT_EQ(check_call(tables, "plugin:demo|glob", "other", "", "tovik://localhost/", kOrigin).route,
              CallCheck::Route::refused);
}

TEST(CheckCall, EmptyTablesRefuseEverything) {
    const AccessTables empty;
    for (const auto* key : {"get_api_config", "plugin:fs|read_file"}) {
        EXPECT_EQ(check_call(empty, key, "main", "", "tovik://localhost/", kOrigin).route, CallCheck::Route::refused);
    }
}

}  // namespace
}  // namespace tovik::context
