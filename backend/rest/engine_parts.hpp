// Pieces of the table engine shared by its parts, which engine.cpp puts
// together in execute():
// - read.cpp: conditions (filters, order) over the columns a caller may
//   see, the row rules of reads, related rows for embeds, select checks;
// - present.cpp: rows to JSON through the presenters and the select list,
//   counts, ranges and single-object answers;
// - write.cpp: inserts, upserts, updates and deletes, each row through the
//   resource's hooks and authorize();
// - stream.cpp: list reads written straight from the engine's buffers.
// Nothing outside rest/ includes this header.
#pragma once

#include "rest/engine.hpp"
#include "rest/resource.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovik::rest::detail {

using access::action;

[[noreturn]] void unknown_column(const resource_def& res, const std::string& column);
[[noreturn]] void row_rule_violation(const resource_def& res);
[[noreturn]] void permission_denied(const resource_def& res);
const resource_def& resource_or_throw(const std::string& table);

struct where_clause {
    std::string sql;
    std::vector<db::value> params;
    // Columns an equality filter pins to one value, and that value's
    // placeholder.
    std::map<std::string, std::string> pinned;
};

where_clause build_where(const db::dialect& d, const resource_def& res, const std::vector<filter>& filters);
// Narrows `where` to the rows `who` may read when the resource's read rule
// is also written in SQL (resource_def::read_condition); the rule itself
// still decides each row fetched.
void add_read_condition(const access::actor& who, const db::dialect& d, const resource_def& res, where_clause& where);
std::string build_order(const db::dialect& d, const resource_def& res, const std::vector<order_term>& order);
// Refuses a filter or an order on a column that a row the request could
// match hides from this actor (resource_def::hideable_columns).
void refuse_hidden_conditions(access::access_context& access, db::connection& conn, const db::dialect& d,
                              const resource_def& res, const query& q);
// Checks a select list against the resources before any row is read.
void validate_select(const resource_def& res, const std::vector<select_item>& items);

// One request's view of the database: the actor's standing, the row rules
// of reads and the related rows embeds look up (read.cpp), and the
// presenter of rows (present.cpp).
class request_runner {
public:
    request_runner(db::connection& conn, const db::dialect& d, const access::actor& who, storage::object_store* objects,
                   std::vector<std::string>* blobs, bool read_only = false)
        : access_(conn, d, who), conn_(conn), d_(d), objects_(objects), blobs_(blobs), read_only_(read_only) {}

    access::access_context& access() { return access_; }

    bool can_read(const resource_def& res, const json& row) { return res.authorize(access_, action::read, row, nullptr); }

    static json embed_keys(const resource_def& res, const json& row, const std::vector<select_item>& items);

    // Presents `row` with the select list; returns false when an inner embed
    // found nothing and the row must be dropped.
    bool present(const resource_def& res, json row, const std::vector<select_item>& items, bool card_only,
                 json& out);

    // The rows matching the request's conditions that the actor may read.
    std::vector<json> select_rows(const resource_def& res, const query& q);

    db::connection& conn() { return conn_; }
    const db::dialect& dialect() const { return d_; }
    write_context make_write_context() { return write_context{access_, conn_, objects_, blobs_}; }

private:
    const json* related(const resource_def& res, const std::string& id);
    std::vector<json> load_rows_with_projects(const resource_def& res, const std::string& where,
                                              std::vector<db::value> params, const std::string& order);

    access::access_context access_;
    db::connection& conn_;
    const db::dialect& d_;
    storage::object_store* objects_;
    std::vector<std::string>* blobs_;
    bool read_only_;
    std::map<std::string, json> related_cache_;
};

[[noreturn]] void not_single(std::size_t rows);
json single_or_throw(std::vector<json>& rows);
std::string content_range(std::size_t offset, std::size_t shown, std::optional<std::size_t> total);
// The answer of a read (with offset and limit) or of a write (the written
// rows, when asked for).
table_response respond_rows(request_runner& run, const resource_def& res, std::vector<json> rows,
                            const table_request& req, int status, bool is_read);

// POST, PATCH and DELETE inside the caller's write transaction.
void write_rows(request_runner& run, db::connection& conn, const db::dialect& d, const resource_def& res,
                const table_request& req, table_response& response);
// Throws the answer of the client library's for a constraint that a write
// to `res` broke.
[[noreturn]] void map_constraint(const resource_def& res, const db::constraint_error& e);

// Whether a list read can be answered by stream_read().
bool streams(const resource_def& res, const query& q);
table_response stream_read(db::connection& conn, const db::dialect& d, const access::actor& who,
                           const resource_def& res, const table_request& req);

} // namespace tovik::rest::detail
