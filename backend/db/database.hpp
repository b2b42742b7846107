// The storage engine seen by the rest of the service. Everything above this
// header speaks in bound values and statements written through a dialect;
// the SQLite adapter (db/sqlite) is the embedded default, and a PostgreSQL
// adapter can implement the same two classes without touching the row
// rules or the REST layer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovik::db {

using value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct result {
    std::vector<std::string> columns;
    std::vector<std::vector<value>> rows;
};

// A constraint refused a write; the kind is engine-neutral so the REST
// layer can answer the codes the client library knows (23505, 23503, ...).
class constraint_error : public std::runtime_error {
public:
    // invalid_text: a value the engine cannot store as text (PostgreSQL
    // refuses NUL characters, which SQLite keeps).
    enum class kind { unique, foreign_key, not_null, check, invalid_text };
    constraint_error(kind k, const std::string& what) : std::runtime_error(what), kind_(k) {}
    kind which() const { return kind_; }

private:
    kind kind_;
};

// How statements are spelled for one engine: identifiers are quoted here and
// only ever come from the service's own allow-lists.
class dialect {
public:
    virtual ~dialect() = default;
    virtual std::string placeholder(int index) const = 0; // 1-based
    virtual std::string quote(const std::string& identifier) const = 0;
    // Literal of a boolean column value (SQLite keeps 0/1, PostgreSQL has
    // a boolean type).
    virtual std::string boolean(bool value) const = 0;
    // The larger of two numeric expressions.
    virtual std::string greatest(const std::string& a, const std::string& b) const = 0;
    // `column` matches the LIKE `pattern` (both already spelled), with or
    // without regard to case. SQLite's LIKE ignores the case of ASCII
    // letters either way.
    virtual std::string like(const std::string& column, const std::string& pattern, bool case_insensitive) const = 0;
};

// One row of a streamed result, readable only while the visitor runs. The
// kinds are those of `value`; text covers every stored string.
class row_view {
public:
    enum class kind { null, integer, real, text };
    virtual kind type(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string_view text(int column) const = 0;

protected:
    ~row_view() = default;
};

class connection {
public:
    virtual ~connection() = default;
    virtual result query(const std::string& sql, const std::vector<value>& params = {}) = 0;
    // Hands each result row to `visit` without copying it into a result
    // first (large reads are answered straight from the engine's buffers).
    // Engines without a cursor of their own get this from query().
    virtual void each_row(const std::string& sql, const std::vector<value>& params,
                          const std::function<void(const row_view&)>& visit);
    // Returns the number of rows changed.
    virtual std::int64_t execute(const std::string& sql, const std::vector<value>& params = {}) = 0;
    // A write whose outcome the caller does not look at. An engine may hold
    // it back and send it with the next statement or the commit (one round
    // trip instead of two); later statements still see its effect, and its
    // failure is raised by the statement or commit it went with, failing
    // the transaction. Engines without that run it at once.
    virtual void execute_later(const std::string& sql, const std::vector<value>& params = {}) { execute(sql, params); }
};

class database {
public:
    virtual ~database() = default;
    virtual const dialect& sql_dialect() const = 0;
    // Runs `work` inside one transaction. A write transaction is committed
    // durably before this returns; any exception rolls it back and is
    // rethrown. Read transactions see one consistent snapshot.
    virtual void transact(bool write, const std::function<void(connection&)>& work) = 0;
    // A number that grows with every committed write transaction, advanced
    // once the commit is visible to new readers; a read transaction begun
    // after observing it sees every write counted in it. Engines that
    // cannot tell (writers outside this process) answer nothing, and
    // nothing is cached on their behalf.
    virtual std::optional<std::uint64_t> generation() const { return std::nullopt; }
};

} // namespace tovik::db
