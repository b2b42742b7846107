// SQLite adapter: one writer connection behind a mutex (SQLite admits one
// writer at a time anyway) and a small pool of reader connections that run
// concurrently thanks to write-ahead logging.
//
// Durability by group commit: a write transaction commits into the log
// without waiting for the disk, leaves the writer lock, and then waits until
// an fsync of the log has covered its commit. One waiting writer runs the
// fsync for everybody who committed before it started, so concurrent
// writes share one disk flush. transact() returns only after that flush,
// so an answered write survives a crash or power loss.
#pragma once

#include "db/database.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace tovik::db {

class sqlite_database final : public database {
public:
    // As many as the HTTP server has request workers (http::server::k_workers).
    static constexpr int k_default_readers = 32;
    static constexpr int k_busy_timeout_ms = 10000;

    // `readers`: connections for concurrent reads; a read waits for a free
    // one (give as many as there are request workers).
    explicit sqlite_database(const std::string& path, int readers = k_default_readers);
    ~sqlite_database() override;

    const dialect& sql_dialect() const override;
    void transact(bool write, const std::function<void(connection&)>& work) override;
    // Every write goes through transact() on the one writer connection (the
    // data folder belongs to this process alone), so its commit count is the
    // generation.
    std::optional<std::uint64_t> generation() const override { return committed_.load(); }

private:
    class sqlite_connection;
    void wait_until_durable(std::uint64_t commit);

    std::string wal_path_;
    std::string dir_path_;
    int wal_fd_ = -1;
    std::atomic<std::uint64_t> committed_{0}; // advanced under writer_mutex_
    std::mutex sync_mutex_;
    std::condition_variable synced_cv_;
    std::uint64_t synced_ = 0;    // guarded by sync_mutex_
    bool syncing_ = false;        // guarded by sync_mutex_
    std::unique_ptr<sqlite_connection> writer_;
    std::mutex writer_mutex_;
    std::vector<std::unique_ptr<sqlite_connection>> readers_;
    std::vector<sqlite_connection*> free_readers_;
    std::mutex readers_mutex_;
    std::condition_variable reader_free_;
};

} // namespace tovik::db
