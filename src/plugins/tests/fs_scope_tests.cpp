// The file-system scope: which canonical paths the global entries and the
// user's dialog picks let through, and how paths are canonicalised.
#include "plugins/testing/fake_app.hpp"
#include "plugins/fs/scope.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace tovik::plugins;
using testing_dir = tovik::plugins::testing::TempDir;
using tovik::plugins::testing::make_dirs;
using tovik::plugins::testing::write_file;

struct ScopeCase {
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
            make_dirs(root / d);
        folders_ = {{"APPCONFIG", root / "config/app"}, {"APPDATA", root / "data/app"},
                    {"APPLOCALDATA", root / "data/app"}, {"APPCACHE", root / "cache/app"},
                    {"APPLOG", root / "data/app/logs"},  {"DOCUMENT", root / "docs"}};
        write_file(root / "docs/secret.txt", "secret");
        ASSERT_EQ(::symlink((root / "docs").c_str(), (root / "data/app/to-docs").c_str()), 0);
        ASSERT_EQ(::symlink((root / "docs/not-yet.txt").c_str(), (root / "data/app/dangling").c_str()), 0);
        ASSERT_EQ(::symlink("../../cache/app", (root / "data/app/to-cache").c_str()), 0);
        ASSERT_EQ(::symlink((root / "data/app/loop-b").c_str(), (root / "data/app/loop-a").c_str()), 0);
        ASSERT_EQ(::symlink((root / "data/app/loop-a").c_str(), (root / "data/app/loop-b").c_str()), 0);
    }

    // What the plugin decides: canonicalise, then match.
    bool allowed(const fs::PathScope& scope, const std::string& path) {
        auto canonical = fs::canonicalize(path);
        return canonical && scope.is_allowed(canonical.value());
    }

    void expect_table(const fs::PathScope& scope, const std::vector<ScopeCase>& cases) {
        for (const auto& c : cases) EXPECT_EQ(allowed(scope, c.path), c.allowed) << c.name << ": " << c.path;
    }

    testing_dir root;
    fs::FolderMap folders_;
};

TEST_F(ScopeTest, GlobalEntriesAllowTheApplicationFoldersAndTheirDirectChildrenOnly) {
    fs::PathScope scope(fs::default_global_patterns(), {}, folders_);
    expect_table(scope, {
        {"app data file", root / "data/app/backup.json", true},
        {"app data folder itself", root / "data/app", true},
        {"config file", root / "config/app/.window-state.json", true},
        {"cache file", root / "cache/app/x", true},
        {"log folder is a child of app data and its own folder", root / "data/app/logs/today.log", true},
        {"grandchild of app data", root / "data/app/sub/x.json", false},
        {"documents file, never picked", root / "docs/secret.txt", false},
        {"documents folder", root / "docs", false},
        {"parent of the app folders", root / "data", false},
        {"sibling whose name starts like the folder", root / "data/app-other/x", false},
        {"star matches a leading dot", root / "data/app/.hidden", true},
        // Another folder on this file system, not the application's.
        {"letters compare with case", root / "DATA/APP/Backup.JSON", false},
        {"star never crosses a backslash", root / "data/app/a\\b", false},
        {"dot-dot inside stays inside", root / "data/app/sub/../x.json", true},
        {"dot-dot escapes to documents", root / "data/app/../../docs/secret.txt", false},
        {"dot-dot above the root stops at the root", "/../../../../" + root.path().substr(1) + "/data/app/x", true},
        {"link to documents is judged by its target", root / "data/app/to-docs", false},
        {"through a link to documents", root / "data/app/to-docs/secret.txt", false},
        {"dangling link to a file about to be created in documents", root / "data/app/dangling", false},
        {"relative link to another allowed folder", root / "data/app/to-cache/y", true},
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
    fs::PathScope scope(fs::default_global_patterns(), {}, folders_);
    scope.allow_directory(root / "docs/Backups", false);
    expect_table(scope, {
        {"the folder", root / "docs/Backups", true},
        {"direct child", root / "docs/Backups/project.json", true},
        {"direct child folder", root / "docs/Backups/media", true},
        {"grandchild", root / "docs/Backups/media/cover.png", false},
        {"sibling with the folder's name as prefix", root / "docs/BackupsOld/project.json", false},
        {"the folder's parent", root / "docs/secret.txt", false},
        {"picks compare letters with case too", root / "docs/backups/project.json", false},
    });
}

TEST_F(ScopeTest, RecursivePickAdmitsEverythingBelow) {
    fs::PathScope scope(fs::default_global_patterns(), {}, folders_);
    scope.allow_directory(root / "docs/Deep", true);
    expect_table(scope, {
        {"folder", root / "docs/Deep", true},
        {"deep file", root / "docs/Deep/a/b/c.txt", true},
        {"dot-dot out of the pick", root / "docs/Deep/a/../../secret.txt", false},
    });
}

TEST_F(ScopeTest, PickedFileAdmitsThatFileAlone) {
    fs::PathScope scope(fs::default_global_patterns(), {}, folders_);
    scope.allow_file(root / "docs/novel.docx");
    expect_table(scope, {
        {"the file", root / "docs/novel.docx", true},
        {"a longer name", root / "docs/novel.docx.bak", false},
        {"as if it were a folder", root / "docs/novel.docx/x", false},
        {"its folder", root / "docs", false},
    });
}

TEST_F(ScopeTest, PickReachedThroughALinkIsStoredByItsTarget) {
    fs::PathScope scope(fs::default_global_patterns(), {}, folders_);
    // The user picked the link; the page then names files through the real
    // folder, or through the link: both are the same canonical path.
    scope.allow_directory(root / "data/app/to-docs", false);
    EXPECT_TRUE(allowed(scope, root / "docs/secret.txt"));
    EXPECT_TRUE(allowed(scope, root / "data/app/to-docs/secret.txt"));
}

TEST_F(ScopeTest, RecursiveAndMidPatternDoubleStars) {
    fs::PathScope scope({"$DOCUMENT/**", "$APPDATA/**/notes.txt", "$APPCACHE/?.bin"}, {}, folders_);
    expect_table(scope, {
        {"below documents", root / "docs/Deep/a/b/c", true},
        {"double star needs something below", root / "docs", false},
        {"notes right under app data", root / "data/app/notes.txt", true},
        {"notes deep under app data", root / "data/app/sub/x/notes.txt", true},
        {"other names under app data", root / "data/app/sub/x/other.txt", false},
        {"question mark is one character", root / "cache/app/a.bin", true},
        {"question mark is not two", root / "cache/app/ab.bin", false},
    });
}

TEST_F(ScopeTest, DenyEntriesWinAndUnknownVariablesMatchNothing) {
    fs::PathScope scope({"$APPDATA/*", "$NOSUCHFOLDER/*", "relative/*"}, {"$APPDATA/*.key"}, folders_);
    EXPECT_EQ(scope.pattern_count(), 1u);
    EXPECT_TRUE(allowed(scope, root / "data/app/a.json"));
    EXPECT_FALSE(allowed(scope, root / "data/app/signing.key"));
}

TEST(Canonicalize, RefusesHostileInput) {
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"empty", ""},
        {"relative", "data/x"},
        {"NUL byte", std::string("/tmp/a\0/etc/passwd", 18)},
    };
    for (const auto& c : cases) EXPECT_FALSE(fs::canonicalize(c.path).ok()) << c.name;
}

TEST_F(ScopeTest, LinkLoopIsAnErrorNotAHang) {
    auto result = fs::canonicalize(root / "data/app/loop-a/x");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("symbolic links"), std::string::npos);
}

TEST_F(ScopeTest, FinalLinkIsKeptWhenNotFollowed) {
    auto kept = fs::canonicalize(root / "data/app/to-docs", /*follow_final=*/false);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value(), root / "data/app/to-docs");
    auto followed = fs::canonicalize(root / "data/app/to-docs");
    ASSERT_TRUE(followed.ok());
    EXPECT_EQ(followed.value(), root / "docs");
}

TEST(BaseFolder, NamesMatchInAnySpellingOfTheVariable) {
    const fs::FolderMap folders = {{"APPDATA", "/a"}, {"DOCUMENT", "/d"}};
    EXPECT_EQ(fs::base_folder(folders, "AppData"), "/a");
    EXPECT_EQ(fs::base_folder(folders, "$APPDATA"), "/a");
    EXPECT_EQ(fs::base_folder(folders, "document"), "/d");
    EXPECT_FALSE(fs::base_folder(folders, "AppDataX").has_value());
    EXPECT_FALSE(fs::base_folder(folders, "").has_value());
}

// The scope read from the access tables once the context carries them, in
// whichever form: entries with "path", bare texts, and anything else
// skipped.
struct FakeScopeEntries {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};
struct FakeTables {
    std::map<std::string, FakeScopeEntries, std::less<>> global_scopes;
};
struct ContextWithTables {
    FakeTables access;
};
struct ContextWithoutTables {};

TEST(GlobalPatterns, ComeFromTheTablesWhenTheContextHasThem) {
    ContextWithTables ctx;
    ctx.access.global_scopes["fs"].allow = {{{"path", "$APPDATA"}}, "$APPDATA/*", 42, {{"other", "x"}}};
    ctx.access.global_scopes["fs"].deny = {{{"path", "$APPDATA/*.key"}}};
    auto [allow, deny] = fs::global_patterns_of(ctx);
    EXPECT_EQ(allow, (std::vector<std::string>{"$APPDATA", "$APPDATA/*"}));
    EXPECT_EQ(deny, (std::vector<std::string>{"$APPDATA/*.key"}));

    ContextWithTables no_fs;
    EXPECT_TRUE(fs::global_patterns_of(no_fs).first.empty());
    EXPECT_EQ(fs::global_patterns_of(ContextWithoutTables{}).first.size(), 24u);
}

}  // namespace
