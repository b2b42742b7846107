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
// means every write up to N is visible.
//
// Writes in groups. An instance's writers queue in the process, and
// whenever no group of this instance is running, the writer at the head
// runs every write waiting at that moment in ONE transaction with ONE
// number, so the counter's lock is taken, and a commit made, once per
// group instead of once per write. Each write runs in a savepoint of its
// own: a write that fails is rolled back to its savepoint and answered
// alone, the others commit. What a write held back goes with the next
// write's first statement; should it fail there, the write it belongs to
// is rolled back and the next one's statements go again without it. A group whose every write failed rolls back, number and
// all. The writes of a group run one after the other, as they would have
// taken turns at the lock, so the rules written for one writer at a time
// (quota checks, check-then-insert) keep holding; the number names the
// group, and reading it still means every write up to it is visible. Only
// one connection per instance waits at the database for the lock, never
// every request worker.
//
// Every group waits for the one before it, so the lock is held for as few
// round trips as possible: opening the transaction and taking the number go
// to the server with the first write's first statement, and writes whose
// outcome the work does not look at (connection::execute_later: row
// updates, the change log) with the statement after them or with the
// savepoint's release or the commit, each batch in one pipeline (libpq's
// pipeline mode). A read transaction's opening goes with its first
// statement the same way.
//
// Shared flushes. Holding the counter's lock through the flush of the log
// would make every writer wait for the flushes of all writers before it.
// So a write transaction commits without waiting for the flush (its lock
// goes at once) and then waits for a flush round: one durable commit on a
// connection of its own, begun after the write's commit, whose flush covers
// every commit before it. Concurrent writers share a round, so a disk flush
// serves many writes. A write is acknowledged only after its round, and the
// generation (below) only ever counts writes whose flush is done, so no
// answer is kept for a write a crash of the server could still lose.
//
// The generation without a round trip. Other instances' commits can only be
// learnt from the database, so while reads keep coming a watcher thread
// reads the counter every k_watch_every. A counter read sent at time s
// gives a lease until s + k_lease, during which generation() answers from
// memory. The rule that makes this safe: a write is acknowledged no sooner
// than k_lease after its commit returned. A client that saw that
// acknowledgement and then reads from any instance at time r has
// r > commit + k_lease; an instance answering from its lease has a counter
// read sent at s > r - k_lease > commit, which saw the write. When no lease
// is held (no recent reads, a slow server) generation() reads the counter
// itself; concurrent callers share one round trip. An instance's own writes
// raise its generation as soon as they are durable. Leases are measured on
// each machine's monotonic clock, which is fine while clocks run at nearly
// the same rate over a few milliseconds.
//
// Reads run as REPEATABLE READ READ ONLY transactions, one snapshot each.
// Flushes are as durable as the server is configured to make them
// (synchronous_commit; the default flushes the log).
#pragma once

#include "db/database.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pg_conn;

namespace tovik::db {

class postgres_database final : public database {
public:
    // As many as the HTTP server has request workers (http::server::k_workers).
    static constexpr int k_default_connections = 32;
    // See above: how long a counter read vouches for the generation, and
    // how often the watcher reads the counter while reads keep coming.
    static constexpr std::chrono::milliseconds k_lease{5};
    static constexpr std::chrono::microseconds k_watch_every{1000};
    // The watcher rests once no read has asked for this long.
    static constexpr std::chrono::milliseconds k_watch_idle_after{1000};
    // The most writes one transaction takes along (see above).
    static constexpr std::size_t k_max_group = 64;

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
    using clock = std::chrono::steady_clock;

    std::unique_ptr<pg_connection> borrow();
    void give_back(std::unique_ptr<pg_connection> c);
    // Runs `work` on a pooled connection, handed back however `work` ends.
    void with_connection(const std::function<void(pg_connection&)>& work);

    // One round trip on a dedicated connection, shared by concurrent
    // callers: each caller's answer comes from a round begun after it asked.
    class shared_round;
    // A durable commit on the flush connection: every commit that returned
    // before this was called is on disk once it returns.
    bool flush_round() const;
    // Reads the counter (sent at `sent`), waits for its flush when it moved,
    // and takes the value and a lease until sent + k_lease.
    bool refresh(pg_connection& c, clock::time_point sent) const;
    void publish(std::uint64_t value, std::optional<clock::time_point> lease_until) const;
    void watch();

    std::string url_;
    int max_connections_;

    std::mutex pool_mutex_;
    std::condition_variable pool_cv_;
    std::vector<std::unique_ptr<pg_connection>> idle_; // guarded by pool_mutex_
    int open_ = 0;                                      // guarded by pool_mutex_

    // A write waiting for its group (see transact()).
    struct queued_write {
        const std::function<void(connection&)>* work = nullptr;
        bool finished = false;    // guarded by queue_mutex_
        std::exception_ptr error; // this and the rest: written by the group's runner
        std::int64_t number = 0;
        clock::time_point committed{};
    };
    // Runs `group` in one write transaction and fills in each write's outcome.
    void run_group(const std::vector<queued_write*>& group);
    // One write of a group in a savepoint of its own, rolled back alone
    // when it fails. `last`: the group's last write, which commits.
    // `pending`: the write whose last statements are still held back.
    void run_in_savepoint(pg_connection& c, queued_write& w, bool last, queued_write*& pending);

    std::mutex queue_mutex_;
    std::condition_variable queue_cv_;
    std::vector<queued_write*> queued_; // guarded by queue_mutex_
    bool leading_ = false;              // a group runs; guarded by queue_mutex_

    std::unique_ptr<shared_round> flusher_;
    std::unique_ptr<shared_round> counter_reader_; // generation() without a lease

    // The generation as known here, and how long it is vouched for.
    mutable std::mutex known_mutex_;
    mutable std::condition_variable watch_cv_;
    mutable std::uint64_t known_ = 0;          // guarded by known_mutex_
    mutable clock::time_point lease_until_{};  // guarded by known_mutex_
    mutable clock::time_point last_asked_{};   // guarded by known_mutex_
    bool stopping_ = false;                    // guarded by known_mutex_
    std::thread watcher_;
};

} // namespace tovik::db
