#include "db/postgres/postgres_database.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace tovik::db {

namespace {

class postgres_dialect final : public dialect {
public:
    std::string placeholder(int index) const override { return "$" + std::to_string(index); }
    std::string quote(const std::string& identifier) const override { return "\"" + identifier + "\""; }
    // Flags are BIGINT 0/1 columns on both engines, so one stored form and
    // one set of row rules serve both.
    std::string boolean(bool value) const override { return value ? "1" : "0"; }
    std::string greatest(const std::string& a, const std::string& b) const override {
        return "GREATEST(" + a + ", " + b + ")";
    }
    std::string like(const std::string& column, const std::string& pattern, bool case_insensitive) const override {
        // Patterns apply to the text of any column, as on SQLite.
        return "CAST(" + column + " AS TEXT) " + (case_insensitive ? "ILIKE " : "LIKE ") + pattern;
    }
};

const postgres_dialect k_dialect;

// Built-in type oids (pg_type.h is a server header).
constexpr Oid k_bool = 16, k_int8 = 20, k_int2 = 21, k_int4 = 23, k_oid = 26, k_float4 = 700, k_float8 = 701,
              k_numeric = 1700;

struct result_deleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using result_ptr = std::unique_ptr<PGresult, result_deleter>;

std::int64_t parse_integer(const char* text, int length) {
    std::int64_t v = 0;
    std::from_chars(text, text + length, v);
    return v;
}

// One row of a PGresult; libpq's buffers, valid until the result is freed.
class result_row final : public row_view {
public:
    result_row(const PGresult* res, std::vector<Oid> types) : res_(res), types_(std::move(types)) {}
    void at(int row) { row_ = row; }

    kind type(int column) const override {
        if (PQgetisnull(res_, row_, column)) return kind::null;
        switch (types_[static_cast<std::size_t>(column)]) {
        case k_bool:
        case k_int2:
        case k_int4:
        case k_int8:
        case k_oid:
            return kind::integer;
        case k_float4:
        case k_float8:
            return kind::real;
        case k_numeric: {
            // Sums and averages come back as numeric; whole ones are integers.
            const char* v = PQgetvalue(res_, row_, column);
            return std::strpbrk(v, ".eEN") ? kind::real : kind::integer;
        }
        default:
            return kind::text;
        }
    }
    std::int64_t integer(int column) const override {
        const char* v = PQgetvalue(res_, row_, column);
        if (types_[static_cast<std::size_t>(column)] == k_bool) return v[0] == 't' ? 1 : 0;
        return parse_integer(v, PQgetlength(res_, row_, column));
    }
    double real(int column) const override { return std::strtod(PQgetvalue(res_, row_, column), nullptr); }
    std::string_view text(int column) const override {
        return {PQgetvalue(res_, row_, column), static_cast<std::size_t>(PQgetlength(res_, row_, column))};
    }

private:
    const PGresult* res_;
    std::vector<Oid> types_;
    int row_ = 0;
};

[[noreturn]] void raise(PGconn* conn, const PGresult* res) {
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    std::string msg = res ? PQresultErrorMessage(res) : "";
    if (msg.empty()) msg = PQerrorMessage(conn);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    const std::string code = state ? state : "";
    if (code == "23505") throw constraint_error(constraint_error::kind::unique, msg);
    if (code == "23503") throw constraint_error(constraint_error::kind::foreign_key, msg);
    if (code == "23502") throw constraint_error(constraint_error::kind::not_null, msg);
    if (code == "23514") throw constraint_error(constraint_error::kind::check, msg);
    // Text that PostgreSQL cannot store (a NUL character, bytes that are not
    // UTF-8): the client's value, not a fault of the service.
    if (code == "22021" || code == "22P05") throw constraint_error(constraint_error::kind::invalid_text, msg);
    throw std::runtime_error("postgresql: " + msg);
}

} // namespace

class postgres_database::pg_connection final : public connection {
public:
    explicit pg_connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
            while (!msg.empty() && msg.back() == '\n') msg.pop_back();
            PQfinish(conn_);
            throw std::runtime_error("cannot connect to the database: " + msg);
        }
        // The server's notices ("already exists, skipping" while the schema
        // is checked) are not faults; libpq would print them to stderr.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        // Stored times are text in one fixed form and text compares byte by
        // byte in the schema, so only the encoding needs pinning here.
        run("SET client_encoding = 'UTF8'");
    }
    ~pg_connection() override { PQfinish(conn_); }

    PGconn* native() { return conn_; }

    bool healthy() const {
        return !broken_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
    }

    // A statement without parameters or results (transaction control). It
    // takes held-back statements along.
    void run(const char* sql) {
        if (!held_.empty()) {
            exec(sql, {});
            return;
        }
        ++round_trips_;
        result_ptr res(PQexec(conn_, sql));
        const auto st = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) raise(conn_, res.get());
    }

    // Holds `sql` back until the next statement, which takes it along in
    // one round trip (libpq's pipeline mode). `first_value`, when given,
    // receives the first value of its answer.
    void hold(std::string sql, std::vector<value> params = {}, std::int64_t* first_value = nullptr) {
        held_.push_back({std::move(sql), std::move(params), first_value});
    }
    // After a failure: what was held back is not sent.
    void drop_held() {
        held_.clear();
        earlier_ = 0;
    }
    // How many statements are held back, and dropping those after the
    // first `keep` of them.
    std::size_t held_count() const { return held_.size(); }
    void drop_held_after(std::size_t keep) {
        held_.resize(std::min(keep, held_.size()));
        earlier_ = std::min(earlier_, held_.size());
    }

    // The statements held back so far belong to an earlier piece of work
    // than those held or run from now on. Should one of them fail when
    // they go together, the failure is kept for take_earlier_failure(),
    // `undo` (statements that take the earlier work back) runs, and the
    // later statements go again without the earlier ones, so the later
    // work never sees a failure that is not its own.
    void mark_earlier(std::vector<std::string> undo) {
        earlier_ = held_.size();
        undo_ = std::move(undo);
    }
    std::exception_ptr take_earlier_failure() { return std::exchange(earlier_failure_, nullptr); }
    // How many times statements went to the server: a statement held back
    // before the count was taken has gone once it changed.
    std::uint64_t round_trips() const { return round_trips_; }
    // A transaction is open here, whether or not it failed (a failed one
    // refuses statements until it is rolled back, wholly or to a savepoint).
    bool in_transaction() const {
        const auto st = PQtransactionStatus(conn_);
        return st == PQTRANS_INTRANS || st == PQTRANS_INERROR;
    }

    void execute_later(const std::string& sql, const std::vector<value>& params) override { hold(sql, params); }

    result query(const std::string& sql, const std::vector<value>& params) override {
        result_ptr res = exec(sql, params);
        result out;
        const int ncol = PQnfields(res.get());
        std::vector<Oid> types;
        for (int i = 0; i < ncol; ++i) {
            out.columns.emplace_back(PQfname(res.get(), i));
            types.push_back(PQftype(res.get(), i));
        }
        result_row row(res.get(), std::move(types));
        const int nrows = PQntuples(res.get());
        out.rows.reserve(static_cast<std::size_t>(nrows));
        for (int r = 0; r < nrows; ++r) {
            row.at(r);
            std::vector<value> cells;
            cells.reserve(static_cast<std::size_t>(ncol));
            for (int i = 0; i < ncol; ++i) {
                switch (row.type(i)) {
                case row_view::kind::null: cells.emplace_back(nullptr); break;
                case row_view::kind::integer: cells.emplace_back(row.integer(i)); break;
                case row_view::kind::real: cells.emplace_back(row.real(i)); break;
                case row_view::kind::text: cells.emplace_back(std::string(row.text(i))); break;
                }
            }
            out.rows.push_back(std::move(cells));
        }
        return out;
    }

    // The whole result arrives in libpq's buffers and is handed out from
    // there; the visitor may run further statements on this connection
    // (row rules do), which a row-by-row cursor would not allow.
    void each_row(const std::string& sql, const std::vector<value>& params,
                  const std::function<void(const row_view&)>& visit) override {
        result_ptr res = exec(sql, params);
        const int ncol = PQnfields(res.get());
        std::vector<Oid> types;
        for (int i = 0; i < ncol; ++i) types.push_back(PQftype(res.get(), i));
        result_row row(res.get(), std::move(types));
        const int nrows = PQntuples(res.get());
        for (int r = 0; r < nrows; ++r) {
            row.at(r);
            visit(row);
        }
    }

    std::int64_t execute(const std::string& sql, const std::vector<value>& params) override {
        result_ptr res = exec(sql, params);
        const char* n = PQcmdTuples(res.get());
        return n && *n ? parse_integer(n, static_cast<int>(std::strlen(n))) : 0;
    }

private:
    struct held_statement {
        std::string sql;
        std::vector<value> params;
        std::int64_t* first_value;
    };

    // Values travel as text with their types left to the server, which
    // takes them from the column or operator they meet, as SQLite's
    // affinity does.
    struct bound {
        explicit bound(const std::vector<value>& params)
            : texts(params.size()), values(params.size(), nullptr), lengths(params.size(), 0) {
            for (std::size_t i = 0; i < params.size(); ++i) {
                const auto& p = params[i];
                if (std::holds_alternative<std::nullptr_t>(p)) continue;
                if (const auto* s = std::get_if<std::string>(&p)) {
                    values[i] = s->data();
                    lengths[i] = static_cast<int>(s->size());
                    continue;
                }
                if (const auto* n = std::get_if<std::int64_t>(&p)) {
                    texts[i] = std::to_string(*n);
                } else {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(p));
                    texts[i] = buf;
                }
                values[i] = texts[i].c_str();
                lengths[i] = static_cast<int>(texts[i].size());
            }
        }
        int count() const { return static_cast<int>(values.size()); }
        std::vector<std::string> texts;
        std::vector<const char*> values;
        std::vector<int> lengths;
    };

    // The name of `sql` prepared on this connection (once per text).
    const std::string& prepared(const std::string& sql) {
        auto it = prepared_.find(sql);
        if (it != prepared_.end()) return it->second;
        // Statements built from user queries vary; keep the set bounded.
        if (prepared_.size() >= k_statement_cache) {
            result_ptr res(PQexec(conn_, "DEALLOCATE ALL"));
            if (!res || PQresultStatus(res.get()) != PGRES_COMMAND_OK) raise(conn_, res.get());
            prepared_.clear();
            ++cache_clears_;
        }
        std::string name = "s" + std::to_string(++statement_counter_);
        result_ptr prep(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
        if (!prep || PQresultStatus(prep.get()) != PGRES_COMMAND_OK) raise(conn_, prep.get());
        return prepared_.emplace(sql, std::move(name)).first->second;
    }

    static bool succeeded(const PGresult* res) {
        const auto st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    }

    result_ptr exec(const std::string& sql, const std::vector<value>& params) {
        if (!held_.empty()) return exec_with_held(sql, params);
        const std::string& name = prepared(sql);
        const bound b(params);
        ++round_trips_;
        result_ptr res(PQexecPrepared(conn_, name.c_str(), b.count(), b.values.data(), b.lengths.data(), nullptr, 0));
        if (!succeeded(res.get())) raise(conn_, res.get());
        return res;
    }

    // The held-back statements and then `sql`, in one pipeline: sent
    // together, answered in order, the first failure raised once all
    // answers are in (the server skips the rest of the pipeline after it).
    result_ptr exec_with_held(const std::string& sql, const std::vector<value>& params) {
        std::vector<held_statement> batch = std::move(held_);
        held_.clear();
        const std::size_t earlier = std::exchange(earlier_, 0);
        batch.push_back({sql, params, nullptr});
        // Statements with values are prepared (before the pipeline, which
        // has no room for the answers of a preparation); those without go
        // as they are, so transaction control needs no preparing.
        std::vector<std::string> names(batch.size());
        const auto clears = cache_clears_;
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (!batch[i].params.empty()) names[i] = prepared(batch[i].sql);
        // A preparation emptied the cache, maybe of earlier ones: once more
        // (the batch is far smaller than the cache).
        if (cache_clears_ != clears)
            for (std::size_t i = 0; i < batch.size(); ++i)
                if (!batch[i].params.empty()) names[i] = prepared(batch[i].sql);

        ++round_trips_;
        if (PQenterPipelineMode(conn_) != 1) raise(conn_, nullptr);
        bool sent = true;
        for (std::size_t i = 0; i < batch.size() && sent; ++i) {
            const auto& st = batch[i];
            if (names[i].empty()) {
                sent = PQsendQueryParams(conn_, st.sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
                continue;
            }
            const bound b(st.params);
            sent = PQsendQueryPrepared(conn_, names[i].c_str(), b.count(), b.values.data(), b.lengths.data(),
                                       nullptr, 0) == 1;
        }
        if (!sent || PQpipelineSync(conn_) != 1) {
            broken_ = true;
            raise(conn_, nullptr);
        }
        result_ptr failure, last;
        std::size_t failed_at = 0;
        std::string missing; // a statement whose value was asked for and did not come
        for (std::size_t i = 0; i < batch.size(); ++i) {
            result_ptr res(PQgetResult(conn_));
            if (!res) {
                broken_ = true;
                raise(conn_, nullptr);
            }
            // Each answer ends with a null result.
            while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
            if (!failure && !succeeded(res.get())) {
                failure = std::move(res);
                failed_at = i;
            } else if (!failure && batch[i].first_value) {
                if (PQntuples(res.get()) == 1 && !PQgetisnull(res.get(), 0, 0))
                    *batch[i].first_value = parse_integer(PQgetvalue(res.get(), 0, 0), PQgetlength(res.get(), 0, 0));
                else if (missing.empty())
                    missing = batch[i].sql;
            }
            if (i + 1 == batch.size()) last = std::move(res);
        }
        result_ptr sync(PQgetResult(conn_));
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(conn_) != 1) {
            broken_ = true;
            raise(conn_, nullptr);
        }
        if (failure && failed_at < earlier) {
            try {
                raise(conn_, failure.get());
            } catch (...) {
                earlier_failure_ = std::current_exception();
            }
            for (auto& u : undo_) held_.push_back({u, {}, nullptr});
            held_.insert(held_.end(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(earlier)),
                         std::make_move_iterator(batch.end() - 1));
            return exec_with_held(sql, params);
        }
        if (failure) raise(conn_, failure.get());
        if (!missing.empty()) throw std::runtime_error("postgresql: no value from " + missing);
        return last;
    }

    static constexpr std::size_t k_statement_cache = 256;
    PGconn* conn_;
    std::unordered_map<std::string, std::string> prepared_;
    std::uint64_t statement_counter_ = 0;
    std::uint64_t cache_clears_ = 0;
    std::vector<held_statement> held_;
    std::size_t earlier_ = 0; // held_[0, earlier_) belong to earlier work (mark_earlier)
    std::vector<std::string> undo_;
    std::exception_ptr earlier_failure_;
    std::uint64_t round_trips_ = 0;
    bool broken_ = false; // a pipeline ended half-way: not to be used again
};

class postgres_database::shared_round {
public:
    shared_round(std::string url, std::function<bool(pg_connection&)> step)
        : url_(std::move(url)), step_(std::move(step)) {}

    // True when a round begun after this call succeeded. A failed round is
    // tried once more on a fresh connection.
    bool run() {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = started_ + 1;
        while (finished_ < ticket) {
            if (running_) {
                cv_.wait(lock);
                continue;
            }
            running_ = true;
            const std::uint64_t mine = ++started_;
            lock.unlock();
            const bool ok = attempt() || attempt();
            lock.lock();
            running_ = false;
            finished_ = mine;
            ok_ = ok;
            cv_.notify_all();
        }
        return ok_;
    }

private:
    bool attempt() {
        try {
            if (!conn_ || !conn_->healthy()) conn_ = std::make_unique<pg_connection>(url_);
            if (step_(*conn_)) return true;
        } catch (const std::exception&) {
        }
        conn_.reset();
        return false;
    }

    const std::string url_;
    const std::function<bool(pg_connection&)> step_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::unique_ptr<pg_connection> conn_; // used by the running round only
    std::uint64_t started_ = 0, finished_ = 0;
    bool running_ = false, ok_ = false;
};

postgres_database::postgres_database(std::string url, int connections)
    : url_(std::move(url)), max_connections_(std::max(1, connections)) {
    give_back(borrow());
    // Assigning a transaction number makes the commit write a record and,
    // as the server is configured, wait for the log to reach the disk up to
    // it, which covers every commit before.
    flusher_ = std::make_unique<shared_round>(url_, [](pg_connection& c) {
        c.run("SELECT pg_current_xact_id()");
        return true;
    });
    counter_reader_ = std::make_unique<shared_round>(url_, [this](pg_connection& c) {
        return refresh(c, clock::now());
    });
    watcher_ = std::thread([this] { watch(); });
}

postgres_database::~postgres_database() {
    {
        std::lock_guard lock(known_mutex_);
        stopping_ = true;
    }
    watch_cv_.notify_all();
    watcher_.join();
}

const dialect& postgres_database::sql_dialect() const { return k_dialect; }

std::unique_ptr<postgres_database::pg_connection> postgres_database::borrow() {
    std::unique_lock lock(pool_mutex_);
    pool_cv_.wait(lock, [this] { return !idle_.empty() || open_ < max_connections_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }
    ++open_;
    lock.unlock();
    try {
        return std::make_unique<pg_connection>(url_);
    } catch (...) {
        lock.lock();
        --open_;
        pool_cv_.notify_one();
        throw;
    }
}

void postgres_database::give_back(std::unique_ptr<pg_connection> c) {
    std::lock_guard lock(pool_mutex_);
    // A connection that lost its server or is stuck in a transaction is
    // dropped; the next borrower opens a fresh one.
    if (c && c->healthy()) idle_.push_back(std::move(c));
    else --open_;
    pool_cv_.notify_one();
}

namespace {

// Takes the write of a group back whose savepoint was the last one made.
const std::vector<std::string> k_undo_write = {"ROLLBACK TO SAVEPOINT tovik_write", "RELEASE SAVEPOINT tovik_write"};

// Runs `work` (which opens the transaction), then COMMIT; a failure
// rolls back and goes on to the caller.
void in_transaction(postgres_database::pg_connection& c, const std::function<void()>& work) {
    try {
        work();
        c.run("COMMIT");
    } catch (...) {
        c.drop_held();
        try { c.run("ROLLBACK"); } catch (...) {}
        throw;
    }
}

// The statement that opens the transaction, the work, COMMIT. The opening
// statement goes with the work's first statement.
void in_transaction(postgres_database::pg_connection& c, const char* begin, const std::function<void()>& work) {
    in_transaction(c, [&] {
        c.hold(begin);
        work();
    });
}

} // namespace

void postgres_database::with_connection(const std::function<void(pg_connection&)>& work) {
    struct returner {
        postgres_database* self;
        std::unique_ptr<pg_connection> c;
        ~returner() { self->give_back(std::move(c)); }
    } held{this, borrow()};
    work(*held.c);
}

void postgres_database::transact(bool write, const std::function<void(connection&)>& work) {
    if (!write) {
        with_connection([&](pg_connection& c) {
            in_transaction(c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", [&] { work(c); });
        });
        return;
    }
    queued_write me;
    me.work = &work;
    std::unique_lock lock(queue_mutex_);
    queued_.push_back(&me);
    // Writes that come while a group runs wait for it to end; then one of
    // them runs the next group, of the writes waiting longest.
    while (!me.finished) {
        if (leading_) {
            queue_cv_.wait(lock);
            continue;
        }
        leading_ = true;
        const auto take = static_cast<std::ptrdiff_t>(std::min(queued_.size(), k_max_group));
        std::vector<queued_write*> group(queued_.begin(), queued_.begin() + take);
        queued_.erase(queued_.begin(), queued_.begin() + take);
        lock.unlock();
        run_group(group);
        lock.lock();
        for (auto* w : group) w->finished = true;
        leading_ = false;
        queue_cv_.notify_all();
    }
    lock.unlock();
    if (me.error) std::rethrow_exception(me.error);
    if (!flush_round()) throw std::runtime_error("postgresql: cannot confirm that the write reached the disk");
    publish(static_cast<std::uint64_t>(me.number), std::nullopt);
    // Every instance's lease from before this commit has run out by now.
    std::this_thread::sleep_until(me.committed + k_lease);
}

void postgres_database::run_group(const std::vector<queued_write*>& group) {
    std::int64_t number = 0;
    try {
        with_connection([&](pg_connection& c) {
            try {
                // Opening the transaction and taking the next number (and
                // with it the counter's lock) go with the first write's
                // first statement. The commit does not wait for the log's
                // flush: each writer's flush round does, once the lock is
                // free for the next group.
                c.hold("BEGIN");
                c.hold("SET LOCAL synchronous_commit = off");
                c.hold("UPDATE tovik_write_generation SET value = value + 1 RETURNING value", {}, &number);
                queued_write* pending = nullptr;
                for (std::size_t i = 0; i < group.size(); ++i)
                    run_in_savepoint(c, *group[i], i + 1 == group.size(), pending);
                if (c.in_transaction()) {
                    const bool any =
                        std::any_of(group.begin(), group.end(), [](const queued_write* w) { return !w->error; });
                    if (any) {
                        // What the last write that succeeded held back may
                        // still go with the commit.
                        if (pending) c.mark_earlier(k_undo_write);
                        c.run("COMMIT");
                        if (auto e = c.take_earlier_failure(); e && pending) pending->error = e;
                    } else {
                        c.drop_held();
                        c.run("ROLLBACK");
                    }
                }
                c.drop_held();
            } catch (...) {
                c.drop_held();
                try {
                    if (c.in_transaction()) c.run("ROLLBACK");
                } catch (...) {}
                throw;
            }
        });
    } catch (...) {
        // The group's transaction is lost, and every write in it with it.
        for (auto* w : group)
            if (!w->error) w->error = std::current_exception();
        return;
    }
    const auto committed = clock::now();
    for (auto* w : group) {
        if (w->error) continue;
        if (number == 0) {
            w->error = std::make_exception_ptr(std::runtime_error("postgresql: the write counter did not answer"));
            continue;
        }
        w->number = number;
        w->committed = committed;
    }
}

void postgres_database::run_in_savepoint(pg_connection& c, queued_write& w, bool last, queued_write*& pending) {
    // Statements of the write before this one that it held back (its row
    // updates, its change log) go with this write's first statement, with
    // the release of that write's savepoint; should one of them fail, that
    // write alone is rolled back (mark_earlier) and this one goes on.
    const auto opening = c.held_count();
    queued_write* earlier = opening > 0 ? pending : nullptr;
    if (earlier) c.mark_earlier(k_undo_write);
    const auto settle_earlier = [&] {
        if (auto e = c.take_earlier_failure(); e && earlier) earlier->error = e;
    };
    c.hold("SAVEPOINT tovik_write");
    const auto trips = c.round_trips();
    try {
        (*w.work)(c);
        settle_earlier();
        // Statements the write held back, the savepoint's included while
        // nothing of it has gone to the server.
        const bool untouched = c.round_trips() == trips;
        const bool holding = c.held_count() > (untouched ? opening + 1 : 0);
        if (last) {
            // The group's last write: what it held back goes with the
            // commit. Should that fail, the commit is skipped and the
            // transaction, rolled back to the savepoint below, commits
            // the others.
            c.run("COMMIT");
            settle_earlier();
            pending = nullptr;
        } else if (!untouched) {
            c.hold("RELEASE SAVEPOINT tovik_write");
            pending = &w;
        } else if (holding) {
            // Nothing of it went yet, an earlier write's statements maybe
            // among what it holds: all of it goes now.
            c.run("RELEASE SAVEPOINT tovik_write");
            settle_earlier();
            pending = nullptr;
        } else {
            c.drop_held_after(opening);
        }
        return;
    } catch (...) {
        w.error = std::current_exception();
    }
    settle_earlier();
    // A transaction that ended (its commit failed, the connection broke)
    // takes the group with it, as does a savepoint that cannot be rolled
    // back to; the write's own failure is the group's answer then.
    if (!c.in_transaction() && c.round_trips() != trips) std::rethrow_exception(w.error);
    if (c.round_trips() == trips) {
        c.drop_held_after(opening);
        return;
    }
    pending = nullptr;
    c.drop_held();
    try {
        for (const auto& u : k_undo_write) c.run(u.c_str());
    } catch (...) {
        std::rethrow_exception(w.error);
    }
}

void postgres_database::setup(const std::function<void(connection&)>& work) {
    with_connection([&](pg_connection& c) {
        in_transaction(c, "BEGIN", [&] {
            // Any fixed number shared by every instance; it names the lock.
            c.run("SELECT pg_advisory_xact_lock(7426931)");
            work(c);
        });
    });
}

void postgres_database::with_native(const std::function<void(pg_conn*)>& work) {
    with_connection([&](pg_connection& c) { work(c.native()); });
}

void postgres_database::outside_write_order(const std::function<void(connection&)>& work) {
    with_connection([&](pg_connection& c) { in_transaction(c, "BEGIN", [&] { work(c); }); });
}

bool postgres_database::flush_round() const { return flusher_->run(); }

bool postgres_database::refresh(pg_connection& c, clock::time_point sent) const {
    const auto res = c.query("SELECT value FROM tovik_write_generation", {});
    if (res.rows.size() != 1 || !std::holds_alternative<std::int64_t>(res.rows[0][0])) return false;
    const auto value = static_cast<std::uint64_t>(std::get<std::int64_t>(res.rows[0][0]));
    bool moved = false;
    {
        std::lock_guard lock(known_mutex_);
        moved = value > known_;
    }
    // A commit seen here may not be on disk yet (its writer is still in its
    // flush round): nothing is counted before it is.
    if (moved && !flush_round()) return false;
    publish(value, sent + k_lease);
    return true;
}

void postgres_database::publish(std::uint64_t value, std::optional<clock::time_point> lease_until) const {
    std::lock_guard lock(known_mutex_);
    known_ = std::max(known_, value);
    if (lease_until) lease_until_ = std::max(lease_until_, *lease_until);
}

void postgres_database::watch() {
    std::unique_ptr<pg_connection> conn;
    std::unique_lock lock(known_mutex_);
    while (!stopping_) {
        if (clock::now() - last_asked_ > k_watch_idle_after) {
            // generation() wakes this when reads start again.
            watch_cv_.wait_for(lock, k_watch_idle_after);
            continue;
        }
        lock.unlock();
        bool ok = false;
        try {
            if (!conn || !conn->healthy()) conn = std::make_unique<pg_connection>(url_);
            ok = refresh(*conn, clock::now());
        } catch (const std::exception&) {
        }
        if (!ok) conn.reset();
        lock.lock();
        // After a failure (no server, a schema not made yet) try again less
        // often; generation() reads the counter itself meanwhile.
        if (ok) watch_cv_.wait_for(lock, k_watch_every, [this] { return stopping_; });
        else watch_cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
}

std::optional<std::uint64_t> postgres_database::generation() const {
    {
        std::lock_guard lock(known_mutex_);
        const auto now = clock::now();
        const bool resting = now - last_asked_ > k_watch_idle_after;
        last_asked_ = now;
        if (resting) watch_cv_.notify_all();
        if (now < lease_until_) return known_;
    }
    // No lease: a counter read begun after this call vouches instead.
    if (!counter_reader_->run()) return std::nullopt;
    std::lock_guard lock(known_mutex_);
    return known_;
}

} // namespace tovik::db
