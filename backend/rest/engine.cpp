#include "rest/engine.hpp"

#include "core/errors.hpp"
#include "core/util.hpp"
#include "rest/resource.hpp"
#include "storage/object_store.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace tovik::rest {

namespace {

using access::action;

[[noreturn]] void unknown_column(const resource_def& res, const std::string& column) {
    throw api_error(error_category::invalid_input, "42703",
                    "column " + res.name + "." + column + " does not exist");
}

[[noreturn]] void row_rule_violation(const resource_def& res) {
    throw api_error(error_category::permission, "42501",
                    "new row violates row-level security policy for table \"" + res.name + "\"");
}

[[noreturn]] void permission_denied(const resource_def& res) {
    throw api_error(error_category::permission, "42501", "permission denied for table " + res.name);
}

const resource_def& resource_or_throw(const std::string& table) {
    const resource_def* res = find_resource(table);
    if (!res)
        throw api_error(error_category::not_found, "42P01", "relation \"public." + table + "\" does not exist");
    return *res;
}

struct where_clause {
    std::string sql;
    std::vector<db::value> params;
};

where_clause build_where(const db::dialect& d, const resource_def& res, const std::vector<filter>& filters) {
    where_clause w;
    for (const auto& f : filters) {
        const column_def* col = res.find(f.column);
        if (!col) unknown_column(res, f.column);
        const bool fold = col->case_insensitive &&
                          (f.op == filter_op::eq || f.op == filter_op::neq || f.op == filter_op::in);
        const std::string c = fold ? "lower(" + d.quote(col->name) + ")" : d.quote(col->name);
        auto bind = [&](const std::string& text) {
            w.params.push_back(filter_value_to_db(*col, fold ? to_lower(text) : text, res.name));
            return d.placeholder(static_cast<int>(w.params.size()));
        };
        std::string term;
        switch (f.op) {
        case filter_op::eq: term = c + " = " + bind(f.values[0]); break;
        case filter_op::neq: term = c + " <> " + bind(f.values[0]); break;
        case filter_op::gt: term = c + " > " + bind(f.values[0]); break;
        case filter_op::gte: term = c + " >= " + bind(f.values[0]); break;
        case filter_op::lt: term = c + " < " + bind(f.values[0]); break;
        case filter_op::lte: term = c + " <= " + bind(f.values[0]); break;
        case filter_op::like:
        case filter_op::ilike: {
            std::string pattern = f.values[0];
            for (auto& ch : pattern)
                if (ch == '*') ch = '%';
            w.params.emplace_back(pattern);
            term = c + " LIKE " + d.placeholder(static_cast<int>(w.params.size()));
            break;
        }
        case filter_op::in: {
            if (f.values.empty()) { term = "1 = 0"; break; }
            term = c + " IN (";
            for (std::size_t i = 0; i < f.values.size(); ++i) {
                if (i) term += ", ";
                term += bind(f.values[i]);
            }
            term += ")";
            break;
        }
        case filter_op::is: {
            const auto& v = f.values[0];
            if (v == "null" || v == "unknown") term = c + " IS NULL";
            else term = c + " = " + d.boolean(v == "true");
            break;
        }
        }
        if (f.negate) term = "NOT (" + term + ")";
        if (!w.sql.empty()) w.sql += " AND ";
        w.sql += "(" + term + ")";
    }
    return w;
}

std::string build_order(const db::dialect& d, const resource_def& res, const std::vector<order_term>& order) {
    std::string out;
    for (const auto& o : order) {
        const column_def* col = res.find(o.column);
        if (!col) unknown_column(res, o.column);
        if (!out.empty()) out += ", ";
        // PostgreSQL's defaults: nulls sort as the largest value.
        const bool nulls_first = o.nulls_first.value_or(!o.ascending);
        out += d.quote(col->name) + (o.ascending ? " ASC" : " DESC") + (nulls_first ? " NULLS FIRST" : " NULLS LAST");
    }
    return out;
}

// Refuses a filter or an order on a column that a row the request could
// match hides from this actor (resource_def::hideable_columns). Those rows
// are the ones the request's other conditions select; whether one of them
// hides the column is settled before the condition on the hidden column is
// applied, so the answer never depends on hidden values and cannot serve
// as an oracle for them.
void refuse_hidden_conditions(access::access_context& access, db::connection& conn, const db::dialect& d,
                              const resource_def& res, const query& q) {
    if (res.hideable_columns.empty()) return;
    auto hideable = [&](const std::string& column) {
        return std::find(res.hideable_columns.begin(), res.hideable_columns.end(), column) !=
               res.hideable_columns.end();
    };
    std::vector<std::string> asked;
    std::vector<filter> others;
    for (const auto& f : q.filters) {
        if (hideable(f.column)) asked.push_back(f.column);
        else others.push_back(f);
    }
    for (const auto& o : q.order)
        if (hideable(o.column)) asked.push_back(o.column);
    if (asked.empty()) return;
    const auto where = build_where(d, res, others);
    for (auto& row : load_rows(conn, d, res, where.sql, where.params)) {
        if (!res.authorize(access, action::read, row, nullptr)) continue;
        if (res.redact) res.redact(access, row);
        for (const auto& column : asked)
            if (!row.contains(column))
                throw api_error(error_category::invalid_input, "42501",
                                "permission denied for column " + column + " of table " + res.name,
                                "A filter or order may use only columns this account can read in every row it "
                                "could match");
    }
}

class request_runner {
public:
    request_runner(db::connection& conn, const db::dialect& d, const access::actor& who, storage::object_store* objects,
                   std::vector<std::string>* blobs, bool read_only = false)
        : access_(conn, d, who), conn_(conn), d_(d), objects_(objects), blobs_(blobs), read_only_(read_only) {}

    access::access_context& access() { return access_; }

    bool can_read(const resource_def& res, const json& row) { return res.authorize(access_, action::read, row, nullptr); }

    static json embed_keys(const resource_def& res, const json& row, const std::vector<select_item>& items) {
        json keys = json::object();
        for (const auto& it : items) {
            if (!it.embed) continue;
            if (const relation_def* rel = res.find_relation(it.name, it.hint))
                if (row.contains(rel->fk_column)) keys[rel->fk_column] = row[rel->fk_column];
        }
        return keys;
    }

    // Presents `row` with the select list; returns false when an inner embed
    // found nothing and the row must be dropped.
    bool present(const resource_def& res, json row, const std::vector<select_item>& items, bool card_only,
                 json& out) {
        const bool has_embeds = std::any_of(items.begin(), items.end(), [](const select_item& it) { return it.embed; });
        // Foreign keys are read from the full row before redaction.
        const json keys = has_embeds ? embed_keys(res, row, items) : json();
        json visible;
        if (card_only) {
            visible = json::object();
            for (const auto& name : res.embed_card)
                if (row.contains(name)) visible[name] = std::move(row[name]);
        } else {
            visible = std::move(row);
            if (res.redact) res.redact(access_, visible);
        }
        if (items.empty() || (items.size() == 1 && items[0].star)) {
            out = std::move(visible);
            return true;
        }
        out = json::object();
        // How often each column is shown: once by its own name, and once
        // by every star.
        std::map<std::string, int> uses;
        int stars = 0;
        for (const auto& it : items) {
            if (it.star) ++stars;
            else if (!it.embed) ++uses[it.name];
        }
        for (const auto& it : items) {
            if (it.star) {
                for (auto& [k, v] : visible.items()) {
                    if (stars == 1 && !uses.count(k)) out[k] = std::move(v);
                    else out[k] = v;
                }
            } else if (!it.embed) {
                if (!res.find(it.name)) unknown_column(res, it.name);
                if (visible.contains(it.name)) {
                    // Large text moves instead of being copied, unless the
                    // column is shown more than once ("label:title,*" shows
                    // title twice).
                    if (uses[it.name] == 1 && stars == 0) out[it.alias] = std::move(visible[it.name]);
                    else out[it.alias] = visible[it.name];
                }
            } else {
                const resource_def* target = find_resource(it.name);
                const relation_def* rel = target ? res.find_relation(it.name, it.hint) : nullptr;
                if (!rel)
                    throw api_error(error_category::invalid_input, "PGRST200",
                                    "Could not find a relationship between '" + res.name + "' and '" + it.name +
                                        "' in the schema cache");
                json embedded = nullptr;
                const json fk = keys.contains(rel->fk_column) ? keys[rel->fk_column] : json(nullptr);
                if (fk.is_string()) {
                    const auto* found = related(*target, fk.get<std::string>());
                    if (found) {
                        const bool direct = can_read(*target, *found);
                        if (direct || !target->embed_card.empty()) {
                            json child;
                            if (!present(*target, json(*found), it.children, !direct, child)) return false;
                            embedded = std::move(child);
                        }
                    }
                }
                if (embedded.is_null() && it.inner) return false;
                out[it.alias] = std::move(embedded);
            }
        }
        return true;
    }

    std::vector<json> select_rows(const resource_def& res, const query& q) {
        refuse_hidden_conditions(access_, conn_, d_, res, q);
        const auto where = build_where(d_, res, q.filters);
        const auto order = build_order(d_, res, q.order);
        // Read-only answers carry JSON columns as stored text; rows that may
        // be written back are parsed.
        auto rows = load_rows(conn_, d_, res, where.sql, where.params, order, read_only_);
        std::vector<json> readable;
        readable.reserve(rows.size());
        for (auto& r : rows)
            if (can_read(res, r)) readable.push_back(std::move(r));
        return readable;
    }

    db::connection& conn() { return conn_; }
    const db::dialect& dialect() const { return d_; }
    write_context make_write_context() { return write_context{access_, conn_, objects_, blobs_}; }

private:
    const json* related(const resource_def& res, const std::string& id) {
        const auto key = res.name + "/" + id;
        auto it = related_cache_.find(key);
        if (it == related_cache_.end()) {
            auto rows = load_rows(conn_, d_, res, d_.quote("id") + " = " + d_.placeholder(1), {id}, "", read_only_);
            it = related_cache_.emplace(key, rows.empty() ? json(nullptr) : rows[0]).first;
        }
        return it->second.is_null() ? nullptr : &it->second;
    }

    access::access_context access_;
    db::connection& conn_;
    const db::dialect& d_;
    storage::object_store* objects_;
    std::vector<std::string>* blobs_;
    bool read_only_;
    std::map<std::string, json> related_cache_;
};

[[noreturn]] void not_single(std::size_t rows) {
    throw api_error(error_category::not_acceptable, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                    "The result contains " + std::to_string(rows) + " rows");
}

json single_or_throw(std::vector<json>& rows) {
    if (rows.size() != 1) not_single(rows.size());
    return std::move(rows[0]);
}

std::string content_range(std::size_t offset, std::size_t shown, std::optional<std::size_t> total) {
    const std::string tail = total ? std::to_string(*total) : "*";
    if (shown == 0) return "*/" + tail;
    return std::to_string(offset) + "-" + std::to_string(offset + shown - 1) + "/" + tail;
}

// Applies client values of `sent` columns onto `target`, honouring column
// protection. `stored` is the current row for updates (null for inserts).
void apply_client_values(const resource_def& res, const json& source, const std::vector<std::string>& sent,
                         const json* stored, json& target) {
    for (const auto& name : sent) {
        const column_def* col = res.find(name);
        const json value = source.contains(name) ? source[name] : json(nullptr);
        switch (col->guard) {
        case protection::server_only_ignored:
            continue;
        case protection::server_only_refused: {
            const json current = stored && stored->contains(name) ? (*stored)[name] : col->default_value;
            if (value == current || (!stored && value.is_null())) continue;
            throw api_error(error_category::permission, "42501",
                            "permission denied for column " + name + " of table " + res.name);
        }
        case protection::none:
            target[name] = value;
        }
    }
}

std::vector<std::string> sent_columns(const resource_def& res, const json& row, const query& q) {
    if (!row.is_object())
        throw api_error(error_category::invalid_input, "PGRST102", "All object keys must match",
                        "expected a JSON object per row");
    std::vector<std::string> sent;
    if (q.columns) {
        for (const auto& c : *q.columns) {
            if (!res.find(c))
                throw api_error(error_category::invalid_input, "PGRST204",
                                "Could not find the '" + c + "' column of '" + res.name + "' in the schema cache");
            sent.push_back(c);
        }
        return sent;
    }
    for (auto& [k, v] : row.items()) {
        if (!res.find(k))
            throw api_error(error_category::invalid_input, "PGRST204",
                            "Could not find the '" + k + "' column of '" + res.name + "' in the schema cache");
        sent.push_back(k);
    }
    return sent;
}

json map_constraint(const resource_def& res, const db::constraint_error& e) {
    switch (e.which()) {
    case db::constraint_error::kind::unique:
        throw api_error(error_category::conflict, "23505",
                        "duplicate key value violates unique constraint \"" + res.name + "_pkey\"");
    case db::constraint_error::kind::foreign_key:
        throw api_error(error_category::conflict, "23503",
                        "insert or update on table \"" + res.name + "\" violates foreign key constraint");
    case db::constraint_error::kind::not_null:
        throw api_error(error_category::invalid_input, "23502",
                        "null value violates not-null constraint on table \"" + res.name + "\"");
    case db::constraint_error::kind::check:
        throw api_error(error_category::invalid_input, "23514",
                        "new row for relation \"" + res.name + "\" violates check constraint");
    }
    return nullptr;
}

// Brings a value into the form a read would give it (ids in lower case, one
// time stamp form), refusing what the column cannot hold. JSON values are in
// that form already (parsed from the body or from stored text; printing and
// reading them again gives them back unchanged), so only their presence is
// checked: a 10 KB document is not printed and parsed again inside the
// write transaction, which holds up every other writer.
void normalise(const column_def& col, json& value, const std::string& table) {
    if (col.type == column_type::json_value) {
        if (value.is_null()) to_db(col, value, table); // refuses a missing required value
        return;
    }
    value = from_db(col, to_db(col, value, table));
}

std::string do_insert(request_runner& run, const resource_def& res, const json& source,
                      const std::vector<std::string>& sent) {
    json row = json::object();
    for (const auto& c : res.columns) row[c.name] = c.default_value;
    if (res.find("id")) row["id"] = new_uuid();
    const std::string now = now_timestamp();
    if (res.find("created_at")) row["created_at"] = now;
    if (res.find("updated_at")) row["updated_at"] = now;
    apply_client_values(res, source, sent, nullptr, row);
    for (const char* ts : {"created_at", "updated_at"})
        if (res.find(ts) && row[ts].is_null()) row[ts] = now;
    if (res.find("id") && row["id"].is_null()) row["id"] = new_uuid();
    // Normalise values (ids to lower case, time stamps to one form) before
    // the rules and hooks look at them.
    for (const auto& c : res.columns) normalise(c, row[c.name], res.name);
    auto ctx = run.make_write_context();
    if (res.before_insert) res.before_insert(ctx, row);
    if (!res.authorize(run.access(), action::insert, row, nullptr)) row_rule_violation(res);
    try {
        insert_row(run.conn(), run.dialect(), res, row);
    } catch (const db::constraint_error& e) {
        map_constraint(res, e);
    }
    if (res.after_write) res.after_write(ctx, action::insert, nullptr, &row);
    return row["id"].get<std::string>();
}

void do_update(request_runner& run, const resource_def& res, const json& old, const json& source,
               const std::vector<std::string>& sent) {
    json next = old;
    apply_client_values(res, source, sent, &old, next);
    bool touched_updated_at = false;
    for (const auto& s : sent)
        if (s == "updated_at") touched_updated_at = true;
    if (res.find("updated_at") && !touched_updated_at) next["updated_at"] = now_timestamp();
    for (const auto& c : res.columns) normalise(c, next[c.name], res.name);
    if (next["id"] != old["id"])
        throw api_error(error_category::permission, "42501", "permission denied for column id of table " + res.name);
    auto ctx = run.make_write_context();
    if (res.before_update) res.before_update(ctx, old, next);
    if (!res.authorize(run.access(), action::update, old, &next)) permission_denied(res);
    try {
        update_row(run.conn(), run.dialect(), res, next);
    } catch (const db::constraint_error& e) {
        map_constraint(res, e);
    }
    if (res.after_write) res.after_write(ctx, action::update, &old, &next);
}

// Rows after a write, for the answer only: JSON columns stay stored text.
std::vector<json> reload(request_runner& run, const resource_def& res, const std::vector<std::string>& ids) {
    std::vector<json> out;
    for (const auto& id : ids) {
        auto rows = load_rows(run.conn(), run.dialect(), res,
                              run.dialect().quote("id") + " = " + run.dialect().placeholder(1), {id}, "", true);
        if (!rows.empty()) out.push_back(std::move(rows[0]));
    }
    return out;
}

// Checks a select list against the resources before any row is read, so an
// unknown column is refused even when no row matches.
void validate_select(const resource_def& res, const std::vector<select_item>& items) {
    for (const auto& it : items) {
        if (it.star) continue;
        if (!it.embed) {
            if (!res.find(it.name)) unknown_column(res, it.name);
            continue;
        }
        const resource_def* target = find_resource(it.name);
        if (!target || !res.find_relation(it.name, it.hint))
            throw api_error(error_category::invalid_input, "PGRST200",
                            "Could not find a relationship between '" + res.name + "' and '" + it.name +
                                "' in the schema cache");
        validate_select(*target, it.children);
    }
}

std::size_t approximate_size(const json& v) {
    switch (v.type()) {
    case json::value_t::object: {
        std::size_t n = 2;
        for (auto it = v.begin(); it != v.end(); ++it) n += it.key().size() + 4 + approximate_size(it.value());
        return n;
    }
    case json::value_t::array: {
        std::size_t n = 2;
        for (const auto& e : v) n += approximate_size(e) + 1;
        return n;
    }
    case json::value_t::string: return v.get_ref<const std::string&>().size() + 8;
    case json::value_t::binary: return v.get_binary().size();
    default: return 24;
    }
}

table_response respond_rows(request_runner& run, const resource_def& res, std::vector<json> rows,
                            const table_request& req, int status, bool is_read) {
    // Present first: an inner embed may drop rows, which counts and limits
    // must see.
    std::vector<json> shown;
    shown.reserve(rows.size());
    for (auto& r : rows) {
        json out;
        if (run.present(res, std::move(r), req.q.select, false, out)) shown.push_back(std::move(out));
    }
    const std::size_t total = shown.size();
    std::size_t offset = 0;
    if (is_read) {
        offset = static_cast<std::size_t>(std::min<std::int64_t>(req.q.offset.value_or(0), static_cast<std::int64_t>(total)));
        std::size_t end = total;
        if (req.q.limit) end = std::min<std::size_t>(total, offset + static_cast<std::size_t>(*req.q.limit));
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(end), shown.end());
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    table_response resp;
    resp.status = status;
    resp.content_range = content_range(offset, shown.size(),
                                       req.prefer.count_exact ? std::optional<std::size_t>(total) : std::nullopt);
    const bool body_wanted = is_read || req.prefer.return_representation;
    if (req.single_object && (is_read || body_wanted)) {
        json one = single_or_throw(shown);
        if (req.method != "HEAD") write_json(resp.body, one);
        return resp;
    }
    if (req.method == "HEAD") return resp;
    if (body_wanted) {
        // Size the answer once: growing a string of tens of kilobytes by
        // doubling copies it over and over.
        std::size_t estimate = 2;
        for (const auto& row : shown) estimate += approximate_size(row);
        resp.body.reserve(estimate);
        resp.body += '[';
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i) resp.body += ',';
            write_json(resp.body, shown[i]);
        }
        resp.body += ']';
    } else {
        resp.status = req.method == "POST" ? 201 : 204;
    }
    return resp;
}

// List reads of a resource whose rules name their columns
// (read_rule_columns) need no JSON row per result row. Each row is decided
// from its rule columns, once for every distinct combination of their
// values in the request (the rules depend on nothing else, and the actor's
// standing is fixed for the request), and its answer is written straight
// from the engine's buffers. Embeds need whole rows and go the general way.
bool streams(const resource_def& res, const query& q) {
    if (res.read_rule_columns.empty()) return false;
    return std::none_of(q.select.begin(), q.select.end(), [](const select_item& it) { return it.embed; });
}

class streamed_read {
public:
    streamed_read(db::connection& conn, const db::dialect& d, const access::actor& who, const resource_def& res,
                  const std::vector<select_item>& select)
        : access_(conn, d, who), res_(res), select_(select) {
        for (const auto& name : res.read_rule_columns) {
            const column_def* col = res.find(name);
            if (!col) throw std::logic_error("read rule column " + name + " is not a column of " + res.name);
            rule_columns_.push_back(static_cast<int>(col - res.columns.data()));
        }
    }

    table_response run(db::connection& conn, const db::dialect& d, const table_request& req) {
        const query& q = req.q;
        refuse_hidden_conditions(access_, conn, d, res_, q);
        const auto where = build_where(d, res_, q.filters);
        const auto order = build_order(d, res_, q.order);
        const bool head = req.method == "HEAD";
        const std::size_t first = static_cast<std::size_t>(q.offset.value_or(0));
        const std::size_t last = q.limit ? first + static_cast<std::size_t>(*q.limit) : SIZE_MAX;
        std::size_t total = 0, shown = 0;
        table_response resp;
        std::string& body = resp.body;
        // Answers of one kind have similar sizes; starting from the last
        // one's size saves copying the body as it grows. One very large
        // answer must not make every later one reserve as much.
        constexpr std::size_t k_min_hint = 4096, k_max_hint = 256 * 1024;
        thread_local std::size_t size_hint = k_min_hint;
        if (!head) {
            body.reserve(size_hint);
            body += '[';
        }
        conn.each_row(select_sql(d, res_, where.sql, order), where.params, [&](const db::row_view& row) {
            const decision& dec = decide(row);
            if (!dec.readable) return;
            const std::size_t index = total++;
            if (index < first || index >= last) return;
            ++shown;
            if (head) return;
            if (shown > 1) body += ',';
            body += '{';
            for (std::size_t i = 0; i < dec.fields.size(); ++i) {
                if (i) body += ',';
                body += dec.fields[i].key;
                write_cell(body, res_.columns[static_cast<std::size_t>(dec.fields[i].column)], row,
                           dec.fields[i].column);
            }
            body += '}';
        });
        const std::size_t offset = std::min(first, total);
        resp.status = 200;
        resp.content_range =
            content_range(offset, shown, req.prefer.count_exact ? std::optional<std::size_t>(total) : std::nullopt);
        if (req.single_object) {
            if (shown != 1) not_single(shown);
            // The one object without the list's brackets.
            if (!head) body = body.substr(1);
            return resp;
        }
        if (!head) {
            body += ']';
            size_hint = std::clamp<std::size_t>(body.size() + body.size() / 8, k_min_hint, k_max_hint);
        }
        return resp;
    }

private:
    struct field {
        std::string key; // "name": already quoted
        int column;
    };
    struct decision {
        bool readable = false;
        std::vector<field> fields; // in the order JSON objects keep their keys
    };

    const decision& decide(const db::row_view& row) {
        key_.clear();
        for (int c : rule_columns_) {
            // Type, length and bytes: distinct values never share a key.
            const auto k = row.type(c);
            key_ += static_cast<char>('0' + static_cast<int>(k));
            if (k == db::row_view::kind::text) {
                const auto text = row.text(c);
                key_ += std::to_string(text.size());
                key_ += ':';
                key_ += text;
            } else if (k == db::row_view::kind::integer) {
                key_ += std::to_string(row.integer(c));
            } else if (k == db::row_view::kind::real) {
                const double v = row.real(c);
                std::uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                key_ += std::to_string(bits);
            }
            key_ += ';';
        }
        auto it = decisions_.find(key_);
        if (it != decisions_.end()) return it->second;
        return decisions_.emplace(key_, make_decision(row)).first->second;
    }

    decision make_decision(const db::row_view& row) {
        // The rules see the row with its rule columns and every other column
        // empty.
        json probe = json::object();
        for (const auto& col : res_.columns) probe[col.name] = nullptr;
        for (int c : rule_columns_) {
            const auto& col = res_.columns[static_cast<std::size_t>(c)];
            probe[col.name] = from_db(col, cell_value(row, c));
        }
        decision dec;
        dec.readable = res_.authorize(access_, action::read, probe, nullptr);
        if (!dec.readable) return dec;
        json visible = probe;
        if (res_.redact) res_.redact(access_, visible);
        for (auto& [k, v] : visible.items())
            if (!probe.contains(k) || probe.at(k) != v)
                throw std::logic_error("the presenter of " + res_.name + " changed column " + k);
        // Output keys as the general path assigns them: select items in
        // order, a later one winning, hidden columns skipped.
        std::map<std::string, int> plan;
        auto column_index = [&](const std::string& name) {
            return static_cast<int>(res_.find(name) - res_.columns.data());
        };
        if (select_.empty())
            for (auto& [k, v] : visible.items()) plan[k] = column_index(k);
        for (const auto& it : select_) {
            if (it.star) {
                for (auto& [k, v] : visible.items()) plan[k] = column_index(k);
            } else if (visible.contains(it.name)) {
                plan[it.alias] = column_index(it.name);
            }
        }
        for (const auto& [key, column] : plan) {
            field f{{}, column};
            write_json_string(f.key, key);
            f.key += ':';
            dec.fields.push_back(std::move(f));
        }
        return dec;
    }

    access::access_context access_;
    const resource_def& res_;
    const std::vector<select_item>& select_;
    std::vector<int> rule_columns_;
    std::string key_;
    std::unordered_map<std::string, decision> decisions_;
};

} // namespace

preferences parse_prefer(std::string_view header) {
    preferences p;
    std::size_t start = 0;
    while (start <= header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view part = header.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (part == "return=representation") p.return_representation = true;
        else if (part == "return=minimal") p.return_representation = false;
        else if (part == "count=exact" || part == "count=planned" || part == "count=estimated") p.count_exact = true;
        else if (part == "resolution=merge-duplicates") p.on_duplicate = preferences::resolution::merge;
        else if (part == "resolution=ignore-duplicates") p.on_duplicate = preferences::resolution::ignore;
        else if (part == "missing=default") p.missing_default = true;
        start = end + 1;
    }
    return p;
}

table_response execute(db::database& database, storage::object_store* objects, const access::actor& who,
                       const table_request& req) {
    const resource_def& res = resource_or_throw(req.table);
    const auto& d = database.sql_dialect();
    validate_select(res, req.q.select);
    table_response response;
    std::vector<std::string> blobs;

    if ((req.method == "GET" || req.method == "HEAD") && streams(res, req.q)) {
        database.transact(false, [&](db::connection& conn) {
            streamed_read read(conn, d, who, res, req.q.select);
            response = read.run(conn, d, req);
        });
        return response;
    }
    if (req.method == "GET" || req.method == "HEAD") {
        database.transact(false, [&](db::connection& conn) {
            request_runner run(conn, d, who, objects, &blobs, true);
            response = respond_rows(run, res, run.select_rows(res, req.q), req, 200, true);
        });
        return response;
    }

    database.transact(true, [&](db::connection& conn) {
        request_runner run(conn, d, who, objects, &blobs);
        std::vector<std::string> ids;
        if (req.method == "POST") {
            std::vector<json> rows;
            if (req.body.is_array()) {
                for (const auto& r : req.body) rows.push_back(r);
            } else if (req.body.is_object()) {
                rows.push_back(req.body);
            } else {
                throw api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json");
            }
            const bool upsert = req.prefer.on_duplicate != preferences::resolution::none;
            if (upsert && req.q.on_conflict && *req.q.on_conflict != "id")
                throw api_error(error_category::invalid_input, "42P10",
                                "there is no unique or exclusion constraint matching the ON CONFLICT specification");
            for (const auto& r : rows) {
                auto sent = sent_columns(res, r, req.q);
                json source = r;
                if (req.q.columns && !req.prefer.missing_default)
                    for (const auto& c : sent)
                        if (!source.contains(c)) source[c] = nullptr;
                if (req.q.columns && req.prefer.missing_default) {
                    std::vector<std::string> present;
                    for (const auto& c : sent)
                        if (source.contains(c)) present.push_back(c);
                    sent = present;
                }
                std::optional<json> existing;
                if (upsert && source.contains("id") && source["id"].is_string()) {
                    const column_def* idc = res.find("id");
                    auto id = std::get<std::string>(to_db(*idc, source["id"], res.name));
                    auto found = load_rows(conn, d, res, d.quote("id") + " = " + d.placeholder(1), {id});
                    if (!found.empty()) existing = found[0];
                }
                if (existing) {
                    if (req.prefer.on_duplicate == preferences::resolution::ignore) continue;
                    // A conflicting row the actor cannot even see must not be
                    // overwritten, nor its existence confirmed beyond refusal.
                    if (!run.can_read(res, *existing)) row_rule_violation(res);
                    std::vector<std::string> update_cols;
                    for (const auto& c : sent)
                        if (c != "id") update_cols.push_back(c);
                    do_update(run, res, *existing, source, update_cols);
                    ids.push_back((*existing)["id"].get<std::string>());
                } else {
                    ids.push_back(do_insert(run, res, source, sent));
                }
            }
            auto rows_out = reload(run, res, ids);
            response = respond_rows(run, res, std::move(rows_out), req, 201, false);
            return;
        }
        if (req.method == "PATCH") {
            if (!req.body.is_object())
                throw api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json");
            auto sent = sent_columns(res, req.body, req.q);
            for (auto& old : run.select_rows(res, req.q)) {
                do_update(run, res, old, req.body, sent);
                ids.push_back(old["id"].get<std::string>());
            }
            auto rows_out = reload(run, res, ids);
            response = respond_rows(run, res, std::move(rows_out), req, 200, false);
            return;
        }
        if (req.method == "DELETE") {
            auto victims = run.select_rows(res, req.q);
            for (auto& old : victims) {
                if (!res.authorize(run.access(), action::remove, old, nullptr)) permission_denied(res);
                auto ctx = run.make_write_context();
                if (res.before_delete) res.before_delete(ctx, old);
                delete_row(conn, d, res, old["id"].get<std::string>());
                if (res.after_write) res.after_write(ctx, action::remove, &old, nullptr);
            }
            response = respond_rows(run, res, std::move(victims), req, 200, false);
            return;
        }
        throw api_error(error_category::invalid_input, "PGRST117", "Unsupported HTTP method: " + req.method);
    });
    if (objects) objects->remove_blobs(blobs);
    return response;
}

} // namespace tovik::rest
