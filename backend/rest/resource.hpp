// A table of the REST API described as data: its columns with types and
// protection, the foreign keys it can be embedded along, its row rules
// (authorize), its presenter (redact) and its write hooks. One file per
// resource in rest/resources/ fills one of these.
#pragma once

#include "access/actor.hpp"
#include "access/project_access.hpp"
#include "db/database.hpp"

#include <nlohmann/json.hpp>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tovik::storage {
class object_store;
}

namespace tovik::rest {

using nlohmann::json;

enum class column_type { uuid, text, integer, boolean, json_value, timestamp };

enum class protection {
    none,
    // Written only by the service; a client value is dropped silently (an
    // imported backup carries the old value, which must not fail the import).
    server_only_ignored,
    // Written only by the service; a client value that differs from the stored
    // one is refused, an equal one is dropped.
    server_only_refused,
};

struct column_def {
    std::string name;
    column_type type = column_type::text;
    bool nullable = true;
    json default_value = nullptr; // used on insert when the client sends nothing
    protection guard = protection::none;
    // Equality filters compare without regard to case (e-mail addresses).
    bool case_insensitive = false;
};

// Many-to-one link: this table's `fk_column` holds the id of a `target` row.
struct relation_def {
    std::string target;
    std::string fk_column;
};

// What a write hook may touch besides the row itself.
struct write_context {
    access::access_context& access;
    db::connection& conn;
    storage::object_store* objects = nullptr;
    std::vector<std::string>* blobs_to_remove = nullptr; // unlinked after commit
};

struct resource_def {
    std::string name;
    std::vector<column_def> columns;
    std::vector<relation_def> relations;

    // Row rules. For update, `row` is the stored row and `next` the row as it
    // would be written; otherwise `next` is null. Returns whether allowed.
    std::function<bool(access::access_context&, access::action, const json& row, const json* next)> authorize;

    // Columns another row may show of this one when it is embedded although
    // the actor cannot read it directly (an owner's name beside a project).
    std::set<std::string> embed_card;

    // Presenter: drops the columns this actor must not see. It only removes
    // columns; it never changes a value.
    std::function<void(access::access_context&, json& row)> redact;

    // Every column the presenter takes out of some rows that the actor may
    // read. A filter or an order on such a column would answer questions
    // about a value the actor cannot see (eq, gt and like, asked often
    // enough, spell it out), so a request may use one only when every row
    // it could match shows the column to this actor; otherwise it is
    // refused whatever the hidden values are.
    std::vector<std::string> hideable_columns;

    // Every column the read rule (authorize with action::read) and the
    // presenter look at. List reads decide each row from these columns
    // alone and write the answer straight from the stored values, so a rule
    // that reads a column missing here sees it absent (and, written as the
    // rules are, refuses). Empty: reads go the general way, through whole
    // JSON rows.
    std::vector<std::string> read_rule_columns;

    // The read rule as a condition over this table's columns that the
    // engine evaluates, so a list read fetches only rows the actor may read
    // and takes its limit in the statement: a project with a million rows is
    // not read to answer a request for twenty. It must admit exactly the
    // rows authorize(read) admits (the rule still decides each row fetched;
    // a condition admitting too few would hide rows). Appends its values to
    // `params` and names them by their place there. Empty: none.
    std::function<std::string(const access::actor&, const db::dialect&, std::vector<db::value>& params)>
        read_condition;
    // The same condition for a request whose filters pin `project_id` to one
    // value (`project`: its placeholder): every row it can match is in that
    // project, so the engine decides the project once instead of per row.
    // Empty: read_condition serves those too.
    std::function<std::string(const access::actor&, const db::dialect&, std::vector<db::value>& params,
                              const std::string& project)>
        read_condition_in_project;

    // Hooks around writes (all optional).
    std::function<void(write_context&, json& row)> before_insert;
    std::function<void(write_context&, const json& old, json& next)> before_update;
    std::function<void(write_context&, const json& old)> before_delete;
    std::function<void(write_context&, access::action, const json* old, const json* next)> after_write;

    const column_def* find(std::string_view column) const {
        for (const auto& c : columns)
            if (c.name == column) return &c;
        return nullptr;
    }
    const relation_def* find_relation(std::string_view target, std::string_view hint) const {
        const relation_def* found = nullptr;
        for (const auto& r : relations) {
            if (!hint.empty() && r.fk_column != hint) continue;
            if (r.target == target) found = &r;
        }
        return found;
    }
};

const resource_def* find_resource(std::string_view name);
const std::vector<const resource_def*>& all_resources();

// Value conversion between the JSON wire form and bound statement values.
db::value to_db(const column_def& col, const json& v, const std::string& table);
db::value filter_value_to_db(const column_def& col, const std::string& text, const std::string& table);
// With `raw_json`, JSON columns are not parsed but carried as a binary value
// holding the stored text, which write_json() splices into the answer
// unchanged. Only read-only answers use this; rows that are written back
// are always parsed. (The wire never yields binary values, so a client
// cannot forge one.)
json from_db(const column_def& col, const db::value& v, bool raw_json = false);
json from_db(const column_def& col, db::value&& v, bool raw_json = false);

// Serialises a presented row set; binary values are raw JSON text.
void write_json(std::string& out, const json& v);
void write_json_string(std::string& out, std::string_view s);
// Writes one stored value of `col` as its JSON answer (JSON columns as
// their stored text), exactly as from_db() and write_json() would.
void write_cell(std::string& out, const column_def& col, const db::row_view& row, int index);
db::value cell_value(const db::row_view& row, int index);

// The statement load_rows() runs: every column of `res`, in order, then
// `more_columns` (", expression, ..." when given).
std::string select_sql(const db::dialect& d, const resource_def& res, const std::string& where,
                       const std::string& order_by, const std::string& more_columns = "");

// Reads whole rows of `res` matching `where` (already in the dialect, using
// placeholders 1..n for `params`).
std::vector<json> load_rows(db::connection& conn, const db::dialect& d, const resource_def& res,
                            const std::string& where, const std::vector<db::value>& params,
                            const std::string& order_by = "", bool raw_json = false);
void insert_row(db::connection& conn, const db::dialect& d, const resource_def& res, const json& row);
// The INSERT that insert_row() runs, for callers that send it otherwise.
struct statement {
    std::string sql;
    std::vector<db::value> params;
};
statement insert_statement(const db::dialect& d, const resource_def& res, const json& row);
// Sent with the transaction's next statement where the engine can
// (db::connection::execute_later): a constraint it breaks may surface there.
void update_row(db::connection& conn, const db::dialect& d, const resource_def& res, const json& row);
void delete_row(db::connection& conn, const db::dialect& d, const resource_def& res, const std::string& id);

} // namespace tovik::rest
