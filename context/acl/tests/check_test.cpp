// Deciding which pages are the host's own, and which calls proceed.
#include <gtest/gtest.h>

#include "tovik/context/access.hpp"

namespace tovik::context {
namespace {

// Origin the host is taken to serve in these tests. It has a scheme and a host but no port or
// path, and its length is 17 characters, which matters for the prefix cases below. The web-origin
// test passes its own literals instead.
constexpr std::string_view k_origin = "tovik://localhost";

// One page address and the answer expected for it; the name only labels a failure.
struct local_case {
    std::string name;
    std::string url;
    bool local;
};

TEST(IsLocalPage, OnlyTheHostsOwnOrigin) {
    const local_case cases[] = {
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
        // All rows share one expectation, so without the trace a failure would not say which
        // address caused it.
        SCOPED_TRACE(c.name + ": " + c.url);
        EXPECT_EQ(is_local_page(c.url, k_origin), c.local);
    }
}

// With a web-style origin the secure spelling ("https") is the same origin;
// a different port or host is not.
TEST(IsLocalPage, WebOriginAlsoMatchesItsSecureForm) {
    const local_case cases[] = {
        {"plain", "http://tovik.localhost/index.html", true},
        {"secure", "https://tovik.localhost/index.html", true},
        {"other port", "https://tovik.localhost:444/", false},
        {"other host", "https://localhost/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_local_page(c.url, "http://tovik.localhost"), c.local);
    }
    // The match works in one direction only: an https origin does not accept its plain http
    // spelling.
    EXPECT_FALSE(is_local_page("http://tovik.localhost/", "https://tovik.localhost"));
    // An origin that has no scheme or host to compare with must give false, even for a page that
    // is local under k_origin.
    EXPECT_FALSE(is_local_page("tovik://localhost/", "not an origin"));
}

// One call and its expected route. The last two fields are compared only when the call proceeds,
// so refused rows leave them empty.
struct call_case {
    std::string key;
    std::string window;
    std::string url;
    call_check::route decision;
    std::string plugin;   // plugin calls
    std::string command;  // plugin and application calls
};

// Short names that keep the table rows readable; k_refused also selects which set of expectations
// the loop applies.
constexpr auto k_plugin = call_check::route::plugin;
constexpr auto k_app = call_check::route::application;
constexpr auto k_refused = call_check::route::refused;

// Runs check_call against the tables built into the program, so the rows depend on what those
// tables grant. Granting or withdrawing a command there means changing its row here:
// "plugin:updater|download_and_install" proceeds, while "download" and "install" on their own are
// refused.
TEST(CheckCall, CompiledTables) {
    const std::string local = "tovik://localhost/dashboard";
    // The explicit length in the last row keeps the NUL and the "x" after it: 19 characters of key
    // plus 2 make 21. Without the length the string would end at the NUL and become the granted
    // key "plugin:fs|read_file". The "plugin:core:window|close" row is refused because command_key
    // drops the "core:" prefix, so table keys start with "plugin:window|" instead.
    const call_case cases[] = {
        {"plugin:fs|read_file", "main", local, k_plugin, "fs", "read_file"},
        {"plugin:fs|read_file", "main", "https://evil.example/", k_refused, "", ""},
        {"plugin:fs|read_file", "main", "about:blank", k_refused, "", ""},
        {"plugin:fs|read_file", "other", local, k_refused, "", ""},
        {"plugin:fs|read_file", "mainx", local, k_refused, "", ""},
        {"plugin:fs|read_file", "", local, k_refused, "", ""},
        {"plugin:fs|write_file", "main", local, k_plugin, "fs", "write_file"},
        // Granted by name; the plugin itself answers that it has no such
        // command.
        {"plugin:fs|scope-app-index", "main", local, k_plugin, "fs", "scope-app-index"},
        {"plugin:window|set_title", "main", local, k_refused, "", ""},
        {"plugin:window|start_dragging", "main", local, k_plugin, "window", "start_dragging"},
        {"plugin:window|toggle_maximize", "main", local, k_plugin, "window", "toggle_maximize"},
        {"plugin:window|internal_toggle_maximize", "main", local, k_plugin, "window", "internal_toggle_maximize"},
        {"plugin:app|framework_version", "main", local, k_plugin, "app", "framework_version"},
        {"plugin:app|set_app_theme", "main", local, k_refused, "", ""},
        {"plugin:updater|check", "main", local, k_plugin, "updater", "check"},
        {"plugin:updater|download_and_install", "main", local, k_plugin, "updater", "download_and_install"},
        {"plugin:updater|download", "main", local, k_refused, "", ""},
        {"plugin:updater|install", "main", local, k_refused, "", ""},
        {"plugin:shell|open", "main", local, k_plugin, "shell", "open"},
        {"plugin:shell|execute", "main", local, k_refused, "", ""},
        {"plugin:shell|spawn", "main", local, k_refused, "", ""},
        {"plugin:log|log", "main", local, k_refused, "", ""},
        {"plugin:sql|load", "main", local, k_plugin, "sql", "load"},
        {"plugin:sql|select", "main", local, k_plugin, "sql", "select"},
        {"plugin:process|restart", "main", local, k_plugin, "process", "restart"},
        {"plugin:process|exit", "main", local, k_refused, "", ""},
        {"plugin:sql|load", "main", "https://evil.example/", k_refused, "", ""},

        {"get_api_config", "main", local, k_app, "", "get_api_config"},
        {"get_app_info", "main", local, k_app, "", "get_app_info"},
        {"get_platform_info", "main", local, k_app, "", "get_platform_info"},
        {"get_system_preferences", "main", local, k_app, "", "get_system_preferences"},
        {"open_external_url", "main", local, k_app, "", "open_external_url"},
        {"show_notification", "main", local, k_app, "", "show_notification"},
        {"get_api_config", "other", local, k_refused, "", ""},
        {"open_external_url", "main", "https://evil.example/", k_refused, "", ""},
        {"delete_everything", "main", local, k_refused, "", ""},
        {"Get_api_config", "main", local, k_refused, "", ""},
        {"get_api_config ", "main", local, k_refused, "", ""},
        {"", "main", local, k_refused, "", ""},

        // Malformed plugin keys, and keys that only look like plugin keys.
        {"plugin:", "main", local, k_refused, "", ""},
        {"plugin:fs", "main", local, k_refused, "", ""},
        {"plugin:|x", "main", local, k_refused, "", ""},
        {"plugin:fs|", "main", local, k_refused, "", ""},
        {"plugin:|", "main", local, k_refused, "", ""},
        {"plugin:fs|read_file|x", "main", local, k_refused, "", ""},
        {"plugin:fs||read_file", "main", local, k_refused, "", ""},
        {"Plugin:fs|read_file", "main", local, k_refused, "", ""},
        {"plugin:FS|read_file", "main", local, k_refused, "", ""},
        {"plugin:core:window|close", "main", local, k_refused, "", ""},
        {"fs|read_file", "main", local, k_refused, "", ""},
        {"read_file", "main", local, k_refused, "", ""},
        {std::string("plugin:fs|read_file\0x", 21), "main", local, k_refused, "", ""},
    };
    const auto& tables = compiled_access_tables();
    for (const auto& c : cases) {
        // The key is quoted so that an empty key or a trailing space stays visible in the failure
        // text.
        SCOPED_TRACE("\"" + c.key + "\" from " + c.window + " on " + c.url);
        // The empty argument is the web-view label, so these rows can match a grant through the
        // window label only.
        const auto result = check_call(tables, c.key, c.window, "", c.url, k_origin);
        EXPECT_EQ(result.decision, c.decision);
        // The outcomes are mutually exclusive: a refusal carries text and no grants, a call that
        // proceeds carries grants and no text.
        if (c.decision == k_refused) {
            // The key goes into the text unchanged, so the empty key yields two spaces in a row
            // after "Command".
            EXPECT_EQ(result.refusal, "Command " + c.key + " not allowed by ACL");
            EXPECT_TRUE(result.grants.empty());
        } else {
            EXPECT_EQ(result.plugin, c.plugin);
            EXPECT_EQ(result.command, c.command);
            EXPECT_TRUE(result.refusal.empty());
            // This holds for application commands too, but only because the compiled tables count
            // the application's manifest as declared. With the flag off such a call proceeds
            // without grants, as a later test shows.
            EXPECT_FALSE(result.grants.empty());
        }
    }
}

// Spells out the whole messages instead of assembling them from the key as the table test does. A
// wrong origin and an ungranted command must read the same.
TEST(CheckCall, RefusalTextQuotesTheKeyAsSent) {
    const auto& tables = compiled_access_tables();
    const std::pair<std::string, std::string> cases[] = {
        {"plugin:fs|read_file", "Command plugin:fs|read_file not allowed by ACL"},
        {"plugin:shell|execute", "Command plugin:shell|execute not allowed by ACL"},
        {"plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL"},
    };
    // The first is refused for its origin, the others for their command.
    const std::string urls[] = {"https://evil.example/", "tovik://localhost/", "tovik://localhost/"};
    // The index pairs cases with urls, and only the size of cases bounds the loop. A new case
    // needs its own address at the same position, or the loop reads past the end of urls.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(check_call(tables, cases[i].first, "main", "", urls[i], k_origin).refusal, cases[i].second);
    }
}

// Tables that exercise what the compiled ones do not: globs over labels,
// web-view labels, remote grants and denials.
access_tables custom_tables() {
    access_tables t;
    // Two patterns in one grant are alternatives: a window matches if either fits. For "pane-ab"
    // the question mark takes the "a" and the "b" is left over, so neither does.
    command_grant aux;
    aux.windows = {"aux-*", "pane-?"};
    t.allowed_commands["plugin:demo|glob"].push_back(aux);

    // Names no window at all, so it can match only through the web-view label; that is why the
    // window called "any" passes with "preview". The label has no wildcard, so "preview2" does not
    // fit.
    command_grant view;
    view.webviews = {"preview"};
    t.allowed_commands["plugin:demo|view"].push_back(view);

    command_grant remote;
    remote.windows = {"main"};
    // Switching this off is what makes the grant fail on the host's own pages; the pattern below
    // then decides which remote pages it covers.
    remote.local = false;
    remote.remote_pattern = "https://docs.example/*";
    t.allowed_commands["plugin:demo|remote"].push_back(remote);

    // Serves as both grant and denial below, so the two can be made to cover exactly the same
    // calls.
    command_grant main_local;
    main_local.windows = {"main"};
    t.allowed_commands["plugin:demo|denied_local"].push_back(main_local);
    // Grant and denial match the same window and origin here, so the result shows which of them
    // takes precedence.
    t.denied_commands["plugin:demo|denied_local"].push_back(main_local);
    t.allowed_commands["plugin:demo|denied_remote"].push_back(main_local);
    // This denial applies on the docs.example pages only. A call from a local page does not match
    // it and keeps the grant from the line above.
    t.denied_commands["plugin:demo|denied_remote"].push_back(remote);
    t.allowed_commands["app_command"].push_back(main_local);
    return t;
}

// One lookup with both labels; allowed says whether at least one grant should come back.
struct access_case {
    std::string name;
    std::string key;
    std::string window;
    std::string webview;
    std::string url;
    bool allowed;
};

// Calls check_command_access directly, which takes the full table key and answers with grants
// alone, without a route or refusal text.
TEST(CheckCommandAccess, LabelsOriginsAndDenials) {
    const std::string local = "tovik://localhost/";
    const access_case cases[] = {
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
        const auto grants = check_command_access(tables, c.key, c.window, c.webview, c.url, k_origin);
        // An empty result is the only sign of refusal at this level, and it looks the same for a
        // denial, a label that does not fit and an unknown key.
        EXPECT_EQ(!grants.empty(), c.allowed);
    }
}

// Without the application's manifest the application's commands are left
// to the dispatcher; plugin commands are checked regardless.
TEST(CheckCall, UndeclaredAppManifestLeavesAppCommandsUnchecked) {
    // A copy of its own, since the flag is changed next.
    auto tables = custom_tables();
    tables.app_manifest_declared = false;
    // Nothing about this call fits the tables: the key is unknown, no pattern matches the window
    // and the page is foreign. It proceeds all the same, because an undeclared manifest takes
    // application commands out of the check.
    const auto app = check_call(tables, "anything", "other", "", "https://evil.example/", k_origin);
    EXPECT_EQ(app.decision, call_check::route::application);
    EXPECT_EQ(app.command, "anything");
    // Empty grants do not mean refusal in this case, so a caller has to look at decision.
    EXPECT_TRUE(app.grants.empty());
    // The window "other" matches neither "aux-*" nor "pane-?", so the plugin command is refused
    // although the flag is off.
    EXPECT_EQ(check_call(tables, "plugin:demo|glob", "other", "", "tovik://localhost/", k_origin).decision,
              call_check::route::refused);
}

// Default-constructed tables must count the application's manifest as declared. Otherwise the
// application key below would be routed onward, as in the test above, instead of being refused.
TEST(CheckCall, EmptyTablesRefuseEverything) {
    const access_tables empty;
    for (const auto* key : {"get_api_config", "plugin:fs|read_file"}) {
        EXPECT_EQ(check_call(empty, key, "main", "", "tovik://localhost/", k_origin).decision, call_check::route::refused);
    }
}

}  // namespace
}  // namespace tovik::context
