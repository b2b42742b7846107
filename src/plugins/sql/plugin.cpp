// The SQL service over SQLite. Every statement runs on the runtime, never on
// the main thread, and each database has one connection whose statements
// run one at a time.
#include "plugins/sql/plugin.hpp"

#include "plugins/plugins.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace tovik::plugins::sql {

namespace {

using nlohmann::json;

constexpr std::string_view k_scheme = "sqlite:";
// How long a statement waits for a lock held by another connection (another
// instance of the program) before it fails with "database is locked".
constexpr int k_busy_timeout_ms = 5000;

fw::error sql_error(std::string message) { return fw::make_error("sql", std::move(message)); }

struct connection {
    explicit connection(sqlite3* handle) : db(handle) {}
    ~connection() { sqlite3_close_v2(db); }
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    std::mutex mutex;  // one statement at a time on this connection
    sqlite3* db;
};

struct statement {
    sqlite3_stmt* stmt = nullptr;
    ~statement() { sqlite3_finalize(stmt); }
};

// Binds one JSON value. Whole numbers become 64-bit integers (millisecond
// times are above 2^31), objects and arrays their JSON text.
int bind_value(sqlite3_stmt* stmt, int index, const json& v) {
    switch (v.type()) {
    case json::value_t::null:
    case json::value_t::discarded:
        return sqlite3_bind_null(stmt, index);
    case json::value_t::boolean:
        return sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0);
    case json::value_t::number_integer:
        return sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
    case json::value_t::number_unsigned: {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT64_MAX))
            return sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(u));
        return sqlite3_bind_double(stmt, index, static_cast<double>(u));
    }
    case json::value_t::number_float: {
        double d = v.get<double>();
        // -2^63 <= d < 2^63 and whole: exactly representable as int64.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(d));
        return sqlite3_bind_double(stmt, index, d);
    }
    case json::value_t::string: {
        const auto& s = v.get_ref<const std::string&>();
        return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case json::value_t::binary:
    case json::value_t::object:
    case json::value_t::array: {
        std::string text = v.dump();
        return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    return SQLITE_MISUSE;
}

// Binds the values to the statement's parameters. SQLite numbers "$2" and
// "$1" in the order they first appear, so "… $2 … $1" would swap the values
// if they were bound by index; numbered names are therefore bound by their
// number. A bare "?" takes the position SQLite gives it.
fw::result<void> bind_all(sqlite3* db, sqlite3_stmt* stmt, const json& values) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        std::size_t pos = static_cast<std::size_t>(i);
        if (name) {
            std::string_view n(name);
            std::string_view digits = n.substr(1);
            std::size_t number = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || number == 0)
                return sql_error("Unsupported parameter " + std::string(n) + ": use $1, $2, … or ?");
            pos = number;
        }
        if (pos > values.size())
            return sql_error("The statement uses parameter " + std::to_string(pos) + " but " +
                             std::to_string(values.size()) + " values were given");
        if (bind_value(stmt, i, values[pos - 1]) != SQLITE_OK) return sql_error(sqlite3_errmsg(db));
    }
    return {};
}

json column_value(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, col);
    case SQLITE_FLOAT: {
        double d = sqlite3_column_double(stmt, col);
        return std::isfinite(d) ? json(d) : json();
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, col));
        json out = json::array();
        const int n = sqlite3_column_bytes(stmt, col);
        for (int i = 0; i < n; ++i) out.push_back(bytes[i]);
        return out;
    }
    default:
        return nullptr;
    }
}

// Runs every statement of `query` in order with the same values; rows of
// statements that return any are appended to `rows` when given.
fw::result<void> run(sqlite3* db, const std::string& query, const json& values, json* rows) {
    const char* sql = query.c_str();
    const char* end = sql + query.size();
    while (sql < end) {
        statement s;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, sql, static_cast<int>(end - sql), &s.stmt, &tail) != SQLITE_OK)
            return sql_error(sqlite3_errmsg(db));
        sql = tail;
        if (!s.stmt) continue;  // only whitespace or a comment was left
        if (auto r = bind_all(db, s.stmt, values); !r) return r;
        while (true) {
            int rc = sqlite3_step(s.stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) return sql_error(sqlite3_errmsg(db));
            if (!rows) continue;
            json row = json::object();
            const int cols = sqlite3_column_count(s.stmt);
            for (int c = 0; c < cols; ++c) row[sqlite3_column_name(s.stmt, c)] = column_value(s.stmt, c);
            rows->push_back(std::move(row));
        }
    }
    return {};
}

// Replies with JSON whose text columns may hold bytes that are not UTF-8
// (SQLite stores whatever it is given); those are replaced rather than
// failing the whole answer.
void send(const fw::reply_channel& answer, fw::result<json> outcome) {
    if (!outcome) {
        answer.reject(outcome.error().message);
        return;
    }
    answer.send(fw::reply{true, "application/json",
                         outcome.value().dump(-1, ' ', false, json::error_handler_t::replace)});
}

class sql_plugin final : public fw::plugin {
public:
    std::string_view name() const override { return "sql"; }

    void on_exit(fw::app&) override {
        std::lock_guard lock(mutex_);
        connections_.clear();
    }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        using handler = fw::result<json> (sql_plugin::*)(fw::app&, const json&);
        handler on_message = nullptr;
        if (call.command == "load") on_message = &sql_plugin::load;
        else if (call.command == "execute") on_message = &sql_plugin::execute;
        else if (call.command == "select") on_message = &sql_plugin::select;
        else if (call.command == "close") on_message = &sql_plugin::close;
        else return false;
        host.runtime().spawn([this, &host, on_message, args = std::move(call.args), reply = call.reply] {
            send(reply, (this->*on_message)(host, args));
        });
        return true;
    }

private:
    fw::result<json> load(fw::app& host, const json& args) {
        const std::string db = string_arg(args, "db");
        auto file = database_file_name(db);
        if (!file)
            return sql_error("Invalid database name \"" + db + "\": expected sqlite: followed by a file name");
        std::lock_guard lock(mutex_);
        if (connections_.count(db)) return json(db);

        const std::string dir = host.config_dir();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return sql_error("Cannot create the folder " + dir + ": " + ec.message());
        const std::string path = dir + "/" + *file;
        sqlite3* handle = nullptr;
        // No URI names (a page cannot pass open options through the name)
        // and no following of a link planted in place of the file.
        int rc = sqlite3_open_v2(path.c_str(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX |
                                     SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        auto conn = std::make_shared<connection>(handle);
        if (rc != SQLITE_OK) return sql_error(handle ? sqlite3_errmsg(handle) : "out of memory");
        sqlite3_busy_timeout(handle, k_busy_timeout_ms);
        // Write-ahead logging lets a reader and the writer proceed side by
        // side and keeps a crash from tearing a committed page.
        if (auto r = run(handle, "PRAGMA journal_mode=WAL", json::array(), nullptr); !r) return r.error();
        connections_[db] = std::move(conn);
        return json(db);
    }

    fw::result<json> execute(fw::app&, const json& args) {
        auto conn = find_connection(args);
        if (!conn) return conn.error();
        std::lock_guard lock(conn.value()->mutex);
        sqlite3* db = conn.value()->db;
        const sqlite3_int64 before = sqlite3_total_changes64(db);
        if (auto r = run(db, string_arg(args, "query"), values_arg(args), nullptr); !r) return r.error();
        return json::array({sqlite3_total_changes64(db) - before, sqlite3_last_insert_rowid(db)});
    }

    fw::result<json> select(fw::app&, const json& args) {
        auto conn = find_connection(args);
        if (!conn) return conn.error();
        std::lock_guard lock(conn.value()->mutex);
        json rows = json::array();
        if (auto r = run(conn.value()->db, string_arg(args, "query"), values_arg(args), &rows); !r) return r.error();
        return rows;
    }

    fw::result<json> close(fw::app&, const json& args) {
        std::lock_guard lock(mutex_);
        if (args.is_object() && args.contains("db") && args["db"].is_string()) {
            // A statement still running holds its own reference; the
            // connection closes when it finishes.
            connections_.erase(args["db"].get<std::string>());
        } else {
            connections_.clear();
        }
        return json(true);
    }

    fw::result<std::shared_ptr<connection>> find_connection(const json& args) {
        const std::string db = string_arg(args, "db");
        std::lock_guard lock(mutex_);
        auto it = connections_.find(db);
        if (it == connections_.end()) return sql_error("Database " + db + " is not loaded");
        return it->second;
    }

    static std::string string_arg(const json& args, const char* key) {
        if (!args.is_object()) return {};
        auto it = args.find(key);
        return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    static json values_arg(const json& args) {
        if (!args.is_object()) return json::array();
        auto it = args.find("values");
        return it != args.end() && it->is_array() ? *it : json::array();
    }

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<connection>> connections_;
};

}  // namespace

std::optional<std::string> database_file_name(std::string_view db) {
    if (db.substr(0, k_scheme.size()) != k_scheme) return std::nullopt;
    std::string_view name = db.substr(k_scheme.size());
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return std::nullopt;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    return std::string(name);
}

}  // namespace tovik::plugins::sql

namespace tovik::plugins {

std::unique_ptr<fw::plugin> make_sql_plugin() { return std::make_unique<sql::sql_plugin>(); }

}  // namespace tovik::plugins
