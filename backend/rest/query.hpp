// Parser for the table API's query string: select lists with embedded
// resources, horizontal filters, order, limit/offset, on_conflict and
// columns. It is pure (no database, no I/O) so it can be fuzzed on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tovik::rest {

struct select_item {
    bool star = false;
    std::string alias;   // output key; equals `name` unless renamed
    std::string name;    // column, or relation for an embed
    bool embed = false;
    bool inner = false;  // "!inner": drop parents without a related row
    std::string hint;    // "!hint" other than inner (a foreign-key column)
    std::vector<select_item> children;
};

enum class filter_op { eq, neq, gt, gte, lt, lte, like, ilike, in, is };

struct filter {
    std::string column;
    filter_op op = filter_op::eq;
    bool negate = false;
    std::vector<std::string> values; // one value, or the list of `in`
};

struct order_term {
    std::string column;
    bool ascending = true;
    std::optional<bool> nulls_first;
};

struct query {
    std::vector<select_item> select; // empty means "*"
    bool select_given = false;
    std::vector<filter> filters;
    std::vector<order_term> order;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> offset;
    std::optional<std::string> on_conflict;
    std::optional<std::vector<std::string>> columns;
};

// Limits that keep a hostile query string from costing more than a request.
inline constexpr std::size_t k_max_select_depth = 4;
inline constexpr std::size_t k_max_select_items = 128;
inline constexpr std::size_t k_max_in_values = 1000;
inline constexpr std::size_t k_max_filters = 64;

// Throws api_error (PGRST100, 400) on anything it cannot read.
std::vector<select_item> parse_select(std::string_view text);
filter parse_filter(const std::string& column, std::string_view text);
std::vector<order_term> parse_order(std::string_view text);
query parse_query(const std::vector<std::pair<std::string, std::string>>& params);

} // namespace tovik::rest
