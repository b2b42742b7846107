// Streamed list reads (see engine_parts.hpp).
#include "rest/engine_parts.hpp"

#include "core/errors.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace tovik::rest::detail {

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

namespace {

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
        auto where = build_where(d, res_, q.filters);
        const auto order = build_order(d, res_, q.order);
        const bool head = req.method == "HEAD";
        const std::size_t first = static_cast<std::size_t>(q.offset.value_or(0));
        const std::size_t last = q.limit ? first + static_cast<std::size_t>(*q.limit) : SIZE_MAX;
        std::string sql;
        if (res_.read_condition) {
            // Only readable rows come back, so the statement may stop after
            // the last one shown, unless the answer counts them all.
            add_read_condition(access_.who(), d, res_, where);
            sql = select_sql(d, res_, where.sql, order);
            if (q.limit && !req.prefer.count_exact) sql += " LIMIT " + std::to_string(last);
        } else {
            sql = select_sql(d, res_, where.sql, order);
        }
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
        conn.each_row(sql, where.params, [&](const db::row_view& row) {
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

table_response stream_read(db::connection& conn, const db::dialect& d, const access::actor& who,
                           const resource_def& res, const table_request& req) {
    streamed_read read(conn, d, who, res, req.q.select);
    return read.run(conn, d, req);
}

} // namespace tovik::rest::detail
