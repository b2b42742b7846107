// Streamed list reads (see engine_parts.hpp).
#include "rest/engine_parts.hpp"

#include "core/errors.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <variant>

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
            const auto& fields = *dec.fields;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) body += ',';
                body += fields[i].key;
                write_cell(body, res_.columns[static_cast<std::size_t>(fields[i].column)], row, fields[i].column);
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
        // In the order JSON objects keep their keys (see plan()).
        std::shared_ptr<const std::vector<field>> fields;
    };

    const decision& decide(const db::row_view& row) {
        // Neighbouring rows mostly share their rule values (one project's
        // chapters), and then their decision: no key is built for them.
        if (last_ && same_as_last(row)) return *last_;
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
        if (it == decisions_.end()) it = decisions_.emplace(key_, make_decision(row)).first;
        last_values_.clear();
        for (int c : rule_columns_) last_values_.push_back(cell_value(row, c));
        last_ = &it->second; // elements of an unordered_map stay where they are
        return *last_;
    }

    // Whether the rule columns of `row` hold what they held in the row last
    // decided by key: the same kinds and the same values, bit for bit.
    bool same_as_last(const db::row_view& row) const {
        using kind = db::row_view::kind;
        for (std::size_t i = 0; i < rule_columns_.size(); ++i) {
            const int c = rule_columns_[i];
            const db::value& last = last_values_[i];
            switch (row.type(c)) {
            case kind::null:
                if (!std::holds_alternative<std::nullptr_t>(last)) return false;
                break;
            case kind::integer:
                if (!std::holds_alternative<std::int64_t>(last) || std::get<std::int64_t>(last) != row.integer(c))
                    return false;
                break;
            case kind::real: {
                if (!std::holds_alternative<double>(last)) return false;
                const double now = row.real(c), then = std::get<double>(last);
                if (std::memcmp(&now, &then, sizeof now) != 0) return false;
                break;
            }
            case kind::text:
                if (!std::holds_alternative<std::string>(last) || std::get<std::string>(last) != row.text(c))
                    return false;
                break;
            }
        }
        return true;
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
        if (!res_.redact) {
            dec.fields = plan(probe);
            return dec;
        }
        json visible = probe;
        res_.redact(access_, visible);
        for (auto& [k, v] : visible.items())
            if (!probe.contains(k) || probe.at(k) != v)
                throw std::logic_error("the presenter of " + res_.name + " changed column " + k);
        dec.fields = plan(visible);
        return dec;
    }

    // The fields of rows that show the columns of `visible`, in answer
    // order. They follow from the select list and those columns alone, and
    // reads of one kind ask for the same ones on every request, so each
    // thread keeps those it has worked out.
    std::shared_ptr<const std::vector<field>> plan(const json& visible) {
        thread_local std::unordered_map<std::string, std::shared_ptr<const std::vector<field>>> plans;
        std::string key = res_.name;
        key += '\n';
        for (const auto& it : select_) {
            // Names are text without a NUL (the address is checked), so the
            // separators cannot be forged.
            key += it.star ? std::string_view("*") : std::string_view(it.name);
            key += '\0';
            key += it.alias;
            key += '\0';
        }
        key += '\n';
        for (auto& [k, v] : visible.items()) {
            key += k;
            key += '\0';
        }
        if (auto it = plans.find(key); it != plans.end()) return it->second;
        // Output keys as the general path assigns them: select items in
        // order, a later one winning, hidden columns skipped.
        std::map<std::string, int> order;
        auto column_index = [&](const std::string& name) {
            return static_cast<int>(res_.find(name) - res_.columns.data());
        };
        if (select_.empty())
            for (auto& [k, v] : visible.items()) order[k] = column_index(k);
        for (const auto& it : select_) {
            if (it.star) {
                for (auto& [k, v] : visible.items()) order[k] = column_index(k);
            } else if (visible.contains(it.name)) {
                order[it.alias] = column_index(it.name);
            }
        }
        auto fields = std::make_shared<std::vector<field>>();
        for (const auto& [name, column] : order) {
            field f{{}, column};
            write_json_string(f.key, name);
            f.key += ':';
            fields->push_back(std::move(f));
        }
        // Select lists come from clients; a bounded number is kept.
        constexpr std::size_t k_max_plans = 256;
        if (plans.size() >= k_max_plans) plans.clear();
        return plans.emplace(std::move(key), std::move(fields)).first->second;
    }

    access::access_context access_;
    const resource_def& res_;
    const std::vector<select_item>& select_;
    std::vector<int> rule_columns_;
    std::string key_;
    std::unordered_map<std::string, decision> decisions_;
    const decision* last_ = nullptr;    // the decision of the row last looked up by key
    std::vector<db::value> last_values_; // and its rule values
};

} // namespace

table_response stream_read(db::connection& conn, const db::dialect& d, const access::actor& who,
                           const resource_def& res, const table_request& req) {
    streamed_read read(conn, d, who, res, req.q.select);
    return read.run(conn, d, req);
}

} // namespace tovik::rest::detail
