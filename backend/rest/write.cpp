// Writing rows through their hooks and rules (see engine_parts.hpp).
#include "rest/engine_parts.hpp"

#include "core/errors.hpp"
#include "core/util.hpp"

#include <optional>

namespace tovik::rest::detail {

// Applies client values of `sent` columns onto `target`, honouring column
// protection. `stored` is the current row for updates (null for inserts).
void apply_client_values(const resource_def& res, const json& source, const std::vector<std::string>& sent,
                         const json* stored, json& target) {
    // Each name in sent must be a column of res, because the result of find is used without a
    // test. sent_columns guarantees this by refusing unknown names first.
    for (const auto& name : sent) {
        const column_def* col = res.find(name);
        // A name that was sent but is missing from the body counts as an explicit null. This
        // happens when the query lists columns that the body does not carry.
        const json value = source.contains(name) ? source[name] : json(nullptr);
        switch (col->guard) {
        case protection::server_only_ignored:
            continue;
        // Sending back the value already held is accepted, so a client may return a whole row it
        // has read. With a stored value of "a", sending "a" passes and "b" is refused. On an
        // insert the comparison is with the column's default, and null passes too.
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

// Decides which columns a row writes. An explicit column list takes precedence over the row's own
// keys, and keys outside that list are then ignored, not refused, because apply_client_values
// walks only the names returned here.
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

// Every path throws, so a caller's catch block never falls through to its after_write hook with a
// row that was not stored.
void map_constraint(const resource_def& res, const db::constraint_error& e) {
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
    case db::constraint_error::kind::invalid_text:
        throw api_error(error_category::invalid_input, "22P05", "unsupported Unicode escape sequence",
                        "\\u0000 cannot be converted to text.");
    }
    throw api_error(error_category::internal, "XX000", e.what());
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

// Builds the full row in layers: column defaults, then a fresh id and time stamps, then the
// client's values on top. The order matters, since a later layer overwrites an earlier one. The id
// is read from the row at the end, so the returned id is the one that was stored.
std::string do_insert(request_runner& run, const resource_def& res, const json& source,
                      const std::vector<std::string>& sent) {
    json row = json::object();
    for (const auto& c : res.columns) row[c.name] = c.default_value;
    if (res.find("id")) row["id"] = new_uuid();
    const std::string now = now_timestamp();
    if (res.find("created_at")) row["created_at"] = now;
    if (res.find("updated_at")) row["updated_at"] = now;
    apply_client_values(res, source, sent, nullptr, row);
    // An explicit null from the client has overwritten the generated value by now, so it is filled
    // in again here. The id gets the same treatment below.
    for (const char* ts : {"created_at", "updated_at"})
        if (res.find(ts) && row[ts].is_null()) row[ts] = now;
    if (res.find("id") && row["id"].is_null()) row["id"] = new_uuid();
    // Normalise values (ids to lower case, time stamps to one form) before
    // the rules and hooks look at them.
    for (const auto& c : res.columns) normalise(c, row[c.name], res.name);
    auto ctx = run.make_write_context();
    if (res.before_insert) res.before_insert(ctx, row);
    // The rule is asked after the hook has run, so any change the hook makes to the row is judged
    // as well.
    if (!res.authorize(run.access(), action::insert, row, nullptr)) row_rule_violation(res);
    try {
        insert_row(run.conn(), run.dialect(), res, row);
    } catch (const db::constraint_error& e) {
        map_constraint(res, e);
    }
    if (res.after_write) res.after_write(ctx, action::insert, nullptr, &row);
    return row["id"].get<std::string>();
}

// Starts from a copy of the stored row, so columns that were not sent keep their values and the
// whole row is written back. The old row stays untouched for the rule, the hooks and the id check.
void do_update(request_runner& run, const resource_def& res, const json& old, const json& source,
               const std::vector<std::string>& sent) {
    json next = old;
    apply_client_values(res, source, sent, &old, next);
    bool touched_updated_at = false;
    for (const auto& s : sent)
        if (s == "updated_at") touched_updated_at = true;
    // What counts is whether the name was sent, not which value came with it: naming updated_at
    // turns the automatic refresh off.
    if (res.find("updated_at") && !touched_updated_at) next["updated_at"] = now_timestamp();
    for (const auto& c : res.columns) normalise(c, next[c.name], res.name);
    // Compared only after normalising, so the row's own id sent in upper case is not mistaken for
    // a change of id. Callers rely on the id staying fixed when they collect old["id"] for the
    // answer.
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
    // One query per id keeps the answer in the order in which the rows were written.
    std::vector<json> out;
    for (const auto& id : ids) {
        auto rows = load_rows(run.conn(), run.dialect(), res,
                              run.dialect().quote("id") + " = " + run.dialect().placeholder(1), {id}, "", true);
        // A row that can no longer be found is left out of the answer without an error.
        if (!rows.empty()) out.push_back(std::move(rows[0]));
    }
    return out;
}

// The answer of a write whose rows the client did not ask to see (its
// default, return=minimal): their number only. Without embeds every written
// row counts, so nothing is read back, which would hold up the other
// writers while this transaction keeps the write order.
std::optional<table_response> answer_without_rows(const table_request& req, std::size_t written) {
    if (req.prefer.return_representation) return std::nullopt;
    // An embed needs the rows themselves, so an empty result sends the caller on to reload and
    // respond_rows.
    for (const auto& item : req.q.select)
        if (item.embed) return std::nullopt;
    table_response resp;
    resp.status = req.method == "POST" ? 201 : 204;
    // The total is given only when the client asked for an exact count. It then equals the number
    // of rows written.
    resp.content_range =
        content_range(0, written, req.prefer.count_exact ? std::optional<std::size_t>(written) : std::nullopt);
    return resp;
}

// Dispatches on the HTTP method and collects the ids of written rows for the answer. It neither
// begins nor ends a transaction, so undoing the rows written before a failing one is left to the
// caller.
void write_rows(request_runner& run, db::connection& conn, const db::dialect& d, const resource_def& res,
                const table_request& req, table_response& response) {
    std::vector<std::string> ids;
    if (req.method == "POST") {
        std::vector<json> rows;
        // A single object is treated as a list of one. An empty array is valid and writes nothing.
        if (req.body.is_array()) {
            for (const auto& r : req.body) rows.push_back(r);
        } else if (req.body.is_object()) {
            rows.push_back(req.body);
        } else {
            throw api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json");
        }
        const bool upsert = req.prefer.on_duplicate != preferences::resolution::none;
        // Existing rows are looked up by id alone below, so no other conflict target can be
        // honoured.
        if (upsert && req.q.on_conflict && *req.q.on_conflict != "id")
            throw api_error(error_category::invalid_input, "42P10",
                            "there is no unique or exclusion constraint matching the ON CONFLICT specification");
        // Rows are handled strictly in turn, so each one sees what the earlier ones wrote. In a
        // merging upsert, two rows with the same new id become an insert followed by an update.
        for (const auto& r : rows) {
            auto sent = sent_columns(res, r, req.q);
            json source = r;
            // The two branches differ for listed columns that the row lacks. With columns a and b
            // and the body {"a": 1}, b is written as null here. With missing_default, b is dropped
            // from sent instead, so an insert keeps its default and an update keeps the stored
            // value.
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
            // A row without a string id cannot match a stored one and goes straight to the insert.
            if (upsert && source.contains("id") && source["id"].is_string()) {
                const column_def* idc = res.find("id");
                auto id = std::get<std::string>(to_db(*idc, source["id"], res.name));
                auto found = load_rows(conn, d, res, d.quote("id") + " = " + d.placeholder(1), {id});
                if (!found.empty()) existing = found[0];
            }
            if (existing) {
                // An ignored duplicate adds no id, so it is neither counted nor returned in the
                // answer.
                if (req.prefer.on_duplicate == preferences::resolution::ignore) continue;
                // A conflicting row the actor cannot even see must not be
                // overwritten, nor its existence confirmed beyond refusal.
                if (!run.can_read(res, *existing)) row_rule_violation(res);
                // The id was the key of the match and is already equal, so it is not applied again
                // as a client value.
                std::vector<std::string> update_cols;
                for (const auto& c : sent)
                    if (c != "id") update_cols.push_back(c);
                do_update(run, res, *existing, source, update_cols);
                ids.push_back((*existing)["id"].get<std::string>());
            } else {
                ids.push_back(do_insert(run, res, source, sent));
            }
        }
        if (auto minimal = answer_without_rows(req, ids.size())) {
            response = std::move(*minimal);
            return;
        }
        response = respond_rows(run, res, reload(run, res, ids), req, 201, false);
        return;
    }
    if (req.method == "PATCH") {
        if (!req.body.is_object())
            throw api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json");
        // Checked once before any row is selected, so an unknown column is refused even when the
        // filter matches nothing.
        auto sent = sent_columns(res, req.body, req.q);
        for (auto& old : run.select_rows(res, req.q)) {
            do_update(run, res, old, req.body, sent);
            ids.push_back(old["id"].get<std::string>());
        }
        if (auto minimal = answer_without_rows(req, ids.size())) {
            response = std::move(*minimal);
            return;
        }
        response = respond_rows(run, res, reload(run, res, ids), req, 200, false);
        return;
    }
    if (req.method == "DELETE") {
        // The rows are read in full before the first deletion, because the answer is built from
        // them once they are gone.
        auto victims = run.select_rows(res, req.q);
        for (auto& old : victims) {
            // Asked for each row just before it is deleted, so one refusal ends the request even
            // when earlier rows were allowed.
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
}

} // namespace tovik::rest::detail
