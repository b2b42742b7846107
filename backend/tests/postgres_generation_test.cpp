// The write generation of the PostgreSQL engine between two instances of one
// database: a write acknowledged by one is counted, and visible, at the other
// as soon as it returns, whether the other answers from its lease or has to
// ask the database; concurrent writers share flushes and still each get a
// number of their own; writes held back for the next statement are seen by
// it and fail their transaction when they fail. Needs a server
// (tools/with-postgres.sh).
#include "test_service.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace tovik::test_support {

namespace {

using db::postgres_database;

bool have_server() {
    const char* url = std::getenv("TOVIK_TEST_POSTGRES");
    return url && *url;
}

std::int64_t count_of(db::database& d, const std::string& id) {
    std::int64_t n = -1;
    d.transact(false, [&](db::connection& c) {
        n = std::get<std::int64_t>(c.query("SELECT count(*) FROM service_secrets WHERE name = $1", {id}).rows[0][0]);
    });
    return n;
}

void write_secret(db::database& d, const std::string& id) {
    d.transact(true, [&](db::connection& c) {
        c.execute("INSERT INTO service_secrets (name, value) VALUES ($1, 'x')", {id});
    });
}

} // namespace

TEST(postgres_generation, a_write_through_one_instance_counts_at_the_other_at_once) {
    if (!have_server()) GTEST_SKIP() << "no PostgreSQL server (tools/with-postgres.sh)";
    test_service svc("pg-generation", {}, 1, true);
    auto& a = dynamic_cast<postgres_database&>(svc.database());
    postgres_database b(a.url(), 4);

    for (const bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "b answers from its lease" : "b asks the database");
        // A steady reader keeps b's lease held; without one b has none.
        std::atomic<bool> stop{false};
        std::thread reader;
        if (warm) {
            reader = std::thread([&] {
                while (!stop) b.generation();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else {
            std::this_thread::sleep_for(postgres_database::k_watch_idle_after + std::chrono::milliseconds(200));
        }
        for (int i = 0; i < 60; ++i) {
            const std::string id = std::string(warm ? "w" : "c") + std::to_string(i);
            write_secret(a, id);
            const auto mine = a.generation();
            const auto theirs = b.generation();
            ASSERT_TRUE(mine && theirs);
            ASSERT_GE(*theirs, *mine) << id;
            ASSERT_EQ(count_of(b, id), 1) << id;
        }
        stop = true;
        if (reader.joinable()) reader.join();
    }
}

TEST(postgres_generation, concurrent_writers_share_flushes_and_number_every_write) {
    if (!have_server()) GTEST_SKIP() << "no PostgreSQL server (tools/with-postgres.sh)";
    test_service svc("pg-group-commit", {}, 1, true);
    auto& a = dynamic_cast<postgres_database&>(svc.database());
    const auto before = a.generation();
    ASSERT_TRUE(before);

    constexpr int k_threads = 8, k_each = 20;
    std::mutex seen_mutex;
    std::set<std::int64_t> numbers;
    std::vector<std::thread> writers;
    for (int t = 0; t < k_threads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < k_each; ++i) {
                a.transact(true, [&](db::connection& c) {
                    const auto n = std::get<std::int64_t>(c.query("SELECT value FROM tovik_write_generation").rows[0][0]);
                    c.execute("INSERT INTO service_secrets (name, value) VALUES ($1, 'x')",
                              {"g" + std::to_string(t) + "-" + std::to_string(i)});
                    std::lock_guard lock(seen_mutex);
                    numbers.insert(n);
                });
            }
        });
    for (auto& w : writers) w.join();

    // Each transaction saw its own number, one after the other.
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(k_threads * k_each));
    EXPECT_EQ(*numbers.begin(), static_cast<std::int64_t>(*before) + 1);
    EXPECT_EQ(*numbers.rbegin(), static_cast<std::int64_t>(*before) + k_threads * k_each);
    EXPECT_EQ(*a.generation(), *before + k_threads * k_each);
    std::int64_t stored = 0;
    a.transact(false, [&](db::connection& c) {
        stored = std::get<std::int64_t>(c.query("SELECT count(*) FROM service_secrets WHERE name LIKE 'g%'").rows[0][0]);
    });
    EXPECT_EQ(stored, k_threads * k_each);
}

TEST(postgres_generation, held_back_writes_go_with_the_next_statement_or_fail_the_transaction) {
    if (!have_server()) GTEST_SKIP() << "no PostgreSQL server (tools/with-postgres.sh)";
    test_service svc("pg-held-back", {}, 1, true);
    auto& a = dynamic_cast<postgres_database&>(svc.database());
    const std::string insert = "INSERT INTO service_secrets (name, value) VALUES ($1, $2)";
    const std::string not_utf8("\xff\xfe"); // text the database refuses

    // Seen by the statement after it, in the same transaction.
    a.transact(true, [&](db::connection& c) {
        c.execute_later(insert, {std::string("h-seen"), std::string("x")});
        const auto n = c.query("SELECT count(*) FROM service_secrets WHERE name = $1", {std::string("h-seen")});
        EXPECT_EQ(std::get<std::int64_t>(n.rows[0][0]), 1);
    });
    EXPECT_EQ(count_of(a, "h-seen"), 1);

    struct failing_case {
        const char* name;
        std::function<void(db::connection&)> work;
        db::constraint_error::kind expected;
    };
    const std::vector<failing_case> cases = {
        {"fails with the commit",
         [&](db::connection& c) {
             c.execute(insert, {std::string("h-commit"), std::string("x")});
             c.execute_later(insert, {std::string("h-commit-2"), not_utf8});
         },
         db::constraint_error::kind::invalid_text},
        {"fails with the next statement",
         [&](db::connection& c) {
             c.execute_later(insert, {std::string("h-next"), std::string("x")});
             c.execute_later(insert, {std::string("h-seen"), std::string("x")}); // its key exists
             c.query("SELECT 1");
             ADD_FAILURE() << "the statement after a failed held-back write ran";
         },
         db::constraint_error::kind::unique},
    };
    for (const auto& fc : cases) {
        SCOPED_TRACE(fc.name);
        const auto before = a.generation();
        try {
            a.transact(true, fc.work);
            ADD_FAILURE() << "no error";
        } catch (const db::constraint_error& e) {
            EXPECT_EQ(e.which(), fc.expected);
        }
        // Nothing of the transaction remains, its number included, and the
        // pooled connection serves the next one.
        for (const char* id : {"h-commit", "h-commit-2", "h-next"}) EXPECT_EQ(count_of(a, id), 0) << id;
        EXPECT_EQ(a.generation(), before);
        write_secret(a, std::string("after-") + fc.name);
        EXPECT_EQ(count_of(a, std::string("after-") + fc.name), 1);
    }
}

} // namespace tovik::test_support
