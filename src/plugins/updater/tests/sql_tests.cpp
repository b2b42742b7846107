// The SQL service and the process service, driven as the pages call them.
#include "plugins/plugins.hpp"
#include "plugins/process/plugin.hpp"
#include "plugins/sql/plugin.hpp"
#include "plugins/updater/install.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace tovik::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own temporary folder, app and SQL service, so no database outlives a test.
// The members are declared so that the service is destroyed first, then the app, and the folder
// last.
class SqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<fake_app>(dir_.path());
        config_ = app_->config_dir();
        sql_ = plugins::make_sql_plugin();
    }

    // Runs a command that is expected to succeed. It uses EXPECT rather than ASSERT because ASSERT
    // needs a void function. After a failure the test therefore continues with the error text as
    // the returned value.
    json ok(const std::string& command, json args) {
        auto r = call(*app_, *sql_, command, std::move(args));
        EXPECT_TRUE(r.handled);
        EXPECT_TRUE(r.ok) << command << ": " << r.error();
        return r.value;
    }
    // The database name is fixed, so a test has to load "sqlite:tovik.db" first. The answer is a
    // pair: the number of rows changed, then the last inserted row id.
    json exec(const std::string& query, json values = json::array()) {
        return ok("execute", {{"db", "sqlite:tovik.db"}, {"query", query}, {"values", values}});
    }
    // Answers an array with one object per row, keyed by column name or alias. This is why
    // computed columns in the queries below are given an AS name.
    json select(const std::string& query, json values = json::array()) {
        return ok("select", {{"db", "sqlite:tovik.db"}, {"query", query}, {"values", values}});
    }

    temp_dir dir_;
    std::string config_;
    std::unique_ptr<fake_app> app_;
    std::unique_ptr<fw::plugin> sql_;
};

TEST(SqlNames, OnlyPlainFileNamesAfterTheSqliteSchemeAreAccepted) {
    struct test_case {
        std::string db;
        // nullopt means the name is refused.
        std::optional<std::string> file;
    };
    // The scheme is matched with its case, and ".." is refused even inside a name such as "x..db".
    // The string with an explicit length of 9 is the seven characters of "sqlite:", then "x" and a
    // NUL. Built from the literal alone, it would stop before the NUL and test an ordinary name.
    const std::vector<test_case> cases = {
        {"sqlite:tovik.db", "tovik.db"},
        {"sqlite:other-1.sqlite", "other-1.sqlite"},
        {"sqlite:../x.db", std::nullopt},
        {"sqlite:/etc/passwd", std::nullopt},
        {"sqlite:a/b.db", std::nullopt},
        {"sqlite:a\\b.db", std::nullopt},
        {"sqlite:..", std::nullopt},
        {"sqlite:.", std::nullopt},
        {"sqlite:", std::nullopt},
        {"sqlite:x..db", std::nullopt},
        {std::string("sqlite:x\0y", 9), std::nullopt},
        {"sqlite:x\ny", std::nullopt},
        {"postgres:x", std::nullopt},
        {"SQLITE:tovik.db", std::nullopt},
        {"tovik.db", std::nullopt},
        // Without a "/" this is only an odd file name: the database is
        // opened without URI handling, so it cannot carry open options.
        {"sqlite:file:tovik.db?mode=memory", "file:tovik.db?mode=memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(plugins::sql::database_file_name(c.db), c.file);
    }
}

// A refusal is checked twice, by its message and by looking at the disk, because a service could
// report an error after having already created the file.
TEST_F(SqlTest, LoadRefusesPathsAndCreatesNothingOutsideTheConfigFolder) {
    for (const char* db : {"sqlite:../x.db", "sqlite:/etc/passwd", "postgres:x", "sqlite:", "sqlite:sub/x.db"}) {
        SCOPED_TRACE(db);
        auto r = call(*app_, *sql_, "load", {{"db", db}});
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error().find("Invalid database name"), std::string::npos) << r.error();
    }
    EXPECT_FALSE(fs::exists(dir_.path() + "/x.db"));
    // A successful load answers with the name it was given, and the file exists before any
    // statement has run.
    EXPECT_EQ(ok("load", {{"db", "sqlite:tovik.db"}}), "sqlite:tovik.db");
    EXPECT_TRUE(fs::exists(config_ + "/tovik.db"));
    EXPECT_EQ(select("PRAGMA journal_mode")[0]["journal_mode"], "wal");
}

// SQLite treats $1 and $2 as names and numbers them by first appearance. In the first INSERT, $2
// therefore gets index 1. Binding purely by position would put 42 into s and "zweite" into i; the
// values must be matched by the number in the name.
TEST_F(SqlTest, ValuesOfEveryTypeRoundTrip) {
    ok("load", {{"db", "sqlite:tovik.db"}});
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY, i INTEGER, r REAL, s TEXT, n TEXT, b INTEGER, j TEXT, big INTEGER)");
    const std::int64_t ms = 1765968000123;  // a time in milliseconds, above 2^31
    // Placeholders out of order: $2 comes first in the text and must still
    // take the second value.
    auto answer = exec("INSERT INTO t (s, i, r, n, b, j, big) VALUES ($2, $1, $3, $4, $5, $6, $7)",
                       json::array({42, "zweite", 2.5, nullptr, true, json{{"a", json::array({1, "x"})}}, ms}));
    // One row changed, and the new row has id 1, which the next query uses.
    EXPECT_EQ(answer, json::array({1, 1}));

    // This query uses the ?1 form of placeholder, so both spellings are covered. The blob and the
    // product are computed here because no column of the table holds them.
    auto rows = select("SELECT i, r, s, n, b, j, big, x'00ff10' AS blob, 1.0 * 3 AS three FROM t WHERE id = ?1",
                       json::array({1}));
    ASSERT_EQ(rows.size(), 1u);
    const json& row = rows[0];
    EXPECT_EQ(row["i"], 42);
    EXPECT_EQ(row["r"], 2.5);
    EXPECT_EQ(row["s"], "zweite");
    EXPECT_TRUE(row["n"].is_null());
    // SQLite has no boolean type, so true comes back as the integer 1.
    EXPECT_EQ(row["b"], 1);
    // A nested value is stored as JSON text. Parsing it before comparing keeps the test
    // independent of spacing.
    EXPECT_EQ(json::parse(row["j"].get<std::string>()), (json{{"a", json::array({1, "x"})}}));
    EXPECT_EQ(row["big"].get<std::int64_t>(), ms);
    // A blob arrives as an array of byte values: 00, ff and 10 in hexadecimal are 0, 255 and 16.
    EXPECT_EQ(row["blob"], json::array({0, 255, 16}));
    EXPECT_EQ(row["three"], 3.0);

    // SQLite hands back whatever bytes a text holds; bytes that are not
    // UTF-8 must not make the whole answer fail.
    auto odd = select("SELECT CAST(x'ff61' AS TEXT) AS t");
    // The byte ff becomes U+FFFD, whose UTF-8 form is EF BF BD, while 61 stays "a". The literal is
    // split because "a" is a hexadecimal digit and would otherwise be read as part of the \xBD
    // escape.
    EXPECT_EQ(odd[0]["t"], "\xEF\xBF\xBD" "a");

    // Whole numbers sent as floating point still bind as integers, and the
    // typeof() of each stored value shows what was bound.
    exec("INSERT INTO t (i, r) VALUES (?, ?)", json::array({1765968000000.0, 0.25}));
    auto types = select("SELECT typeof(i) AS ti, typeof(r) AS tr, i FROM t WHERE id = 2");
    EXPECT_EQ(types[0]["ti"], "integer");
    EXPECT_EQ(types[0]["tr"], "real");
    EXPECT_EQ(types[0]["i"].get<std::int64_t>(), 1765968000000);

    // Two rows exist already, so these three get ids 3, 4 and 5. The answer holds the count 3 and
    // the last id 5.
    auto multi = exec("INSERT INTO t (s) VALUES ('a'), ('b'), ('c')");
    EXPECT_EQ(multi, json::array({3, 5}));
    EXPECT_EQ(exec("DELETE FROM t WHERE s IN ($1, $2)", json::array({"a", "b"}))[0], 2);
}

TEST_F(SqlTest, SqliteErrorsArePassedBackAsTheirMessage) {
    ok("load", {{"db", "sqlite:tovik.db"}});
    exec("CREATE TABLE sync_queue (id TEXT PRIMARY KEY, retry_count INTEGER NOT NULL DEFAULT 0)");
    struct test_case {
        std::string command, query;
        json values;
        std::string expected;
    };
    // The NULL id is accepted because SQLite allows NULL in a primary key that is neither INTEGER
    // nor declared NOT NULL. The last two cases concern the matching of placeholders to values:
    // one has too few values, the other a placeholder whose name is not a number.
    const std::vector<test_case> cases = {
        {"select", "SELECT * FROM nope", json::array(), "no such table: nope"},
        {"execute", "ALTER TABLE sync_queue ADD COLUMN retry_count INTEGER NOT NULL DEFAULT 0", json::array(),
         "duplicate column name: retry_count"},
        {"execute", "INSERT INTO sync_queue (id) VALUES ($1)", json::array({nullptr}), ""},  // fills the NULL id row
        {"execute", "SELEC 1", json::array(), "syntax error"},
        {"execute", "INSERT INTO sync_queue (id) VALUES ($1), ($2)", json::array({"only one"}),
         "uses parameter 2 but 1 values were given"},
        {"select", "SELECT :name", json::array({1}), "Unsupported parameter :name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto r = call(*app_, *sql_, c.command, {{"db", "sqlite:tovik.db"}, {"query", c.query}, {"values", c.values}});
        // An empty expectation marks the one statement that has to succeed.
        if (c.expected.empty()) {
            EXPECT_TRUE(r.ok) << r.error();
            continue;
        }
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    }
    // The name is valid but was never loaded, so a query must fail instead of opening the database
    // on demand.
    auto not_loaded = call(*app_, *sql_, "select", {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}});
    ASSERT_FALSE(not_loaded.ok);
    EXPECT_NE(not_loaded.error().find("not loaded"), std::string::npos);
}

TEST_F(SqlTest, RowsSurviveClosingAndAFreshService) {
    ok("load", {{"db", "sqlite:tovik.db"}});
    exec("CREATE TABLE workspace_snapshots (user_id TEXT NOT NULL, project_key TEXT NOT NULL, snapshot TEXT NOT NULL, "
         "updated_at INTEGER NOT NULL, PRIMARY KEY (user_id, project_key))");
    // The key is the pair of user and project. A second insert with the same pair overwrites the
    // row, with "excluded" standing for the values that could not be inserted.
    const std::string upsert =
        "INSERT INTO workspace_snapshots (user_id, project_key, snapshot, updated_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT(user_id, project_key) DO UPDATE SET snapshot = excluded.snapshot, updated_at = excluded.updated_at";
    exec(upsert, json::array({"u1", "__latest__", "{\"v\":1}", 1765968000000}));
    exec(upsert, json::array({"u1", "__latest__", "{\"v\":2}", 1765968000001}));
    EXPECT_EQ(ok("close", {{"db", "sqlite:tovik.db"}}), true);

    auto closed = call(*app_, *sql_, "select", {{"db", "sqlite:tovik.db"}, {"query", "SELECT 1"}});
    EXPECT_FALSE(closed.ok);

    // The old service is destroyed here, so the rows read below can only come from the file.
    sql_ = plugins::make_sql_plugin();
    ok("load", {{"db", "sqlite:tovik.db"}});
    auto rows = select("SELECT snapshot, updated_at FROM workspace_snapshots WHERE user_id = $1", json::array({"u1"}));
    // Comparing the whole answer proves both that a single row is left and that it carries the
    // second write.
    EXPECT_EQ(rows, json::parse(R"([{"snapshot": "{\"v\":2}", "updated_at": 1765968000001}])"));
    EXPECT_FALSE(call(*app_, *sql_, "drop", {}).handled);
}

// Each block has its own app, because exited() must start out false for every case. The exit code
// and the restart request are read through free functions that take no app.
TEST(ProcessPlugin, RestartAndExitEndTheEventLoop) {
    temp_dir dir;
    auto process = plugins::make_process_plugin();
    {
        fake_app app(dir.path());
        auto r = call(app, *process, "exit", {{"code", 3}});
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(app.exited());
        EXPECT_EQ(plugins::requested_exit_code(), 3);
        EXPECT_FALSE(plugins::restart_requested());
    }
    {
        fake_app app(dir.path());
        // These are text, a negative number, a value above 255 and a fraction. An exit status
        // keeps only eight bits, so 256 would reach the parent process as 0 and look like success.
        for (json bad : {json("3"), json(-1), json(256), json(1.5)}) {
            auto r = call(app, *process, "exit", {{"code", bad}});
            EXPECT_FALSE(r.ok) << bad;
        }
        EXPECT_FALSE(app.exited());
    }
    {
        fake_app app(dir.path());
        auto r = call(app, *process, "restart");
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(app.exited());
        EXPECT_TRUE(plugins::restart_requested());
    }
    fake_app app(dir.path());
    EXPECT_FALSE(call(app, *process, "kill").handled);
}

}  // namespace
}  // namespace tovik::test

namespace tovik::test {
namespace {

// restart_now starts the program again with the arguments this process was
// started with. A child process points the restart at a script that records
// its arguments instead of this test program.
TEST(ProcessPlugin, RestartNowExecutesTheProgramWithTheSameArguments) {
    temp_dir dir;
    const std::string script = dir.path() + "/program.sh";
    const std::string out = dir.path() + "/args.txt";
    // Quoting "$@" keeps an argument with spaces in one piece, and each argument is written on its
    // own line.
    write_file(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    // The restart replaces the running program, so it happens in a child while the parent stays
    // alive to compare. The process id survives the replacement, so waitpid below receives the
    // exit status of the script.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plugins::updater::set_installed_program(script);
        plugins::restart_now();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The kernel lists the arguments here, each ended by a NUL. The forked child was started with
    // the same ones.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string expected;
    // Starts after the first NUL to skip the program name. With "prog", NUL, "--x", NUL, the loop
    // begins at 5, finds the end at 8, adds "--x" and a newline, and stops at 9, the size. Without
    // arguments it does not run at all.
    for (std::size_t at = cmdline.find('\0') + 1; at < cmdline.size();) {
        auto end = cmdline.find('\0', at);
        expected += cmdline.substr(at, end - at) + "\n";
        at = end + 1;
    }
    EXPECT_EQ(read_file(out), expected);
}

}  // namespace
}  // namespace tovik::test
