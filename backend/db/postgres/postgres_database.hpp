// PostgreSQL adapter: a pool of libpq connections shared by readers and
// writers, for deployments where several service instances use one
// database server.
//
// Writers are serialised across every instance by one counter row
// (tovik_write_generation): each write transaction first increments it and
// so holds its row lock until the commit. That keeps the one-writer-at-a-
// time semantics the rest of the service was written for (quota checks,
// check-then-insert in the procedures) without each caller taking locks,
// and the counter's committed value is the write generation: a transaction
// numbered N can only take the lock after N-1 has committed, so reading N
// means every write up to N is visible. generation() reads the counter on
// every call (instances cannot know of each other's commits otherwise);
// concurrent callers share one round trip.
//
// Reads run as REPEATABLE READ READ ONLY transactions, one snapshot each.
// Commits wait for the server's own durable commit (synchronous_commit as
// configured on the server; the default flushes the log).
#pragma once

#include "db/database.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace tovik::db {

class postgres_database final : public database {
public:
    // As many as the HTTP server has request workers (http::server::k_workers).
    static constexpr int k_default_connections = 32;

    // `url`: a libpq connection string or postgresql:// address. Connections
    // are opened on first need, up to `connections`; the first one is opened
    // here so a wrong address fails the start.
    explicit postgres_database(std::string url, int connections = k_default_connections);
    ~postgres_database() override;

    const dialect& sql_dialect() const override;
    void transact(bool write, const std::function<void(connection&)>& work) override;
    std::optional<std::uint64_t> generation() const override;

    // Runs `work` in a transaction holding the service's setup lock, without
    // counting as a write: the schema is made here, before the counter row
    // exists, and instances starting together take turns.
    void setup(const std::function<void(connection&)>& work);

    const std::string& url() const { return url_; }

    // Runs `work` on a pooled connection of its own, outside the write
    // order: for what no table read can see until a later write names it
    // (stored file bytes before their index row), which must neither wait
    // for other writers nor count as a write. `work` uses libpq directly
    // (bytes travel in binary) and leaves the connection idle.
    void with_native(const std::function<void(pg_conn*)>& work);

    // Runs `work` in a transaction of its own outside the write order: for
    // bookkeeping that no answer depends on (credential attempts), which
    // must neither wait for writers nor end every instance's cached answers.
    void outside_write_order(const std::function<void(connection&)>& work);

    class pg_connection;

private:
    std::unique_ptr<pg_connection> borrow();
    void give_back(std::unique_ptr<pg_connection> c);
    // Runs `work` on a pooled connection, handed back however `work` ends.
    void with_connection(const std::function<void(pg_connection&)>& work);
    std::optional<std::uint64_t> read_generation() const;

    std::string url_;
    int max_connections_;

    std::mutex pool_mutex_;
    std::condition_variable pool_cv_;
    std::vector<std::unique_ptr<pg_connection>> idle_; // guarded by pool_mutex_
    int open_ = 0;                                      // guarded by pool_mutex_

    // generation(): one counter read at a time; callers that arrive while
    // one runs wait for the next, which began after they asked.
    mutable std::mutex gen_mutex_;
    mutable std::condition_variable gen_cv_;
    mutable std::unique_ptr<pg_connection> gen_conn_; // guarded by gen_running_
    mutable std::uint64_t gen_started_ = 0;
    mutable std::uint64_t gen_finished_ = 0;
    mutable bool gen_running_ = false;
    mutable std::uint64_t gen_value_ = 0;
};

} // namespace tovik::db
