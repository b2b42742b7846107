// The resolver on small manifests, each showing one rule: set expansion,
// "default", allow and deny lists, global and command scopes, and the
// mistakes that must stop the build.
#include <gtest/gtest.h>

#include "manifest.hpp"

namespace tovik::context::acl {
namespace {

// Scope lists that are left out stay nullopt rather than becoming empty lists, so a permission
// built from a name and commands carries no scope at all.
permission perm(std::string name, std::vector<std::string> allow, std::vector<std::string> deny = {},
                std::optional<std::vector<nlohmann::json>> scope_allow = std::nullopt,
                std::optional<std::vector<nlohmann::json>> scope_deny = std::nullopt) {
    return permission{std::move(name),      "", std::move(allow), std::move(deny), std::move(scope_allow),
                      std::move(scope_deny)};
}

// The key is copied before p is moved in, so the map key and the stored permission's identifier
// both hold the name.
void put(permission_manifest& m, permission p) {
    auto key = p.identifier;
    m.permissions.emplace(std::move(key), std::move(p));
}

// Members are stored unchecked, which lets the fixture hold the looping and dangling sets that the
// error cases need.
void put(permission_manifest& m, std::string name, std::vector<std::string> members) {
    m.permission_sets.emplace(name, permission_set{name, "", std::move(members)});
}

// A braced pair whose first element is a string becomes a JSON object, so path("$HOME") is
// {"path":"$HOME"}.
nlohmann::json path(std::string p) { return nlohmann::json{{"path", std::move(p)}}; }

// A miniature of the real shapes: an application manifest with a "default"
// permission, a core area reached through "core:default", and a plugin with
// nested sets, a commandless scope, a scoped command and a denial.
manifests fixture() {
    manifests all;

    // Here "default" is an ordinary permission and default_set is not filled in, so the bare name
    // "default" has to resolve through the permissions.
    permission_manifest app;
    put(app, perm("allow-hello", {"hello"}));
    put(app, perm("default", {"hello", "bye"}));
    all.emplace(k_app_manifest_key, std::move(app));

    // This area has no permissions of its own. Its default set names a member of another area, so
    // "core:default" leads to "core:window:default", then to "allow-title", and ends at the
    // command "title".
    permission_manifest core;
    core.default_set = permission_set{"default", "", {"core:window:default"}};
    all.emplace("core", std::move(core));

    permission_manifest window;
    put(window, perm("allow-close", {"close"}));
    put(window, perm("allow-title", {"title"}));
    window.default_set = permission_set{"default", "", {"allow-title"}};
    all.emplace("core:window", std::move(window));

    permission_manifest files;
    put(files, perm("read", {"read_file", "stat"}));
    // With no commands to attach to, these entries end up in the global scope of "files". The
    // "mkdir" permission below also has a scope, but it lists a command, so its entries stay out
    // of the global one.
    put(files, perm("scope-home", {}, {}, std::vector{path("$HOME"), path("$HOME/*")}));
    put(files, perm("scope-secret", {}, {}, std::nullopt, std::vector{path("$HOME/.ssh/**")}));
    put(files, perm("deny-stat", {}, {"stat"}));
    put(files, perm("allow-mkdir-scoped", {"mkdir"}, {}, std::vector{path("$TEMP/*")}));
    put(files, "home-read", {"read", "scope-home"});
    // Two levels of nesting: "everything" reaches "read" and "scope-home" through "home-read", and
    // adds the deny entries of "scope-secret" itself.
    put(files, "everything", {"home-read", "scope-secret"});
    put(files, "loop-a", {"loop-b"});
    put(files, "loop-b", {"read", "loop-a"});
    put(files, "dangling", {"no-such-permission"});
    files.default_set = permission_set{"default", "", {"read"}};
    all.emplace("files", std::move(files));
    return all;
}

capability capability_of(std::vector<std::string> permissions) {
    capability c;
    c.identifier = "test";
    c.windows = {"main"};
    c.permissions = std::move(permissions);
    return c;
}

// The map is sorted, so the keys come out in order and the expected lists must be sorted too:
// "bye" stands before "hello".
std::vector<std::string> keys(const std::map<std::string, std::vector<command_grant>, std::less<>>& map) {
    std::vector<std::string> out;
    for (const auto& [key, grants] : map) out.push_back(key);
    return out;
}

// Both lists are complete. A key the resolver adds beyond them fails the case just as a missing
// one does.
struct resolve_case {
    std::string name;
    std::vector<std::string> permissions;
    std::vector<std::string> allowed;
    std::vector<std::string> denied;
};

TEST(Resolve, GrantsTheCommandsThePermissionsReach) {
    // Application commands keep their bare name as key, while the others become
    // "plugin:area|command" with the "core:" prefix dropped: "core:window:allow-close" gives
    // "plugin:window|close".
    const resolve_case cases[] = {
        {"application default is its permission", {"default"}, {"bye", "hello"}, {}},
        {"application permission by bare name", {"allow-hello"}, {"hello"}, {}},
        {"core default reaches area defaults", {"core:default"}, {"plugin:window|title"}, {}},
        {"core area permission", {"core:window:allow-close"}, {"plugin:window|close"}, {}},
        {"plugin default set", {"files:default"}, {"plugin:files|read_file", "plugin:files|stat"}, {}},
        {"nested sets expand", {"files:everything"}, {"plugin:files|read_file", "plugin:files|stat"}, {}},
        {"deny list becomes a denial", {"files:deny-stat"}, {}, {"plugin:files|stat"}},
        {"scope-only permission grants no command", {"files:scope-home"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tables = resolve(fixture(), {capability_of(c.permissions)});
        EXPECT_EQ(keys(tables.allowed_commands), c.allowed);
        EXPECT_EQ(keys(tables.denied_commands), c.denied);
    }
}

TEST(Resolve, GrantsCarryTheCapabilitysWindowsAndOrigin) {
    capability c = capability_of({"files:read"});
    // The test reads these values back from the grant, so a field that the resolver failed to
    // carry over shows up below.
    c.windows = {"main", "aux-*"};
    c.webviews = {"preview"};
    c.local = false;
    c.remote_pattern = "https://example.test/*";
    const auto tables = resolve(fixture(), {c});
    const auto& grants = tables.allowed_commands.at("plugin:files|read_file");
    // An assertion that stops the test, because grants[0] is read next.
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].windows, c.windows);
    EXPECT_EQ(grants[0].webviews, c.webviews);
    EXPECT_FALSE(grants[0].local);
    EXPECT_EQ(grants[0].remote_pattern, c.remote_pattern);
    EXPECT_FALSE(grants[0].scope.has_value());
}

// Each path to a permission is one grant, and each path to a commandless
// scope adds its entries again: nothing is deduplicated.
TEST(Resolve, RepeatedPermissionsRepeatGrantsAndScopeEntries) {
    // "read" is reached three times, once through each name, hence three grants. "scope-home" is
    // reached through "home-read" and "everything" but not through "default", hence its two
    // entries appear twice.
    const auto tables = resolve(fixture(), {capability_of({"files:home-read", "files:everything", "files:default"})});
    EXPECT_EQ(tables.allowed_commands.at("plugin:files|read_file").size(), 3u);

    const auto& scope = tables.global_scopes.at("files");
    EXPECT_EQ(scope.allow,
              (std::vector<nlohmann::json>{path("$HOME"), path("$HOME/*"), path("$HOME"), path("$HOME/*")}));
    EXPECT_EQ(scope.deny, (std::vector<nlohmann::json>{path("$HOME/.ssh/**")}));
    // The permissions reached here that list commands have no scope, so no command scope arises.
    EXPECT_TRUE(tables.command_scopes.empty());
}

TEST(Resolve, ScopeOfAPermissionWithCommandsStaysWithThoseCommands) {
    const auto tables = resolve(fixture(), {capability_of({"files:allow-mkdir-scoped"})});
    const auto& grants = tables.allowed_commands.at("plugin:files|mkdir");
    ASSERT_EQ(grants.size(), 1u);
    ASSERT_TRUE(grants[0].scope.has_value());
    // The grant holds the permission's full identifier, which is also the key of its entries in
    // command_scopes. The two must stay identical for the lookup on the next line to work.
    EXPECT_EQ(*grants[0].scope, "files:allow-mkdir-scoped");
    EXPECT_EQ(tables.command_scopes.at("files:allow-mkdir-scoped").allow, std::vector<nlohmann::json>{path("$TEMP/*")});
    EXPECT_TRUE(tables.global_scopes.empty());
}

TEST(Resolve, AppManifestMakesApplicationCommandsChecked) {
    // No capability is passed, so the flag depends on the manifest being present and not on
    // anything being granted.
    EXPECT_TRUE(resolve(fixture(), {}).app_manifest_declared);
    auto without = fixture();
    without.erase(std::string(k_app_manifest_key));
    EXPECT_FALSE(resolve(without, {}).app_manifest_declared);
}

// The message is matched by a part of it, so the surrounding wording can change without touching
// these cases.
struct error_case {
    std::string name;
    std::string permission;
    std::string message_part;
};

TEST(Resolve, MistakesStopTheBuild) {
    // "allow-bye" fails although "bye" is a command of the application's default permission:
    // commands do not create permission names. The loop message lists the sets in the order
    // visited and ends with the one it began at.
    const error_case cases[] = {
        {"unknown area", "nowhere:default", "no manifest for area \"nowhere\""},
        {"unknown permission", "files:allow-everything", "unknown permission \"files:allow-everything\""},
        {"unknown application permission", "allow-bye", "unknown permission \"allow-bye\""},
        {"dangling set member", "files:dangling", "unknown permission \"files:no-such-permission\""},
        {"set loop", "files:loop-a", "loop files:loop-a → files:loop-b → files:loop-a"},
        {"area without default", "core:window:nothing", "unknown permission"},
        {"empty name", "files:", "malformed permission identifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            resolve(fixture(), {capability_of({c.permission})});
            // Reached when resolve returns normally. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "resolved";
        } catch (const resolve_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tovik::context::acl
