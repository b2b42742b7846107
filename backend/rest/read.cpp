// Reading: conditions, row rules and related rows (see engine_parts.hpp).
#include "rest/engine_parts.hpp"

#include "core/errors.hpp"
#include "core/util.hpp"

#include <algorithm>

namespace tovik::rest::detail {

// Being noreturn, it lets callers test a looked-up column for null, call this, and use the pointer
// afterwards. 42703 is PostgreSQL's code for an undefined column.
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

// For callers that cannot go on without the table: find_resource's null becomes a not_found error,
// so the returned reference needs no check.
const resource_def& resource_or_throw(const std::string& table) {
    const resource_def* res = find_resource(table);
    if (!res)
        throw api_error(error_category::not_found, "42P01", "relation \"public." + table + "\" does not exist");
    return *res;
}


// Builds one parenthesised term per filter, joined with AND, and collects the values in params in
// the order of their placeholders. Filters "a=eq.1" and "b=not.gt.5" give a term for a with
// placeholder 1 and a NOT term for b with placeholder 2. Column names come from the resource
// definition, and user text travels as parameters, not as SQL. Without filters the sql stays
// empty, which add_read_condition handles.
where_clause build_where(const db::dialect& d, const resource_def& res, const std::vector<filter>& filters) {
    where_clause w;
    for (const auto& f : filters) {
        const column_def* col = res.find(f.column);
        if (!col) unknown_column(res, f.column);
        // Case folding applies to equality and membership only, and must hit both sides: the
        // column through lower() and the value through to_lower in bind. Otherwise "Ann" would not
        // match a stored "ann".
        const bool fold = col->case_insensitive &&
                          (f.op == filter_op::eq || f.op == filter_op::neq || f.op == filter_op::in);
        const std::string c = fold ? "lower(" + d.quote(col->name) + ")" : d.quote(col->name);
        auto bind = [&](const std::string& text) {
            // Pushing first makes the new size the 1-based number of this value's placeholder, so
            // the two steps cannot be swapped.
            w.params.push_back(filter_value_to_db(*col, fold ? to_lower(text) : text, res.name));
            return d.placeholder(static_cast<int>(w.params.size()));
        };
        std::string term;
        switch (f.op) {
        case filter_op::eq:
            term = c + " = " + bind(f.values[0]);
            // A plain equality fixes the column for every matching row, so its placeholder can
            // stand for the column elsewhere; add_read_condition uses this for project_id. A
            // negated or folded comparison gives no such exact value. With two equalities on one
            // column the first is kept, which is enough because both must hold.
            if (!fold && !f.negate) w.pinned.emplace(col->name, d.placeholder(static_cast<int>(w.params.size())));
            break;
        case filter_op::neq: term = c + " <> " + bind(f.values[0]); break;
        case filter_op::gt: term = c + " > " + bind(f.values[0]); break;
        case filter_op::gte: term = c + " >= " + bind(f.values[0]); break;
        case filter_op::lt: term = c + " < " + bind(f.values[0]); break;
        case filter_op::lte: term = c + " <= " + bind(f.values[0]); break;
        case filter_op::like:
        case filter_op::ilike: {
            // The query string writes the wildcard as "*", so "ab*" becomes "ab%". The pattern is
            // bound as text without filter_value_to_db, since it is not a value of the column's
            // type.
            std::string pattern = f.values[0];
            for (auto& ch : pattern)
                if (ch == '*') ch = '%';
            w.params.emplace_back(pattern);
            term = d.like(c, d.placeholder(static_cast<int>(w.params.size())), f.op == filter_op::ilike);
            break;
        }
        case filter_op::in: {
            // An empty IN list is not valid SQL in PostgreSQL, so a condition that is never true
            // replaces it. Negated, it becomes NOT (1 = 0) and matches every row.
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
            // In SQL an unknown boolean is NULL, so both words share one test.
            if (v == "null" || v == "unknown") term = c + " IS NULL";
            else term = c + " = " + d.boolean(v == "true");
            break;
        }
        }
        // Negation wraps the finished term, so it works the same way for every operator.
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
        // "a.desc,b" comes out as a DESC NULLS FIRST, b ASC NULLS LAST. Writing the placement of
        // nulls out each time keeps the result independent of a database's own default.
        out += d.quote(col->name) + (o.ascending ? " ASC" : " DESC") + (nulls_first ? " NULLS FIRST" : " NULLS LAST");
    }
    return out;
}

// Narrows a built where clause to rows the actor may read. The condition adds its values to
// where.params, so it has to run after build_where, and its placeholders continue the numbering.
// Nothing may reorder params afterwards.
void add_read_condition(const access::actor& who, const db::dialect& d, const resource_def& res, where_clause& where) {
    if (!res.read_condition) return;
    const auto project = where.pinned.find("project_id");
    // When the filters pin project_id, the variant for a single project gets that placeholder and
    // reuses the value already bound.
    const std::string readable = res.read_condition_in_project && project != where.pinned.end()
                                     ? res.read_condition_in_project(who, d, where.params, project->second)
                                     : res.read_condition(who, d, where.params);
    where.sql = where.sql.empty() ? "(" + readable + ")" : where.sql + " AND (" + readable + ")";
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
    // Splits the request: the hideable columns it uses go to asked, and the filters on other
    // columns go to others, which alone select the rows to test. With no hideable column in use
    // there is nothing to test and no extra query runs.
    std::vector<std::string> asked;
    std::vector<filter> others;
    for (const auto& f : q.filters) {
        if (hideable(f.column)) asked.push_back(f.column);
        else others.push_back(f);
    }
    for (const auto& o : q.order)
        if (hideable(o.column)) asked.push_back(o.column);
    if (asked.empty()) return;
    auto where = build_where(d, res, others);
    add_read_condition(access.who(), d, res, where);
    for (auto& row : load_rows(conn, d, res, where.sql, where.params)) {
        // Rows the actor may not read at all are skipped, since they will not be in the answer and
        // should not cause a refusal.
        if (!res.authorize(access, action::read, row, nullptr)) continue;
        if (res.redact) res.redact(access, row);
        // redact signals a hidden column by removing its key, so a missing key, not a null value,
        // is what counts. One such row is enough to refuse the whole request.
        for (const auto& column : asked)
            if (!row.contains(column))
                throw api_error(error_category::invalid_input, "42501",
                                "permission denied for column " + column + " of table " + res.name,
                                "A filter or order may use only columns this account can read in every row it "
                                "could match");
    }
}


// Checks a select list against the resources before any row is read, so an
// unknown column is refused even when no row matches.
void validate_select(const resource_def& res, const std::vector<select_item>& items) {
    for (const auto& it : items) {
        if (it.star) continue;
        if (!it.embed) {
            // Plain names are looked up in the current resource; a star needs no check.
            if (!res.find(it.name)) unknown_column(res, it.name);
            continue;
        }
        const resource_def* target = find_resource(it.name);
        // Both lookups are needed: the name must be a known resource, and this resource must have
        // a relation to it that fits the hint.
        if (!target || !res.find_relation(it.name, it.hint))
            throw api_error(error_category::invalid_input, "PGRST200",
                            "Could not find a relationship between '" + res.name + "' and '" + it.name +
                                "' in the schema cache");
        // Children belong to the embedded resource, so they are checked against it and not against
        // the parent. The recursion ends because parse_select limits the depth.
        validate_select(*target, it.children);
    }
}

// Runs in a fixed order: refuse conditions on hidden columns, build the SQL, load, then test each
// row with can_read. The hidden-column check has to come first, because the statement built
// afterwards applies all filters, including those on hideable columns.
std::vector<json> request_runner::select_rows(const resource_def& res, const query& q) {
    refuse_hidden_conditions(access_, conn_, d_, res, q);
    // Updates and deletes match through here too: rows the caller cannot
    // read are never fetched, let alone matched.
    auto where = build_where(d_, res, q.filters);
    add_read_condition(access_.who(), d_, res, where);
    const auto order = build_order(d_, res, q.order);
    // Read-only answers carry JSON columns as stored text; rows that may
    // be written back are parsed.
    auto rows = read_only_ || !res.find("project_id") ? load_rows(conn_, d_, res, where.sql, where.params, order, read_only_)
                                                       : load_rows_with_projects(res, where.sql, where.params, order);
    std::vector<json> readable;
    readable.reserve(rows.size());
    for (auto& r : rows)
        if (can_read(res, r)) readable.push_back(std::move(r));
    return readable;
}

// Rows about to be written are checked against their project right away,
// so the project's facts and the actor's membership come with them in the
// same statement (as project() and role_in() would read them) instead of in
// two more, each one more wait while the write holds the write order.
std::vector<json> request_runner::load_rows_with_projects(const resource_def& res, const std::string& where,
                                                          std::vector<db::value> params, const std::string& order) {
    // Qualified with the table name because it is used inside subqueries, where a bare project_id
    // could resolve to a column of the inner table, as it would in project_members.
    const std::string project = d_.quote(res.name) + "." + d_.quote("project_id");
    const auto of_project = [&](const char* column) {
        return std::string(", (SELECT ") + column + " FROM projects WHERE id = " + project + ")";
    };
    std::string more = of_project("user_id") + of_project("is_public") + of_project("public_role");
    const auto& who = access_.who();
    if (who.user_id) {
        // Appended after the values of the where clause, so the placeholder numbers already
        // written there stay right.
        params.emplace_back(*who.user_id);
        more += ", (SELECT role FROM project_members WHERE project_id = " + project +
                " AND user_id = " + d_.placeholder(static_cast<int>(params.size())) + ")";
    }
    auto result = conn_.query(select_sql(d_, res, where, order, more), params);
    const std::size_t n = res.columns.size();
    // The search has no end check; it relies on select_rows coming here only for resources that
    // have project_id.
    std::size_t project_index = 0;
    while (res.columns[project_index].name != "project_id") ++project_index;
    // Returns a copy, and nullopt for NULL or any other type, so the later moves out of the row
    // cannot affect the facts.
    const auto text = [](const db::value& v) -> std::optional<std::string> {
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
        return std::nullopt;
    };
    std::vector<json> rows;
    rows.reserve(result.rows.size());
    for (auto& r : result.rows) {
        if (const auto id = text(r[project_index])) {
            std::optional<access::project_facts> facts;
            // The extra values follow the n resource columns: owner at n, is_public at n + 1,
            // public_role at n + 2 and the member role at n + 3. With 5 columns these are indexes
            // 5 to 8. No owner text, as when the project row does not exist, leaves facts empty.
            if (const auto owner = text(r[n])) {
                facts.emplace();
                facts->id = *id;
                facts->owner_id = *owner;
                facts->is_public = std::holds_alternative<std::int64_t>(r[n + 1]) && std::get<std::int64_t>(r[n + 1]) != 0;
                facts->public_role = text(r[n + 2]).value_or("");
            }
            // Index n + 3 exists only when the role subquery was added, so it is read under the
            // same user_id condition.
            access_.know(*id, std::move(facts), who.user_id ? text(r[n + 3]) : std::nullopt);
        }
        json obj = json::object();
        // Only the first n values become part of the row; the project values stay out of the JSON.
        for (std::size_t i = 0; i < n; ++i) obj[res.columns[i].name] = from_db(res.columns[i], std::move(r[i]), false);
        rows.push_back(std::move(obj));
    }
    return rows;
}

// Fetches a row by id at most once per cache entry. A missing row is stored as JSON null, so
// repeated lookups of it also skip the database, and is returned as nullptr. The pointer refers
// into related_cache_, so it is valid only as long as that entry is.
const json* request_runner::related(const resource_def& res, const std::string& id) {
    const auto key = res.name + "/" + id;
    auto it = related_cache_.find(key);
    if (it == related_cache_.end()) {
        auto rows = load_rows(conn_, d_, res, d_.quote("id") + " = " + d_.placeholder(1), {id}, "", read_only_);
        it = related_cache_.emplace(key, rows.empty() ? json(nullptr) : rows[0]).first;
    }
    return it->second.is_null() ? nullptr : &it->second;
}

} // namespace tovik::rest::detail
