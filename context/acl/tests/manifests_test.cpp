// The shape of every manifest: how many permissions of each kind, sets,
// default members and commands each area defines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "manifest.hpp"

namespace tovik::context::acl {
namespace {

// Expected counts for one area. Permissions are sorted by the prefix of their name, sets leaves
// out the default set, and commands counts distinct names, however many permissions mention them.
struct manifest_shape {
    std::string area;
    std::size_t allow;
    std::size_t deny;
    std::size_t other;
    std::size_t sets;
    int default_members;  // -1: no default set
    std::size_t commands;
};

// The "core" row has nine default members but no permissions or sets of its own, so the default
// set has to draw on other areas. In "fs", 25 + 27 + 84 = 136 permissions share 27 commands.
const manifest_shape k_shapes[] = {
    {"__app-acl__", 6, 0, 1, 0, -1, 6},
    {"core", 0, 0, 0, 0, 9, 0},
    {"core:app", 14, 14, 0, 0, 7, 14},
    {"core:event", 4, 4, 0, 0, 4, 4},
    {"core:image", 5, 5, 0, 0, 5, 5},
    {"core:menu", 22, 22, 0, 0, 22, 22},
    {"core:path", 8, 8, 0, 0, 8, 8},
    {"core:resources", 1, 1, 0, 0, 1, 1},
    {"core:tray", 11, 11, 0, 0, 11, 11},
    {"core:webview", 18, 18, 0, 0, 4, 18},
    {"core:window", 76, 76, 0, 0, 26, 76},
    {"dialog", 5, 5, 0, 0, 5, 5},
    {"fs", 25, 27, 84, 151, 3, 27},
    {"log", 1, 1, 0, 0, 1, 1},
    {"notification", 16, 16, 0, 0, 16, 16},
    {"shell", 5, 5, 0, 0, 1, 5},
    {"updater", 4, 4, 0, 0, 4, 4},
    {"window-state", 3, 3, 0, 0, 3, 3},
    {"sql", 4, 4, 0, 0, 4, 4},
    {"process", 2, 2, 0, 0, 1, 2},
};

// Collects the commands that permissions allow or deny. The set merges repeats, so the 152
// permissions of "core:window" come to 76 commands.
std::set<std::string> defined_commands(const permission_manifest& m) {
    std::set<std::string> out;
    for (const auto& [name, p] : m.permissions) {
        out.insert(p.commands_allow.begin(), p.commands_allow.end());
        out.insert(p.commands_deny.begin(), p.commands_deny.end());
    }
    return out;
}

// Compares the names in both directions. The count test walks k_shapes only and would not notice
// an additional manifest.
TEST(Manifests, AreExactlyTheKnownAreas) {
    std::set<std::string> expected;
    for (const auto& shape : k_shapes) expected.insert(shape.area);
    std::set<std::string> actual;
    for (const auto& [area, m] : builtin_manifests()) actual.insert(area);
    EXPECT_EQ(actual, expected);
}

TEST(Manifests, HaveTheirCounts) {
    for (const auto& shape : k_shapes) {
        SCOPED_TRACE(shape.area);
        const auto it = builtin_manifests().find(shape.area);
        // Has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, builtin_manifests().end());
        const auto& m = it->second;

        std::size_t allow = 0, deny = 0, other = 0;
        for (const auto& [name, p] : m.permissions) {
            // The resolver finds a permission by its map key but files its command scope under
            // identifier, so the two must agree.
            EXPECT_EQ(name, p.identifier);
            // Only the name decides: "scope-app" is neither allow nor deny and counts as other.
            if (name.starts_with("allow-")) {
                ++allow;
            } else if (name.starts_with("deny-")) {
                ++deny;
            } else {
                ++other;
            }
        }
        EXPECT_EQ(allow, shape.allow);
        EXPECT_EQ(deny, shape.deny);
        EXPECT_EQ(other, shape.other);
        EXPECT_EQ(m.permission_sets.size(), shape.sets);
        // The -1 tells a missing default set from one that is present but empty.
        EXPECT_EQ(m.default_set ? static_cast<int>(m.default_set->permissions.size()) : -1, shape.default_members);
        EXPECT_EQ(defined_commands(m).size(), shape.commands);
    }
}

// Outside the application's and the file system's manifests, every
// permission is the allow or deny permission of exactly one command, and
// every command has both.
TEST(Manifests, PlainAreasPairAllowAndDenyPerCommand) {
    for (const auto& [area, m] : builtin_manifests()) {
        if (area == k_app_manifest_key || area == "fs") continue;
        SCOPED_TRACE(area);
        for (const auto& command : defined_commands(m)) {
            // Commands are written with underscores and permissions with dashes, so
            // "start_dragging" is looked up as "allow-start-dragging" and "deny-start-dragging".
            std::string dashed = command;
            std::replace(dashed.begin(), dashed.end(), '_', '-');
            const auto allow = m.permissions.find("allow-" + dashed);
            const auto deny = m.permissions.find("deny-" + dashed);
            ASSERT_NE(allow, m.permissions.end()) << command;
            ASSERT_NE(deny, m.permissions.end()) << command;
            EXPECT_EQ(allow->second.commands_allow, std::vector<std::string>{command});
            EXPECT_TRUE(allow->second.commands_deny.empty());
            EXPECT_EQ(deny->second.commands_deny, std::vector<std::string>{command});
            EXPECT_TRUE(deny->second.commands_allow.empty());
        }
        // The loop starts from commands, so it would miss an extra permission for a command that
        // already has its pair. The total rules that out: 22 commands in "core:menu" leave room
        // for exactly 44 permissions.
        EXPECT_EQ(m.permissions.size(), 2 * defined_commands(m).size());
    }
}

// Every member of every set names something that exists, so the resolver
// never meets a dangling name through a set the capability does not use.
TEST(Manifests, SetMembersExist) {
    const auto& all = builtin_manifests();
    for (const auto& [area, m] : all) {
        // Pointers let the default set and the named ones go through the same loop without
        // copying; they refer into the manifests themselves.
        std::vector<const permission_set*> sets;
        if (m.default_set) sets.push_back(&*m.default_set);
        for (const auto& [name, s] : m.permission_sets) sets.push_back(&s);
        for (const auto* s : sets) {
            for (const auto& member : s->permissions) {
                SCOPED_TRACE(area + " " + s->identifier + " → " + member);
                // A member without a colon belongs to the area of the set that lists it, as in the
                // resolver's expand_set.
                std::string member_area = area;
                std::string member_name = member;
                // Splits at the last colon because an area may contain one itself:
                // "core:window:default" gives "core:window" and "default".
                if (const auto colon = member.rfind(':'); colon != std::string::npos) {
                    member_area = member.substr(0, colon);
                    member_name = member.substr(colon + 1);
                }
                const auto target = all.find(member_area);
                ASSERT_NE(target, all.end());
                // Accepts what the resolver's expand would: "default" stands for the default set
                // if the area has one, and otherwise is looked up like other names.
                const bool found = (member_name == "default" && target->second.default_set) ||
                                   target->second.permissions.contains(member_name) ||
                                   target->second.permission_sets.contains(member_name);
                EXPECT_TRUE(found);
            }
        }
    }
}

// Gives an empty list both for a missing scope and for one without entries, so the "scope" row
// below accepts either.
std::vector<std::string> paths_of(const std::optional<std::vector<nlohmann::json>>& entries) {
    std::vector<std::string> out;
    if (!entries) return out;
    for (const auto& e : *entries) {
        // An entry with a second field is reported here, since comparing paths alone would
        // overlook it. The loop then goes on, and a missing "path" throws and fails the test.
        EXPECT_EQ(e.size(), 1u) << e.dump();
        out.push_back(e.at("path").get<std::string>());
    }
    return out;
}

struct scope_case {
    std::string permission;
    std::vector<std::string> paths;
};

// These permissions must carry no commands, because that is what makes the resolver add their
// entries to the plugin's global scope instead of tying them to single commands.
TEST(Manifests, FileSystemScopesNameTheirFolders) {
    const scope_case cases[] = {
        {"scope-app",
         {"$APPCONFIG", "$APPCONFIG/*", "$APPDATA", "$APPDATA/*", "$APPLOCALDATA", "$APPLOCALDATA/*", "$APPCACHE",
          "$APPCACHE/*", "$APPLOG", "$APPLOG/*"}},
        {"scope-app-index", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
        {"scope-app-recursive",
         {"$APPCONFIG", "$APPCONFIG/**", "$APPDATA", "$APPDATA/**", "$APPLOCALDATA", "$APPLOCALDATA/**", "$APPCACHE",
          "$APPCACHE/**", "$APPLOG", "$APPLOG/**"}},
        {"scope-appdata", {"$APPDATA", "$APPDATA/*"}},
        {"scope-document-index", {"$DOCUMENT"}},
        {"scope-video-recursive", {"$VIDEO", "$VIDEO/**"}},
        {"scope-temp", {"$TEMP", "$TEMP/*"}},
        {"scope", {}},
    };
    const auto& fs = builtin_manifests().at("fs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permission);
        const auto& p = fs.permissions.at(c.permission);
        EXPECT_TRUE(p.commands_allow.empty());
        EXPECT_TRUE(p.commands_deny.empty());
        EXPECT_FALSE(p.scope_deny.has_value());
        EXPECT_EQ(paths_of(p.scope_allow), c.paths);
    }
}

struct set_case {
    std::string set;
    std::vector<std::string> members;
};

// Except for "deny-default", each set here lists a group first and a scope second. The depth
// follows the name: "allow-document-meta" takes the "-index" scope, while
// "allow-home-meta-recursive" takes the "-recursive" one.
TEST(Manifests, FileSystemSetsPairAGroupWithAScope) {
    const set_case cases[] = {
        {"allow-app-read", {"read-all", "scope-app"}},
        {"allow-appdata-write", {"write-all", "scope-appdata"}},
        {"allow-document-meta", {"read-meta", "scope-document-index"}},
        {"allow-home-meta-recursive", {"read-meta", "scope-home-recursive"}},
        {"allow-download-read-recursive", {"read-all", "scope-download-recursive"}},
        {"allow-picture-write-recursive", {"write-all", "scope-picture-recursive"}},
        {"deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"}},
    };
    const auto& fs = builtin_manifests().at("fs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(fs.permission_sets.at(c.set).permissions, c.members);
    }
    // These are the three default members that the "fs" row of k_shapes counts, so a change to the
    // default set touches both places.
    EXPECT_EQ(
        fs.default_set->permissions,
        (std::vector<std::string>{"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"}));
}

}  // namespace
}  // namespace tovik::context::acl
