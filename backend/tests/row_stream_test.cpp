// Streamed reads of the SQLite adapter: rows arrive as stored, and the
// visitor may run other statements (row rules do) - the same statement
// text again, and enough distinct ones to overflow the statement cache -
// without disturbing the rows still to come.
#include "core/util.hpp"
#include "db/sqlite/sqlite_database.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace tovik::db {
namespace {

namespace fs = std::filesystem;

class row_stream : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_);
        db_ = std::make_unique<sqlite_database>((dir_ / "t.db").string(), 2);
        db_->transact(true, [](connection& c) {
            c.execute("CREATE TABLE t (n INTEGER, label TEXT, r REAL)");
            for (int i = 1; i <= 3; ++i)
                c.execute("INSERT INTO t VALUES (?1, ?2, ?3)",
                          {std::int64_t{i}, i == 2 ? value(nullptr) : value("row \"" + std::to_string(i) + "\""), 0.5 * i});
        });
    }
    void TearDown() override {
        db_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_ = fs::temp_directory_path() / ("tovik-row-stream-" + new_uuid());
    std::unique_ptr<sqlite_database> db_;
};

TEST_F(row_stream, hands_out_each_row_as_stored) {
    std::vector<std::string> seen;
    db_->transact(false, [&](connection& c) {
        c.each_row("SELECT n, label, r FROM t ORDER BY n", {}, [&](const row_view& row) {
            EXPECT_EQ(row.type(0), row_view::kind::integer);
            EXPECT_EQ(row.type(2), row_view::kind::real);
            std::string label = row.type(1) == row_view::kind::null ? "null" : std::string(row.text(1));
            seen.push_back(std::to_string(row.integer(0)) + " " + label + " " + std::to_string(row.real(2)));
        });
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1 row \"1\" 0.500000", "2 null 1.000000", "3 row \"3\" 1.500000"}));
}

TEST_F(row_stream, visitor_may_run_any_statement_meanwhile) {
    const std::string sql = "SELECT n FROM t WHERE n >= ?1 ORDER BY n";
    std::vector<std::int64_t> outer;
    db_->transact(false, [&](connection& c) {
        c.each_row(sql, {std::int64_t{1}}, [&](const row_view& row) {
            outer.push_back(row.integer(0));
            // The same text with another value, then more distinct statements
            // than the cache holds.
            EXPECT_EQ(c.query(sql, {std::int64_t{3}}).rows.size(), 1u);
            for (int i = 0; i < 300; ++i) c.query("SELECT " + std::to_string(i) + " + ?1", {std::int64_t{1}});
        });
        // The statement is usable again afterwards.
        EXPECT_EQ(c.query(sql, {std::int64_t{2}}).rows.size(), 2u);
    });
    EXPECT_EQ(outer, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(row_stream, a_throwing_visitor_leaves_the_statement_reusable) {
    const std::string sql = "SELECT n FROM t ORDER BY n";
    EXPECT_THROW(db_->transact(false, [&](connection& c) {
        c.each_row(sql, {}, [&](const row_view&) { throw std::runtime_error("stop"); });
    }),
                 std::runtime_error);
    std::size_t rows = 0;
    db_->transact(false, [&](connection& c) { c.each_row(sql, {}, [&](const row_view&) { ++rows; }); });
    EXPECT_EQ(rows, 3u);
}

} // namespace
} // namespace tovik::db
