// Error paths by injection: the engine fails at statement n, for n = 1, 2,
// ... until the operation succeeds. After every failure nothing of the
// operation may be left behind (a chapter without its change-log row, a
// project without its cascade); after the success everything is there.
#include "core/errors.hpp"
#include "core/util.hpp"
#include "db/schema.hpp"
#include "db/sqlite/sqlite_database.hpp"
#include "rest/engine.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace tovik {
namespace {

class failing_connection final : public db::connection {
public:
    failing_connection(db::connection& inner, int& countdown) : inner_(inner), countdown_(countdown) {}
    db::result query(const std::string& sql, const std::vector<db::value>& params) override {
        step();
        return inner_.query(sql, params);
    }
    std::int64_t execute(const std::string& sql, const std::vector<db::value>& params) override {
        step();
        return inner_.execute(sql, params);
    }

private:
    void step() {
        if (--countdown_ == 0) throw std::runtime_error("injected failure");
    }
    db::connection& inner_;
    int& countdown_;
};

// Fails the n-th statement of write transactions; reads pass untouched.
class failing_database final : public db::database {
public:
    explicit failing_database(db::database& inner) : inner_(inner) {}
    void fail_at(int n) { countdown_ = n; }
    const db::dialect& sql_dialect() const override { return inner_.sql_dialect(); }
    void transact(bool write, const std::function<void(db::connection&)>& work) override {
        if (!write) return inner_.transact(false, work);
        inner_.transact(true, [&](db::connection& c) {
            failing_connection f(c, countdown_);
            work(f);
        });
    }

private:
    db::database& inner_;
    int countdown_ = -1;
};

class fail_injection : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tovik-fail-" + new_uuid());
        std::filesystem::create_directories(dir_);
        db_ = std::make_unique<db::sqlite_database>((dir_ / "t.db").string());
        db::migrate_sqlite(*db_);
        owner_.user_id = new_uuid();
        owner_.email = "owner@example.com";
    }
    void TearDown() override {
        db_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::int64_t count(const std::string& sql) {
        std::int64_t n = 0;
        db_->transact(false, [&](db::connection& c) { n = std::get<std::int64_t>(c.query(sql).rows[0][0]); });
        return n;
    }

    rest::table_response run(db::database& d, const std::string& method, const std::string& table,
                             nlohmann::json body, std::vector<std::pair<std::string, std::string>> query = {}) {
        rest::table_request r;
        r.method = method;
        r.table = table;
        r.q = rest::parse_query(query);
        r.body = std::move(body);
        return rest::execute(d, nullptr, owner_, r);
    }

    // Retries `op` with a failure at statement 1, 2, ...; `clean` must hold
    // after each failure. Returns how many statements the operation needed.
    template <class Op, class Clean>
    int until_success(failing_database& f, Op op, Clean clean) {
        for (int n = 1; n < 200; ++n) {
            f.fail_at(n);
            try {
                op();
                f.fail_at(-1);
                return n;
            } catch (const std::exception&) {
                SCOPED_TRACE("failure at statement " + std::to_string(n));
                clean();
            }
        }
        ADD_FAILURE() << "never succeeded";
        return 0;
    }

    std::filesystem::path dir_;
    std::unique_ptr<db::sqlite_database> db_;
    access::actor owner_;
};

TEST_F(fail_injection, chapter_insert_writes_row_and_version_or_nothing) {
    const std::string project = new_uuid();
    run(*db_, "POST", "projects", {{"id", project}, {"user_id", *owner_.user_id}, {"title", "Book"}});
    failing_database f(*db_);
    const int steps = until_success(
        f, [&] { run(f, "POST", "chapters", {{"project_id", project}, {"title", "One"}}); },
        [&] {
            EXPECT_EQ(count("SELECT COUNT(*) FROM chapters"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM document_versions"), 0);
        });
    EXPECT_GT(steps, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM chapters"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM document_versions"), 1);
}

TEST_F(fail_injection, project_delete_cascades_completely_or_not_at_all) {
    const std::string project = new_uuid();
    run(*db_, "POST", "projects", {{"id", project}, {"user_id", *owner_.user_id}, {"title", "Book"}});
    run(*db_, "POST", "chapters", {{"project_id", project}, {"title", "One"}});
    run(*db_, "POST", "world_elements", {{"project_id", project}, {"type", "lore"}, {"name", "W"}});
    failing_database f(*db_);
    until_success(
        f, [&] { run(f, "DELETE", "projects", nullptr, {{"id", "eq." + project}}); },
        [&] {
            EXPECT_EQ(count("SELECT COUNT(*) FROM projects"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM chapters"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM world_elements"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM document_versions"), 2);
        });
    for (const char* t : {"projects", "chapters", "world_elements", "document_versions"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
}

} // namespace
} // namespace tovik
