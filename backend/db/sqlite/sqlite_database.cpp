#include "db/sqlite/sqlite_database.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>

namespace tovik::db {

namespace {

class sqlite_dialect final : public dialect {
public:
    std::string placeholder(int index) const override { return "?" + std::to_string(index); }
    std::string quote(const std::string& identifier) const override {
        return "\"" + identifier + "\"";
    }
    std::string boolean(bool value) const override { return value ? "1" : "0"; }
    std::string greatest(const std::string& a, const std::string& b) const override {
        return "MAX(" + a + ", " + b + ")";
    }
    std::string like(const std::string& column, const std::string& pattern, bool) const override {
        return column + " LIKE " + pattern;
    }
};

const sqlite_dialect k_dialect;

[[noreturn]] void raise(sqlite3* db, int rc) {
    const int ext = sqlite3_extended_errcode(db);
    const std::string msg = sqlite3_errmsg(db);
    if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        switch (ext) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            throw constraint_error(constraint_error::kind::unique, msg);
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            throw constraint_error(constraint_error::kind::foreign_key, msg);
        case SQLITE_CONSTRAINT_NOTNULL:
            throw constraint_error(constraint_error::kind::not_null, msg);
        default:
            throw constraint_error(constraint_error::kind::check, msg);
        }
    }
    throw std::runtime_error("sqlite: " + msg);
}

// The current row of a stepped statement; SQLite's own buffers, valid
// until the next step. Each column is looked up once per row (the kind and
// then the text of a cell would otherwise be two lookups, each taking the
// statement's error state in and out) and read through its value, which
// connections opened without a mutex may use like any other.
class statement_row final : public row_view {
public:
    explicit statement_row(sqlite3_stmt* stmt) : stmt_(stmt), values_(sqlite3_column_count(stmt)) {}
    // Forgets the last row's values; call after each step.
    void next() { std::fill(values_.begin(), values_.end(), nullptr); }
    kind type(int column) const override {
        switch (sqlite3_value_type(value(column))) {
        case SQLITE_NULL: return kind::null;
        case SQLITE_INTEGER: return kind::integer;
        case SQLITE_FLOAT: return kind::real;
        default: return kind::text;
        }
    }
    std::int64_t integer(int column) const override { return sqlite3_value_int64(value(column)); }
    double real(int column) const override { return sqlite3_value_double(value(column)); }
    std::string_view text(int column) const override {
        sqlite3_value* v = value(column);
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return {text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v))};
    }

private:
    sqlite3_value* value(int column) const {
        auto& v = values_.at(static_cast<std::size_t>(column));
        if (!v) v = sqlite3_column_value(stmt_, column);
        return v;
    }

    sqlite3_stmt* stmt_;
    mutable std::vector<sqlite3_value*> values_;
};

} // namespace

class sqlite_database::sqlite_connection final : public connection {
public:
    sqlite_connection(const std::string& path, bool read_only) {
        const int flags = (read_only ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                          SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open database: " + msg);
        }
        sqlite3_busy_timeout(db_, k_busy_timeout_ms);
        if (!read_only) {
            // Write-ahead logging lets readers run beside the writer; FULL
            // synchronous makes each commit durable before we answer.
            execute("PRAGMA journal_mode=WAL", {});
            // Commits do not wait for the disk here; transact() waits for
            // the group fsync of the log instead.
            execute("PRAGMA synchronous=NORMAL", {});
        }
        execute("PRAGMA foreign_keys=ON", {});
    }
    ~sqlite_connection() override {
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    result query(const std::string& sql, const std::vector<value>& params) override {
        sqlite3_stmt* stmt = prepare(sql, params);
        result out;
        const int ncol = sqlite3_column_count(stmt);
        for (int i = 0; i < ncol; ++i) out.columns.emplace_back(sqlite3_column_name(stmt, i));
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(stmt);
                raise(db_, rc);
            }
            std::vector<value> row;
            row.reserve(ncol);
            for (int i = 0; i < ncol; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_NULL: row.emplace_back(nullptr); break;
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, i)); break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
                }
                }
            }
            out.rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return out;
    }

    void each_row(const std::string& sql, const std::vector<value>& params,
                  const std::function<void(const row_view&)>& visit) override {
        sqlite3_stmt* stmt = prepare(sql, params);
        // The statement leaves the cache while its rows are handed out: the
        // visitor runs other statements (row rules do), which must neither
        // rebind it (the same text) nor finalize it (a full cache is
        // emptied). It goes back reset, whatever the visitor throws.
        cache_.erase(sql);
        struct give_back {
            sqlite_connection& self;
            const std::string& sql;
            sqlite3_stmt* stmt;
            ~give_back() {
                sqlite3_reset(stmt);
                if (!self.cache_.emplace(sql, stmt).second) sqlite3_finalize(stmt);
            }
        } guard{*this, sql, stmt};
        statement_row row(stmt);
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) raise(db_, rc);
            row.next();
            visit(row);
        }
    }

    std::int64_t execute(const std::string& sql, const std::vector<value>& params) override {
        sqlite3_stmt* stmt = prepare(sql, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) raise(db_, rc);
        return sqlite3_changes(db_);
    }

private:
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<value>& params) {
        sqlite3_stmt* stmt = nullptr;
        auto it = cache_.find(sql);
        if (it != cache_.end()) {
            stmt = it->second;
            sqlite3_clear_bindings(stmt);
        } else {
            const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK) raise(db_, rc);
            // Statements built from user queries vary; keep the cache bounded.
            if (cache_.size() >= k_statement_cache) {
                for (auto& [s, st] : cache_) sqlite3_finalize(st);
                cache_.clear();
            }
            cache_.emplace(sql, stmt);
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int idx = static_cast<int>(i + 1);
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::nullptr_t>) sqlite3_bind_null(stmt, idx);
                    else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(stmt, idx, v);
                    else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(stmt, idx, v);
                    else sqlite3_bind_text(stmt, idx, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                },
                params[i]);
        }
        return stmt;
    }

    static constexpr std::size_t k_statement_cache = 256;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

sqlite_database::sqlite_database(const std::string& path, int readers)
    : wal_path_(path + "-wal"), dir_path_(std::filesystem::path(path).parent_path().string()) {
    // SQLite's memory statistics take one process-wide mutex on every
    // allocation, which serialises the reader threads; nothing reads them.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    if (dir_path_.empty()) dir_path_ = ".";
    writer_ = std::make_unique<sqlite_connection>(path, false);
    for (int i = 0; i < std::max(1, readers); ++i) {
        readers_.push_back(std::make_unique<sqlite_connection>(path, true));
        free_readers_.push_back(readers_.back().get());
    }
}

sqlite_database::~sqlite_database() {
    if (wal_fd_ >= 0) ::close(wal_fd_);
}

void sqlite_database::wait_until_durable(std::uint64_t commit) {
    std::unique_lock lock(sync_mutex_);
    while (synced_ < commit) {
        if (syncing_) {
            synced_cv_.wait(lock);
            continue;
        }
        syncing_ = true;
        // Everything committed so far is in the log file; one flush covers it.
        const std::uint64_t target = committed_.load();
        lock.unlock();
        bool ok = true;
        if (wal_fd_ < 0) {
            wal_fd_ = ::open(wal_path_.c_str(), O_RDONLY | O_CLOEXEC);
            // The log file itself must be findable after a crash.
            const int dir = ::open(dir_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) { ::fsync(dir); ::close(dir); }
        }
        ok = wal_fd_ >= 0 && ::fsync(wal_fd_) == 0;
        lock.lock();
        syncing_ = false;
        if (ok) synced_ = std::max(synced_, target);
        synced_cv_.notify_all();
        if (!ok) throw std::runtime_error("cannot flush the database log");
    }
}

const dialect& sqlite_database::sql_dialect() const { return k_dialect; }

void sqlite_database::transact(bool write, const std::function<void(connection&)>& work) {
    if (write) {
        std::uint64_t commit;
        {
            std::lock_guard lock(writer_mutex_);
            writer_->execute("BEGIN IMMEDIATE", {});
            try {
                work(*writer_);
                writer_->execute("COMMIT", {});
            } catch (...) {
                try { writer_->execute("ROLLBACK", {}); } catch (...) {}
                throw;
            }
            commit = ++committed_;
        }
        wait_until_durable(commit);
        return;
    }
    sqlite_connection* reader = nullptr;
    {
        // Reads never borrow the writer: it may be waiting for the disk.
        std::unique_lock lock(readers_mutex_);
        reader_free_.wait(lock, [this] { return !free_readers_.empty(); });
        reader = free_readers_.back();
        free_readers_.pop_back();
    }
    struct give_back {
        sqlite_database* self; sqlite_connection* c;
        ~give_back() {
            {
                std::lock_guard lock(self->readers_mutex_);
                self->free_readers_.push_back(c);
            }
            self->reader_free_.notify_one();
        }
    } guard{this, reader};
    reader->execute("BEGIN", {});
    try { work(*reader); reader->execute("COMMIT", {}); }
    catch (...) { try { reader->execute("ROLLBACK", {}); } catch (...) {} throw; }
}

} // namespace tovik::db
