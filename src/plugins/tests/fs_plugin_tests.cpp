// The file-system plugin's commands end to end, as a page calls them:
// arguments in, the reply out, the files on disk checked directly.
#include "plugins/testing/fake_app.hpp"
#include "plugins/fs/plugin.hpp"
#include "plugins/fs/scope.hpp"
#include "plugins/plugins.hpp"

#include <gtest/gtest.h>

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

using namespace tovik::plugins;
using namespace tovik::plugins::testing;
using nlohmann::json;

class FsPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<fake_app>(root_.path());
        plugin_ = &app_->add(fs::make_plugin(fs::scope_config{fs::default_global_patterns(), {}}));
        data_ = app_->data_dir();
        make_dirs(data_);
        make_dirs(root_ / "docs");
    }

    outcome call(std::string command, json args) { return invoke(*app_, *plugin_, {std::move(command), std::move(args)}); }

    outcome raw(std::string command, std::string body, std::map<std::string, std::string> headers) {
        tovik::plugins::testing::call c(std::move(command), std::move(body), std::move(headers));
        return invoke(*app_, *plugin_, std::move(c));
    }

    static void expect_forbidden(const outcome& got) {
        ASSERT_TRUE(got.handled);
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.error().rfind("forbidden path: ", 0), 0u) << got.error();
    }

    temp_dir root_;
    std::unique_ptr<fake_app> app_;
    tovik::fw::plugin* plugin_ = nullptr;
    std::string data_;
};

TEST_F(FsPluginTest, TextWrittenThroughABaseFolderReadsBackExactly) {
    const std::string text = "Chapter 1 — «Ünïcödé» \"quotes\"\nline 2\n";
    auto written = call("write_text_file", {{"path", "project.json"}, {"data", text}, {"options", {{"baseDir", "AppData"}}}});
    ASSERT_TRUE(written.ok) << written.error();
    EXPECT_EQ(written.json(), nullptr);
    EXPECT_EQ(read_file(data_ + "/project.json"), text);

    auto read = call("read_text_file", {{"path", data_ + "/project.json"}});
    ASSERT_TRUE(read.ok) << read.error();
    EXPECT_EQ(read.json(), text);
}

TEST_F(FsPluginTest, RawBytesWithThePathInAHeaderRoundTrip) {
    const std::string bytes("\x00\x01\xff\xfe PNG\r\n\x1a\n", 12);
    const std::string path = data_ + "/cover image #1.png";
    auto written = raw("write_file", bytes, {{"Path", percent_encode(path)}, {"options", percent_encode("{}")}});
    ASSERT_TRUE(written.ok) << written.error();
    EXPECT_EQ(read_file(path), bytes);

    auto read = call("read_file", {{"path", path}});
    ASSERT_TRUE(read.ok) << read.error();
    EXPECT_EQ(read.content_type, "application/octet-stream");
    EXPECT_EQ(read.body, bytes);
}

TEST_F(FsPluginTest, ByteArraysAreCheckedBeforeAnythingIsWritten) {
    const std::string path = data_ + "/keep.bin";
    write_file(path, "original");
    struct test_case {
        const char* name;
        json data;
    };
    const test_case bad[] = {{"value above 255", json::array({1, 256})},
                        {"negative value", json::array({-1})},
                        {"text in a byte list", json::array({"a"})},
                        {"text where bytes belong", "text"},
                        {"missing", nullptr}};
    for (const auto& c : bad) {
        json args = {{"path", path}};
        if (!c.data.is_null()) args["data"] = c.data;
        auto got = call("write_file", args);
        EXPECT_FALSE(got.ok) << c.name;
        EXPECT_EQ(read_file(path), "original") << c.name;
    }
    auto good = call("write_file", {{"path", path}, {"data", {104, 105}}});
    ASSERT_TRUE(good.ok) << good.error();
    EXPECT_EQ(read_file(path), "hi");
}

TEST_F(FsPluginTest, WriteOptionsAppendCreateAndCreateNew) {
    const std::string path = data_ + "/log.txt";
    ASSERT_TRUE(call("write_text_file", {{"path", path}, {"data", "a"}}).ok);
    ASSERT_TRUE(call("write_text_file", {{"path", path}, {"data", "b"}, {"options", {{"append", true}}}}).ok);
    EXPECT_EQ(read_file(path), "ab");

    auto again = call("write_text_file", {{"path", path}, {"data", "c"}, {"options", {{"createNew", true}}}});
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(read_file(path), "ab");

    auto missing = call("write_text_file", {{"path", data_ + "/none.txt"}, {"data", "x"}, {"options", {{"create", false}}}});
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(exists(data_ + "/none.txt"));
}

TEST_F(FsPluginTest, RefusedPathsAreNeitherReadNorWritten) {
    write_file(root_ / "docs/secret.txt", "secret");
    ASSERT_EQ(::symlink((root_ / "docs").c_str(), (data_ + "/docs-link").c_str()), 0);

    expect_forbidden(call("write_file", {{"path", root_ / "docs/novel.docx"}, {"data", {1}}}));
    EXPECT_FALSE(exists(root_ / "docs/novel.docx"));
    expect_forbidden(call("read_text_file", {{"path", root_ / "docs/secret.txt"}}));
    expect_forbidden(call("read_text_file", {{"path", data_ + "/../../docs/secret.txt"}}));
    expect_forbidden(call("read_text_file", {{"path", data_ + "/docs-link/secret.txt"}}));
    expect_forbidden(call("write_text_file", {{"path", "../escape.txt"}, {"data", "x"}, {"options", {{"baseDir", "AppData"}}}}));
    expect_forbidden(call("read_dir", {{"path", root_ / "docs"}}));
    expect_forbidden(call("exists", {{"path", root_ / "docs/secret.txt"}}));
    expect_forbidden(call("mkdir", {{"path", data_ + "/a/b"}, {"options", {{"recursive", true}}}}));
    EXPECT_FALSE(exists(data_ + "/a"));
    expect_forbidden(call("rename", {{"oldPath", data_ + "/x"}, {"newPath", root_ / "docs/x"}}));
    expect_forbidden(call("copy_file", {{"fromPath", root_ / "docs/secret.txt"}, {"toPath", data_ + "/stolen.txt"}}));
    EXPECT_FALSE(exists(data_ + "/stolen.txt"));
    raw("write_file", "x", {{"path", percent_encode(root_ / "docs/raw.bin")}});
    EXPECT_FALSE(exists(root_ / "docs/raw.bin"));
}

TEST_F(FsPluginTest, HostileRawHeadersAreRefused) {
    struct test_case {
        const char* name;
        std::map<std::string, std::string> headers;
    };
    const test_case cases[] = {
        {"encoded NUL cutting the path short", {{"path", percent_encode(data_ + "/a.txt") + "%00.png"}}},
        {"bad percent-encoding", {{"path", data_ + "/%zz"}}},
        {"not UTF-8", {{"path", percent_encode(data_) + "/%FF.bin"}}},
        {"options not JSON", {{"path", percent_encode(data_ + "/b.txt")}, {"options", "%7Bnot"}}},
        {"no path at all", {}},
    };
    for (const auto& c : cases) {
        auto got = raw("write_file", "x", c.headers);
        EXPECT_FALSE(got.ok) << c.name;
    }
    EXPECT_FALSE(exists(data_ + "/a.txt"));
    EXPECT_FALSE(exists(data_ + "/b.txt"));
}

TEST_F(FsPluginTest, MalformedPathsGetClearErrors) {
    struct test_case {
        const char* name;
        json args;
        const char* expected;
    };
    const test_case cases[] = {
        {"no path", json::object(), "missing argument `path`"},
        {"path not text", {{"path", 7}}, "missing argument `path`"},
        {"relative without base", {{"path", "project.json"}}, "must be absolute"},
        {"absolute with base", {{"path", "/etc/passwd"}, {"options", {{"baseDir", "AppData"}}}}, "must be relative"},
        {"unknown base", {{"path", "x"}, {"options", {{"baseDir", "Nowhere"}}}}, "unknown base folder"},
        {"NUL byte", {{"path", std::string("/tmp/a\0b", 8)}}, "NUL"},
    };
    for (const auto& c : cases) {
        auto got = call("read_text_file", c.args);
        ASSERT_FALSE(got.ok) << c.name;
        EXPECT_NE(got.error().find(c.expected), std::string::npos) << c.name << ": " << got.error();
    }
}

TEST_F(FsPluginTest, FolderWorkInAPickedRecursiveFolder) {
    // What a backup to a chosen folder does: the folder was picked with a
    // recursive pick, then files and a media folder are written into it.
    const std::string folder = root_ / "docs/Backup";
    make_dirs(folder);
    fs::scope_of(*app_)->allow_directory(folder, true);

    ASSERT_TRUE(call("write_text_file", {{"path", folder + "/project.json"}, {"data", "{}"}}).ok);
    auto made = call("mkdir", {{"path", folder + "/media/covers"}, {"options", {{"recursive", true}}}});
    ASSERT_TRUE(made.ok) << made.error();
    ASSERT_TRUE(call("write_file", {{"path", folder + "/media/covers/a.png"}, {"data", {1, 2, 3}}}).ok);
    // Creating an existing folder recursively is not an error.
    EXPECT_TRUE(call("mkdir", {{"path", folder + "/media"}, {"options", {{"recursive", true}}}}).ok);
    EXPECT_FALSE(call("mkdir", {{"path", folder + "/media"}}).ok);

    auto listed = call("read_dir", {{"path", folder}});
    ASSERT_TRUE(listed.ok) << listed.error();
    std::map<std::string, json> by_name;
    for (const auto& e : listed.json()) by_name[e["name"].get<std::string>()] = e;
    ASSERT_EQ(by_name.size(), 2u);
    EXPECT_EQ(by_name["project.json"]["isFile"], true);
    EXPECT_EQ(by_name["media"]["isDirectory"], true);
    EXPECT_EQ(by_name["media"]["isSymlink"], false);

    auto dims = call("size", {{"path", folder}});
    ASSERT_TRUE(dims.ok);
    EXPECT_EQ(dims.json(), 5);
}

TEST_F(FsPluginTest, NonRecursivePickWritesChildrenButNotGrandchildren) {
    const std::string folder = root_ / "docs/Flat";
    make_dirs(folder + "/sub");
    fs::scope_of(*app_)->allow_directory(folder, false);
    EXPECT_TRUE(call("write_text_file", {{"path", folder + "/a.txt"}, {"data", "a"}}).ok);
    expect_forbidden(call("write_text_file", {{"path", folder + "/sub/b.txt"}, {"data", "b"}}));
    EXPECT_FALSE(exists(folder + "/sub/b.txt"));
}

TEST_F(FsPluginTest, ExistsStatRemoveAndRename) {
    const std::string path = data_ + "/a.txt";
    EXPECT_EQ(call("exists", {{"path", path}}).json(), false);
    write_file(path, "12345");
    EXPECT_EQ(call("exists", {{"path", path}}).json(), true);

    auto info = call("stat", {{"path", path}});
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.json()["size"], 5);
    EXPECT_EQ(info.json()["isFile"], true);
    EXPECT_TRUE(info.json()["mtime"].is_number());

    ASSERT_TRUE(call("rename", {{"oldPath", path}, {"newPath", data_ + "/b.txt"}}).ok);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(read_file(data_ + "/b.txt"), "12345");

    ASSERT_TRUE(call("copy_file", {{"fromPath", data_ + "/b.txt"}, {"toPath", data_ + "/c.txt"}}).ok);
    EXPECT_EQ(read_file(data_ + "/c.txt"), "12345");

    ASSERT_TRUE(call("truncate", {{"path", data_ + "/c.txt"}, {"len", 2}}).ok);
    EXPECT_EQ(read_file(data_ + "/c.txt"), "12");

    ASSERT_TRUE(call("remove", {{"path", data_ + "/b.txt"}}).ok);
    EXPECT_FALSE(exists(data_ + "/b.txt"));
    EXPECT_FALSE(call("remove", {{"path", data_ + "/b.txt"}}).ok);
}

TEST_F(FsPluginTest, RemovingALinkRemovesTheLinkNotItsTarget) {
    write_file(root_ / "docs/secret.txt", "secret");
    ASSERT_EQ(::symlink((root_ / "docs/secret.txt").c_str(), (data_ + "/link").c_str()), 0);
    auto info = call("lstat", {{"path", data_ + "/link"}});
    ASSERT_TRUE(info.ok) << info.error();
    EXPECT_EQ(info.json()["isSymlink"], true);
    expect_forbidden(call("stat", {{"path", data_ + "/link"}}));

    ASSERT_TRUE(call("remove", {{"path", data_ + "/link"}}).ok);
    EXPECT_FALSE(exists(data_ + "/link"));
    EXPECT_EQ(read_file(root_ / "docs/secret.txt"), "secret");
}

TEST_F(FsPluginTest, RecursiveRemoveDoesNotFollowLinksOut) {
    const std::string folder = root_ / "docs/Pick";
    make_dirs(folder + "/inner");
    write_file(folder + "/inner/x", "x");
    write_file(root_ / "docs/outside.txt", "keep");
    ASSERT_EQ(::symlink((root_ / "docs").c_str(), (folder + "/inner/up").c_str()), 0);
    fs::scope_of(*app_)->allow_directory(folder, true);

    EXPECT_FALSE(call("remove", {{"path", folder + "/inner"}}).ok);  // not empty
    ASSERT_TRUE(call("remove", {{"path", folder + "/inner"}, {"options", {{"recursive", true}}}}).ok);
    EXPECT_FALSE(exists(folder + "/inner"));
    EXPECT_EQ(read_file(root_ / "docs/outside.txt"), "keep");
}

TEST_F(FsPluginTest, ResourcesOpenReadSeekWriteAndClose) {
    const std::string path = data_ + "/r.bin";
    auto rid = call("create", {{"path", path}});
    ASSERT_TRUE(rid.ok) << rid.error();
    const auto id = rid.json().get<std::uint32_t>();

    auto wrote = raw("write", "hello world", {{"rid", std::to_string(id)}});
    ASSERT_TRUE(wrote.ok) << wrote.error();
    EXPECT_EQ(wrote.json(), 11);
    EXPECT_EQ(call("seek", {{"rid", id}, {"offset", 6}, {"whence", 0}}).json(), 6);
    auto chunk = call("read", {{"rid", id}, {"len", 100}});
    ASSERT_TRUE(chunk.ok);
    EXPECT_EQ(chunk.body, "world");
    EXPECT_EQ(call("read", {{"rid", id}, {"len", 100}}).body, "");  // end of file
    EXPECT_EQ(call("fstat", {{"rid", id}}).json()["size"], 11);
    ASSERT_TRUE(call("ftruncate", {{"rid", id}, {"len", 5}}).ok);

    ASSERT_TRUE(close_fs_resource(*app_, id).ok());
    EXPECT_FALSE(close_fs_resource(*app_, id).ok());
    EXPECT_FALSE(call("read", {{"rid", id}, {"len", 1}}).ok);
    EXPECT_EQ(read_file(path), "hello");

    auto read_only = call("open", {{"path", path}, {"options", {{"read", true}}}});
    ASSERT_TRUE(read_only.ok);
    EXPECT_FALSE(call("write", {{"rid", read_only.json()}, {"data", {1}}}).ok);
    expect_forbidden(call("open", {{"path", root_ / "docs/x"}, {"options", {{"write", true}, {"create", true}}}}));
}

TEST_F(FsPluginTest, LineReaderGivesEachLineThenNull) {
    write_file(data_ + "/lines.txt", "one\r\ntwo\n\nlast");
    auto rid = call("read_text_file_lines", {{"path", data_ + "/lines.txt"}});
    ASSERT_TRUE(rid.ok) << rid.error();
    std::vector<json> lines;
    for (int i = 0; i < 6; ++i) lines.push_back(call("read_text_file_lines_next", {{"rid", rid.json()}}).json());
    EXPECT_EQ(lines, (std::vector<json>{"one", "two", "", "last", nullptr, nullptr}));
}

TEST_F(FsPluginTest, TextReadingDropsABomAndRefusesOtherEncodings) {
    write_file(data_ + "/bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(call("read_text_file", {{"path", data_ + "/bom.txt"}}).json(), "hello");
    write_file(data_ + "/latin1.txt", "caf\xE9");
    auto got = call("read_text_file", {{"path", data_ + "/latin1.txt"}});
    ASSERT_FALSE(got.ok);
    EXPECT_NE(got.error().find("not UTF-8"), std::string::npos);
}

TEST_F(FsPluginTest, UnknownCommandsAreLeftToTheFramework) {
    // A granted key that names no command is left to the framework.
    EXPECT_FALSE(call("scope-app-index", json::object()).handled);
    EXPECT_FALSE(call("Read_File", {{"path", data_ + "/x"}}).handled);
}

// Runs the default main context (where the fake app's "main thread" work
// made the monitors) until the page has heard of `count` changes.
std::vector<fake_app::page_callback> changes_after(fake_app& app_, std::size_t count,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (app_.page_callbacks().size() < count && std::chrono::steady_clock::now() < end) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(5000);
    }
    return app_.page_callbacks();
}

TEST_F(FsPluginTest, WatchReportsChangesInsideTheScopeUntilUnwatched) {
    expect_forbidden(call("watch", {{"paths", {(root_ / "docs")}}, {"onEvent", 9}}));
    EXPECT_FALSE(call("watch", {{"paths", {data_}}}).ok);  // no callback to report to

    auto rid = call("watch", {{"paths", {"."}}, {"options", {{"baseDir", "AppData"}}}, {"onEvent", 9}});
    ASSERT_TRUE(rid.ok) << rid.error();
    std::ofstream(data_ + "/new.json") << "{}";
    auto seen = changes_after(*app_, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].window, "main");
    EXPECT_EQ(seen[0].id, 9u);
    EXPECT_EQ(seen[0].payload["type"], "create");
    EXPECT_EQ(seen[0].payload["paths"], json::array({data_ + "/new.json"}));

    ASSERT_TRUE(call("unwatch", {{"rid", rid.json()}}).ok);
    const std::size_t before = changes_after(*app_, 0).size();
    std::ofstream(data_ + "/later.json") << "{}";
    EXPECT_EQ(changes_after(*app_, before + 1, std::chrono::milliseconds(500)).size(), before);
    EXPECT_FALSE(call("unwatch", {{"rid", rid.json()}}).ok);
}

TEST_F(FsPluginTest, RecursiveWatchStaysInsideTheScope) {
    // A folder picked without recursion: a recursive watch of it reports its
    // direct children, never what happens deeper.
    const std::string folder = root_ / "docs/Flat";
    make_dirs(folder + "/sub");
    fs::scope_of(*app_)->allow_directory(folder, false);
    auto rid = call("watch", {{"paths", {folder}}, {"options", {{"recursive", true}}}, {"onEvent", 3}});
    ASSERT_TRUE(rid.ok) << rid.error();
    std::ofstream(folder + "/sub/hidden.txt") << "x";
    std::ofstream(folder + "/seen.txt") << "x";
    auto seen = changes_after(*app_, 1);
    ASSERT_FALSE(seen.empty());
    for (const auto& c : seen) EXPECT_EQ(c.payload["paths"][0].get<std::string>().find("hidden"), std::string::npos);
    EXPECT_EQ(seen[0].payload["paths"], json::array({folder + "/seen.txt"}));
    EXPECT_TRUE(close_fs_resource(*app_, rid.json().get<std::uint32_t>()).ok());
}

TEST_F(FsPluginTest, FileAddressesAreLocalPaths) {
    write_file(data_ + "/u.txt", "via uri");
    auto got = call("read_text_file", {{"path", "file://" + data_ + "/u.txt"}});
    ASSERT_TRUE(got.ok) << got.error();
    EXPECT_EQ(got.json(), "via uri");
    EXPECT_FALSE(call("read_text_file", {{"path", "file://remote.host/etc/passwd"}}).ok);
}

TEST(FsPluginScope, ComesFromTheContextsAccessTables) {
    temp_dir root;
    fake_app app(root.path());
    // Only the data folder's direct children, and not its key files.
    app.mutable_context().access.global_scopes["fs"].allow = {{{"path", "$APPDATA/*"}}};
    app.mutable_context().access.global_scopes["fs"].deny = {{{"path", "$APPDATA/*.key"}}};
    auto& plug = app.add(make_fs_plugin());
    make_dirs(app.data_dir());
    make_dirs(app.config_dir());
    EXPECT_TRUE(invoke(app, plug, {"write_text_file", {{"path", app.data_dir() + "/a.json"}, {"data", "{}"}}}).ok);
    EXPECT_FALSE(invoke(app, plug, {"write_text_file", {{"path", app.data_dir() + "/signing.key"}, {"data", "k"}}}).ok);
    EXPECT_FALSE(invoke(app, plug, {"write_text_file", {{"path", app.config_dir() + "/a.json"}, {"data", "{}"}}}).ok);
}

}  // namespace
