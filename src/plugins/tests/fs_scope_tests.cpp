// The file-system scope: which canonical paths the global entries and the
// user's dialog picks let through, and how paths are canonicalised.
#include "plugins/testing/fake_app.hpp"
#include "plugins/fs/scope.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace tovik::plugins;
using testing_dir = tovik::plugins::testing::temp_dir;
using tovik::plugins::testing::make_dirs;
using tovik::plugins::testing::write_file;

struct scope_case {
    const char* name;
    std::string path;  // as the page would send it, before canonicalisation
    bool allowed;
};

// A home with the application's folders, a documents folder and links that
// try to lead out of the allowed folders.
class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"config/app", "data/app/sub", "cache/app", "data/app/logs", "docs/Backups/media",
                              "docs/Deep/a/b"})
            make_dirs(root_ / d);
        folders_ = {{"APPCONFIG", root_ / "config/app"}, {"APPDATA", root_ / "data/app"},
                    {"APPLOCALDATA", root_ / "data/app"}, {"APPCACHE", root_ / "cache/app"},
                    {"APPLOG", root_ / "data/app/logs"},  {"DOCUMENT", root_ / "docs"}};
        write_file(root_ / "docs/secret.txt", "secret");
        ASSERT_EQ(::symlink((root_ / "docs").c_str(), (root_ / "data/app/to-docs").c_str()), 0);
        ASSERT_EQ(::symlink((root_ / "docs/not-yet.txt").c_str(), (root_ / "data/app/dangling").c_str()), 0);
        ASSERT_EQ(::symlink("../../cache/app", (root_ / "data/app/to-cache").c_str()), 0);
        ASSERT_EQ(::symlink((root_ / "data/app/loop-b").c_str(), (root_ / "data/app/loop-a").c_str()), 0);
        ASSERT_EQ(::symlink((root_ / "data/app/loop-a").c_str(), (root_ / "data/app/loop-b").c_str()), 0);
    }

    // What the plugin decides: canonicalise, then match.
    bool allowed(const fs::path_scope& scope, const std::string& path) {
        auto canonical = fs::canonicalize(path);
        return canonical && scope.is_allowed(canonical.value());
    }

    void expect_table(const fs::path_scope& scope, const std::vector<scope_case>& cases) {
        for (const auto& c : cases) EXPECT_EQ(allowed(scope, c.path), c.allowed) << c.name << ": " << c.path;
    }

    testing_dir root_;
    fs::folder_map folders_;
};

TEST_F(ScopeTest, GlobalEntriesAllowTheApplicationFoldersAndTheirDirectChildrenOnly) {
    fs::path_scope scope(fs::default_global_patterns(), {}, folders_);
    expect_table(scope, {
        {"app data file", root_ / "data/app/backup.json", true},
        {"app data folder itself", root_ / "data/app", true},
        {"config file", root_ / "config/app/.window-state.json", true},
        {"cache file", root_ / "cache/app/x", true},
        {"log folder is a child of app data and its own folder", root_ / "data/app/logs/today.log", true},
        {"grandchild of app data", root_ / "data/app/sub/x.json", false},
        {"documents file, never picked", root_ / "docs/secret.txt", false},
        {"documents folder", root_ / "docs", false},
        {"parent of the app folders", root_ / "data", false},
        {"sibling whose name starts like the folder", root_ / "data/app-other/x", false},
        {"star matches a leading dot", root_ / "data/app/.hidden", true},
        // Another folder on this file system, not the application's.
        {"letters compare with case", root_ / "DATA/APP/Backup.JSON", false},
        {"star never crosses a backslash", root_ / "data/app/a\\b", false},
        {"dot-dot inside stays inside", root_ / "data/app/sub/../x.json", true},
        {"dot-dot escapes to documents", root_ / "data/app/../../docs/secret.txt", false},
        {"dot-dot above the root stops at the root", "/../../../../" + root_.path().substr(1) + "/data/app/x", true},
        {"link to documents is judged by its target", root_ / "data/app/to-docs", false},
        {"through a link to documents", root_ / "data/app/to-docs/secret.txt", false},
        {"dangling link to a file about to be created in documents", root_ / "data/app/dangling", false},
        {"relative link to another allowed folder", root_ / "data/app/to-cache/y", true},
        {"/etc", "/etc/passwd", false},
    });
}

TEST_F(ScopeTest, TwentyFourEntriesInTheGlobalScope) {
    const auto patterns = fs::default_global_patterns();
    ASSERT_EQ(patterns.size(), 24u);
    EXPECT_EQ(patterns[0], "$APPCONFIG");
    EXPECT_EQ(patterns[9], "$APPLOG/*");
    EXPECT_EQ(patterns[10], "$APPCONFIG");
    EXPECT_EQ(patterns[23], "$APPDATA/*");
}

TEST_F(ScopeTest, PickedFolderWithoutRecursionAdmitsItsDirectChildrenOnly) {
    fs::path_scope scope(fs::default_global_patterns(), {}, folders_);
    scope.allow_directory(root_ / "docs/Backups", false);
    expect_table(scope, {
        {"the folder", root_ / "docs/Backups", true},
        {"direct child", root_ / "docs/Backups/project.json", true},
        {"direct child folder", root_ / "docs/Backups/media", true},
        {"grandchild", root_ / "docs/Backups/media/cover.png", false},
        {"sibling with the folder's name as prefix", root_ / "docs/BackupsOld/project.json", false},
        {"the folder's parent", root_ / "docs/secret.txt", false},
        {"picks compare letters with case too", root_ / "docs/backups/project.json", false},
    });
}

TEST_F(ScopeTest, RecursivePickAdmitsEverythingBelow) {
    fs::path_scope scope(fs::default_global_patterns(), {}, folders_);
    scope.allow_directory(root_ / "docs/Deep", true);
    expect_table(scope, {
        {"folder", root_ / "docs/Deep", true},
        {"deep file", root_ / "docs/Deep/a/b/c.txt", true},
        {"dot-dot out of the pick", root_ / "docs/Deep/a/../../secret.txt", false},
    });
}

TEST_F(ScopeTest, PickedFileAdmitsThatFileAlone) {
    fs::path_scope scope(fs::default_global_patterns(), {}, folders_);
    scope.allow_file(root_ / "docs/novel.docx");
    expect_table(scope, {
        {"the file", root_ / "docs/novel.docx", true},
        {"a longer name", root_ / "docs/novel.docx.bak", false},
        {"as if it were a folder", root_ / "docs/novel.docx/x", false},
        {"its folder", root_ / "docs", false},
    });
}

TEST_F(ScopeTest, PickReachedThroughALinkIsStoredByItsTarget) {
    fs::path_scope scope(fs::default_global_patterns(), {}, folders_);
    // The user picked the link; the page then names files through the real
    // folder, or through the link: both are the same canonical path.
    scope.allow_directory(root_ / "data/app/to-docs", false);
    EXPECT_TRUE(allowed(scope, root_ / "docs/secret.txt"));
    EXPECT_TRUE(allowed(scope, root_ / "data/app/to-docs/secret.txt"));
}

TEST_F(ScopeTest, RecursiveAndMidPatternDoubleStars) {
    fs::path_scope scope({"$DOCUMENT/**", "$APPDATA/**/notes.txt", "$APPCACHE/?.bin"}, {}, folders_);
    expect_table(scope, {
        {"below documents", root_ / "docs/Deep/a/b/c", true},
        {"double star needs something below", root_ / "docs", false},
        {"notes right under app data", root_ / "data/app/notes.txt", true},
        {"notes deep under app data", root_ / "data/app/sub/x/notes.txt", true},
        {"other names under app data", root_ / "data/app/sub/x/other.txt", false},
        {"question mark is one character", root_ / "cache/app/a.bin", true},
        {"question mark is not two", root_ / "cache/app/ab.bin", false},
    });
}

TEST_F(ScopeTest, DenyEntriesWinAndUnknownVariablesMatchNothing) {
    fs::path_scope scope({"$APPDATA/*", "$NOSUCHFOLDER/*", "relative/*"}, {"$APPDATA/*.key"}, folders_);
    EXPECT_EQ(scope.pattern_count(), 1u);
    EXPECT_TRUE(allowed(scope, root_ / "data/app/a.json"));
    EXPECT_FALSE(allowed(scope, root_ / "data/app/signing.key"));
}

TEST(Canonicalize, RefusesHostileInput) {
    struct test_case {
        const char* name;
        std::string path;
    };
    const test_case cases[] = {
        {"empty", ""},
        {"relative", "data/x"},
        {"NUL byte", std::string("/tmp/a\0/etc/passwd", 18)},
    };
    for (const auto& c : cases) EXPECT_FALSE(fs::canonicalize(c.path).ok()) << c.name;
}

TEST_F(ScopeTest, LinkLoopIsAnErrorNotAHang) {
    auto res = fs::canonicalize(root_ / "data/app/loop-a/x");
    ASSERT_FALSE(res.ok());
    EXPECT_NE(res.error().message.find("symbolic links"), std::string::npos);
}

TEST_F(ScopeTest, FinalLinkIsKeptWhenNotFollowed) {
    auto kept = fs::canonicalize(root_ / "data/app/to-docs", /*follow_final=*/false);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value(), root_ / "data/app/to-docs");
    auto followed = fs::canonicalize(root_ / "data/app/to-docs");
    ASSERT_TRUE(followed.ok());
    EXPECT_EQ(followed.value(), root_ / "docs");
}

TEST(BaseFolder, NamesMatchInAnySpellingOfTheVariable) {
    const fs::folder_map folders = {{"APPDATA", "/a"}, {"DOCUMENT", "/d"}};
    EXPECT_EQ(fs::base_folder(folders, "AppData"), "/a");
    EXPECT_EQ(fs::base_folder(folders, "$APPDATA"), "/a");
    EXPECT_EQ(fs::base_folder(folders, "document"), "/d");
    EXPECT_FALSE(fs::base_folder(folders, "AppDataX").has_value());
    EXPECT_FALSE(fs::base_folder(folders, "").has_value());
}

// The scope read from the access tables once the context carries them, in
// whichever form: entries with "path", bare texts, and anything else
// skipped.
struct fake_scope_entries {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};
struct fake_tables {
    std::map<std::string, fake_scope_entries, std::less<>> global_scopes;
};
struct context_with_tables {
    fake_tables access;
};
struct context_without_tables {};

TEST(GlobalPatterns, ComeFromTheTablesWhenTheContextHasThem) {
    context_with_tables ctx;
    ctx.access.global_scopes["fs"].allow = {{{"path", "$APPDATA"}}, "$APPDATA/*", 42, {{"other", "x"}}};
    ctx.access.global_scopes["fs"].deny = {{{"path", "$APPDATA/*.key"}}};
    auto [allow, deny] = fs::global_patterns_of(ctx);
    EXPECT_EQ(allow, (std::vector<std::string>{"$APPDATA", "$APPDATA/*"}));
    EXPECT_EQ(deny, (std::vector<std::string>{"$APPDATA/*.key"}));

    context_with_tables no_fs;
    EXPECT_TRUE(fs::global_patterns_of(no_fs).first.empty());
    EXPECT_EQ(fs::global_patterns_of(context_without_tables{}).first.size(), 24u);
}

}  // namespace
