// The write generation of the PostgreSQL engine between two instances of one
// database: a write acknowledged by one is counted, and visible, at the other
// as soon as it returns, whether the other answers from its lease or has to
// ask the database; concurrent writes share a transaction and its number,
// and one that fails is rolled back alone; writes held back for the next statement are seen by
// it and fail their transaction when they fail. Needs a server
// (tools/with-postgres.sh).
#include "test_service.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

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

TEST(postgres_generation, concurrent_writes_share_a_transaction_and_a_failing_one_fails_alone) {
    if (!have_server()) GTEST_SKIP() << "no PostgreSQL server (tools/with-postgres.sh)";
    test_service svc("pg-group-commit", {}, 1, true);
    auto& a = dynamic_cast<postgres_database&>(svc.database());
    postgres_database b(a.url(), 2);
    const std::string insert = "INSERT INTO service_secrets (name, value) VALUES ($1, 'x')";
    write_secret(a, "taken");

    // Another instance holds the counter's lock while a's writers queue,
    // so that they meet in groups.
    std::mutex gate_mutex;
    std::condition_variable gate_cv;
    bool open = false;
    std::atomic<bool> holding{false};
    std::int64_t b_number = 0;
    std::thread holder([&] {
        b.transact(true, [&](db::connection& c) {
            b_number = std::get<std::int64_t>(c.query("SELECT value FROM tovik_write_generation").rows[0][0]);
            holding = true;
            std::unique_lock lock(gate_mutex);
            gate_cv.wait(lock, [&] { return open; });
        });
    });
    while (!holding) std::this_thread::yield();

    // Write i of each thread: kinds 0 and 1 succeed; the others first
    // insert a row and then fail, by a statement, by a statement held
    // back for the savepoint's release or the commit, or by an error of
    // the caller's own. Their rows must not stay; the others' must.
    enum kind { good, good_too, fails_at_once, fails_held_back, caller_fails, kinds };
    constexpr int k_threads = 8, k_each = 10;
    std::mutex seen_mutex;
    std::multiset<std::int64_t> numbers;
    std::atomic<int> wrong_outcomes{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < k_threads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < k_each; ++i) {
                const int k = (t + i) % kinds;
                const std::string id = std::to_string(t) + "-" + std::to_string(i);
                try {
                    a.transact(true, [&](db::connection& c) {
                        const auto n = std::get<std::int64_t>(c.query("SELECT value FROM tovik_write_generation").rows[0][0]);
                        c.execute(insert, {(k == good || k == good_too ? "g" : "f") + id});
                        if (k == fails_at_once) c.execute(insert, {std::string("taken")});
                        if (k == fails_held_back) c.execute_later(insert, {std::string("taken")});
                        if (k == caller_fails) throw std::runtime_error("refused " + id);
                        std::lock_guard lock(seen_mutex);
                        if (k == good || k == good_too) numbers.insert(n);
                    });
                    if (k != good && k != good_too) ++wrong_outcomes;
                } catch (const db::constraint_error& e) {
                    if (e.which() != db::constraint_error::kind::unique || (k != fails_at_once && k != fails_held_back))
                        ++wrong_outcomes;
                } catch (const std::runtime_error& e) {
                    if (k != caller_fails || e.what() != "refused " + id) ++wrong_outcomes;
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        std::lock_guard lock(gate_mutex);
        open = true;
    }
    gate_cv.notify_all();
    holder.join();
    for (auto& w : writers) w.join();

    EXPECT_EQ(wrong_outcomes, 0);
    const auto good_writes = static_cast<std::size_t>(k_threads * k_each * 2 / kinds);
    ASSERT_EQ(numbers.size(), good_writes);
    // Every write saw its group's number, after the other instance's write;
    // groups shared one, and the generation counts the last of them.
    std::set<std::int64_t> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(*distinct.begin(), b_number + 1);
    EXPECT_LT(distinct.size(), good_writes);
    EXPECT_EQ(*a.generation(), static_cast<std::uint64_t>(*distinct.rbegin()));
    std::int64_t kept = 0, lost = 0;
    a.transact(false, [&](db::connection& c) {
        kept = std::get<std::int64_t>(c.query("SELECT count(*) FROM service_secrets WHERE name LIKE 'g%'").rows[0][0]);
        lost = std::get<std::int64_t>(c.query("SELECT count(*) FROM service_secrets WHERE name LIKE 'f%'").rows[0][0]);
    });
    EXPECT_EQ(kept, static_cast<std::int64_t>(good_writes));
    EXPECT_EQ(lost, 0);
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
