/*
 * Turns the decoded parameters of a table request into a query struct. parse_query walks the
 * key/value pairs and dispatches on the key: reserved words go to their own parser, and a
 * remaining key without a dot is taken as a column to filter on. Select lists nest, so they get a
 * recursive parser with a cursor, while the other values are split on separators. Failures end in
 * a thrown api_error, so a caller never receives a half-filled query. Names are checked here for
 * shape only; whether a column exists is settled later, in build_where, build_order and
 * validate_select.
 */
#include "rest/query.hpp"

#include "core/errors.hpp"

#include <charconv>

namespace tovik::rest {

namespace {

[[noreturn]] void parse_error(const std::string& what, const std::string& details = "") {
    throw api_error(error_category::invalid_input, "PGRST100", what,
                    details.empty() ? nlohmann::json(nullptr) : nlohmann::json(details));
}

// Plain ASCII ranges keep the test independent of the locale, and bytes of multi-byte UTF-8
// characters are refused.
bool ident_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Identifiers are plain names; anything else is refused here, long before a
// name could reach a statement (names are then also checked against the
// resource's own column list).
bool valid_identifier(std::string_view s) {
    // The empty check matters to callers: a missing name, as in "a,,b", reaches this function as
    // an empty string and is refused here.
    if (s.empty() || s.size() > 63) return false;
    for (char c : s)
        if (!ident_char(c)) return false;
    return true;
}

// Recursive descent over one string: list() calls item() per entry, and item() calls list() again
// for the parentheses of an embed. All of them advance the shared cursor pos_. Only a view is
// kept, so the text must outlive the parser.
class select_parser {
public:
    explicit select_parser(std::string_view text) : s_(text) {}

    std::vector<select_item> parse() {
        auto items = list(0);
        // list() stops at the first character that is not a comma after an item, so leftovers have
        // to be caught here: "a)b" parses "a" and then fails on ")".
        if (pos_ != s_.size()) fail("unexpected \"" + std::string(1, s_[pos_]) + "\"");
        return items;
    }

private:
    [[noreturn]] void fail(const std::string& what) {
        parse_error("failed to parse select parameter (" + std::string(s_) + ")", what);
    }

    std::string name() {
        // Quotes have no escapes and do not widen what a name may hold; the content must still
        // pass valid_identifier, so a quoted name with a space fails.
        if (pos_ < s_.size() && s_[pos_] == '"') {
            ++pos_;
            std::string out;
            while (pos_ < s_.size() && s_[pos_] != '"') out += s_[pos_++];
            if (pos_ >= s_.size()) fail("unterminated quoted name");
            ++pos_;
            if (!valid_identifier(out)) fail("invalid name");
            return out;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && ident_char(s_[pos_])) ++pos_;
        std::string out(s_.substr(start, pos_ - start));
        if (!valid_identifier(out)) fail("expected a name");
        return out;
    }

    std::vector<select_item> list(std::size_t depth) {
        // The top list has depth 0, so with a limit of 4 four levels of parentheses pass and a
        // fifth is refused. Checking before descending also bounds the recursion.
        if (depth > k_max_select_depth) fail("embedding nested too deeply");
        std::vector<select_item> items;
        for (;;) {
            // The counter belongs to the parser, not to this list, so the limit covers the items
            // of all nesting levels together.
            if (++count_ > k_max_select_items) fail("too many select items");
            items.push_back(item(depth));
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            break;
        }
        return items;
    }

    select_item item(std::size_t depth) {
        select_item it;
        if (pos_ < s_.size() && s_[pos_] == '*') {
            ++pos_;
            it.star = true;
            return it;
        }
        std::string first = name();
        // A single colon marks an alias, as in "total:amount" (alias total, name amount). A double
        // colon is left in place so that the cast check below can refuse "amount::text" with its
        // own message.
        if (pos_ < s_.size() && s_[pos_] == ':' && !(pos_ + 1 < s_.size() && s_[pos_ + 1] == ':')) {
            ++pos_;
            it.alias = first;
            first = name();
        }
        it.name = first;
        if (it.alias.empty()) it.alias = first;
        if (pos_ + 1 < s_.size() && s_[pos_] == ':' && s_[pos_ + 1] == ':') fail("casts are not supported");
        // The first modifier may be a join kind or a hint, the second only a join kind.
        // "author!author_id!inner(name)" gives hint author_id and inner true. Modifiers make sense
        // only on an embed, hence the demand for "(" afterwards.
        if (pos_ < s_.size() && s_[pos_] == '!') {
            ++pos_;
            const std::string h = name();
            if (h == "inner") it.inner = true;
            else if (h == "left") it.inner = false;
            else it.hint = h;
            if (pos_ < s_.size() && s_[pos_] == '!') {
                ++pos_;
                const std::string h2 = name();
                if (h2 == "inner") it.inner = true;
                else if (h2 != "left") fail("unknown embedding modifier");
            }
            if (pos_ >= s_.size() || s_[pos_] != '(') fail("expected \"(\" after embedding hint");
        }
        if (pos_ < s_.size() && s_[pos_] == '(') {
            ++pos_;
            it.embed = true;
            // "rel()" is accepted as an embed without children; list() would fail here, since it
            // needs at least one item.
            if (pos_ < s_.size() && s_[pos_] == ')') {
                ++pos_;
                return it;
            }
            it.children = list(depth + 1);
            if (pos_ >= s_.size() || s_[pos_] != ')') fail("expected \")\"");
            ++pos_;
        }
        return it;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::size_t count_ = 0;
};

std::optional<std::int64_t> parse_int(std::string_view s) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole string: "10x", an empty string and values beyond 64 bits all
    // give nullopt. A minus sign is accepted, so callers check the range.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::vector<std::string> parse_list(std::string_view s, const std::string& column) {
    // "(a,b,\"c,d\")" with backslash escapes inside quotes.
    if (s.size() < 2 || s.front() != '(' || s.back() != ')')
        parse_error("failed to parse filter (" + column + ")", "expected a parenthesised list");
    s = s.substr(1, s.size() - 2);
    std::vector<std::string> out;
    // "()" is an empty list, whereas "(a,)" holds two values, "a" and an empty string.
    if (s.empty()) return out;
    std::size_t i = 0;
    for (;;) {
        std::string v;
        if (i < s.size() && s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"') {
                // Skipping the backslash makes the next character literal, so an escaped quote
                // does not end the value. Outside quotes a backslash is ordinary text.
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                v += s[i++];
            }
            if (i >= s.size()) parse_error("failed to parse filter (" + column + ")", "unterminated quote");
            ++i;
        } else {
            while (i < s.size() && s[i] != ',') v += s[i++];
        }
        out.push_back(std::move(v));
        if (out.size() > k_max_in_values) parse_error("failed to parse filter (" + column + ")", "too many values");
        if (i >= s.size()) break;
        // Reached with something other than a comma only after a closing quote, as in "\"a\"b".
        if (s[i] != ',') parse_error("failed to parse filter (" + column + ")", "expected \",\"");
        ++i;
    }
    return out;
}

} // namespace

std::vector<select_item> parse_select(std::string_view text) {
    if (text.empty()) return {};
    return select_parser(text).parse();
}

// Reads "[not.]operator.value": "not.in.(1,2)" becomes negate, in, and the values 1 and 2. Every
// operator but in leaves exactly one value, which build_where relies on when it reads values[0].
filter parse_filter(const std::string& column, std::string_view text) {
    if (!valid_identifier(column)) parse_error("failed to parse filter (" + column + ")", "invalid column name");
    filter f;
    f.column = column;
    std::string_view rest = text;
    if (rest.substr(0, 4) == "not.") {
        f.negate = true;
        rest.remove_prefix(4);
    }
    // Only the first dot separates, so "eq.1.5" keeps the value "1.5" and "eq." compares with an
    // empty string.
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos)
        parse_error("failed to parse filter (" + std::string(text) + ")", "expected operator.value");
    const std::string_view op = rest.substr(0, dot);
    const std::string_view value = rest.substr(dot + 1);
    static const std::pair<const char*, filter_op> ops[] = {
        {"eq", filter_op::eq},   {"neq", filter_op::neq},     {"gt", filter_op::gt},
        {"gte", filter_op::gte}, {"lt", filter_op::lt},       {"lte", filter_op::lte},
        {"like", filter_op::like}, {"ilike", filter_op::ilike}, {"in", filter_op::in},
        {"is", filter_op::is},
    };
    bool found = false;
    for (const auto& [name, o] : ops)
        if (op == name) { f.op = o; found = true; }
    if (!found) parse_error("failed to parse filter (" + std::string(text) + ")", "unknown operator");
    if (f.op == filter_op::in) {
        f.values = parse_list(value, column);
    } else if (f.op == filter_op::is) {
        const std::string v(value);
        if (v != "null" && v != "true" && v != "false" && v != "unknown")
            parse_error("failed to parse filter (" + std::string(text) + ")", "is expects null, true, false or unknown");
        f.values.push_back(v);
    } else {
        f.values.emplace_back(value);
    }
    return f;
}

std::vector<order_term> parse_order(std::string_view text) {
    std::vector<order_term> out;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last term is still seen: "a," yields a second, empty
    // term, which is refused. For the same reason an empty text is an error here, unlike in
    // parse_select.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view term = text.substr(start, end - start);
        order_term t;
        std::vector<std::string_view> parts;
        std::size_t p = 0;
        while (p <= term.size()) {
            std::size_t d = term.find('.', p);
            if (d == std::string_view::npos) d = term.size();
            parts.push_back(term.substr(p, d - p));
            p = d + 1;
        }
        if (parts.empty() || !valid_identifier(parts[0]) || parts.size() > 3)
            parse_error("failed to parse order (" + std::string(text) + ")");
        t.column = std::string(parts[0]);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "asc") t.ascending = true;
            else if (parts[i] == "desc") t.ascending = false;
            else if (parts[i] == "nullsfirst") t.nulls_first = true;
            else if (parts[i] == "nullslast") t.nulls_first = false;
            else parse_error("failed to parse order (" + std::string(text) + ")");
        }
        out.push_back(std::move(t));
        start = end + 1;
    }
    return out;
}

// Repeated filters add up, so "a=gte.1&a=lt.5" describes a range, while a repeated select, order,
// limit, offset, on_conflict or columns replaces the earlier one.
query parse_query(const std::vector<std::pair<std::string, std::string>>& params) {
    query q;
    for (const auto& [key, value] : params) {
        if (key == "select") {
            q.select = parse_select(value);
            // Set even for an empty value, because the select list alone cannot tell "select="
            // from no select at all.
            q.select_given = true;
        } else if (key == "order") {
            q.order = parse_order(value);
        } else if (key == "limit" || key == "offset") {
            auto v = parse_int(value);
            if (!v || *v < 0) parse_error("failed to parse " + key + " (" + value + ")");
            (key == "limit" ? q.limit : q.offset) = *v;
        } else if (key == "on_conflict") {
            if (!valid_identifier(value)) parse_error("failed to parse on_conflict (" + value + ")");
            q.on_conflict = value;
        } else if (key == "columns") {
            std::vector<std::string> cols;
            std::size_t start = 0;
            while (start <= value.size()) {
                std::size_t end = value.find(',', start);
                if (end == std::string::npos) end = value.size();
                std::string c = value.substr(start, end - start);
                // Splitting on commas before removing quotes loses nothing, as a valid name cannot
                // contain a comma.
                if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
                if (!valid_identifier(c)) parse_error("failed to parse columns (" + value + ")");
                cols.push_back(c);
                start = end + 1;
            }
            q.columns = cols;
        } else if (key.find('.') != std::string::npos) {
            // Filters, order or limits on embedded resources are not offered.
            parse_error("failed to parse filter (" + key + ")", "filters on embedded resources are not supported");
        } else {
            if (q.filters.size() >= k_max_filters) parse_error("too many filters");
            q.filters.push_back(parse_filter(key, value));
        }
    }
    return q;
}

} // namespace tovik::rest
