// Conversion of column values between the wire (JSON) and the engine, and
// whole-row reads and writes. Statements are assembled only from column
// names of the resource definition; every value is bound.
#include "core/errors.hpp"
#include "core/util.hpp"
#include "rest/resource.hpp"

// GCC 12 reports the storage of a moved-from std::variant<..., std::string>
// as "maybe uninitialized" when it is pushed into a vector here; the value
// is always initialised (every path of to_db() returns or throws).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cmath>
#include <cstring>

namespace tovik::rest {

namespace {

// Never returns, which is why the switch cases below that end in a call to it need neither a
// return nor a break.
[[noreturn]] void bad_value(const column_def& col, const std::string& type, const std::string& shown) {
    throw api_error(error_category::invalid_input, "22P02",
                    "invalid input syntax for type " + type + ": \"" + shown + "\"", nullptr,
                    "column " + col.name);
}

const char* type_name(column_type t) {
    switch (t) {
    case column_type::uuid: return "uuid";
    case column_type::text: return "text";
    case column_type::integer: return "bigint";
    case column_type::boolean: return "boolean";
    case column_type::json_value: return "jsonb";
    case column_type::timestamp: return "timestamp with time zone";
    }
    return "text";
}

// Parses text into the form the database holds: lower-case uuids, booleans as 1 or 0, timestamps
// rewritten by format_timestamp. Both to_db() and filter_value_to_db() come through here, so a
// filter compares against the same spelling that a write stored.
db::value from_text(const column_def& col, const std::string& text) {
    switch (col.type) {
    case column_type::uuid:
        if (!is_uuid(text)) bad_value(col, "uuid", text);
        return to_lower(text);
    case column_type::integer: {
        try {
            std::size_t used = 0;
            // std::stoll stops at the first character that is no digit, so the count of consumed
            // characters has to match the whole text: "12abc" gives 12 with used at 2 of 5 and is
            // refused. Text without a number, or beyond 64 bits, makes it throw, which the handler
            // below reports the same way.
            const long long v = std::stoll(text, &used);
            if (used != text.size()) bad_value(col, "bigint", text);
            return static_cast<std::int64_t>(v);
        } catch (const std::logic_error&) {
            bad_value(col, "bigint", text);
        }
    }
    case column_type::boolean:
        if (text == "true" || text == "t" || text == "1") return std::int64_t{1};
        if (text == "false" || text == "f" || text == "0") return std::int64_t{0};
        bad_value(col, "boolean", text);
    case column_type::timestamp: {
        auto tp = parse_timestamp(text);
        if (!tp) bad_value(col, type_name(col.type), text);
        return format_timestamp(*tp);
    }
    case column_type::json_value:
    case column_type::text:
        return text;
    }
    return text;
}

} // namespace

// Turns one JSON value into what is bound for the column, or throws an api_error. Null is settled
// first, so the cases below deal with real values only; strings for typed columns are handed to
// from_text().
db::value to_db(const column_def& col, const json& v, const std::string& table) {
    if (v.is_null()) {
        if (!col.nullable)
            throw api_error(error_category::invalid_input, "23502",
                            "null value in column \"" + col.name + "\" of relation \"" + table +
                                "\" violates not-null constraint");
        return nullptr;
    }
    switch (col.type) {
    case column_type::json_value:
        // A JSON string keeps its quotes here, so the stored text is itself valid JSON and
        // from_db() can parse it back to the same value.
        return v.dump();
    case column_type::integer:
        if (v.is_number_integer()) return v.get<std::int64_t>();
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // Accepts whole numbers written as floats: 3.0 is stored as 3, while 3.5 is refused.
            // The bound lies just below 2^53 (about 9.007e15), up to which a double holds every
            // integer exactly, so the cast cannot change the value.
            if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
            bad_value(col, "bigint", v.dump());
        }
        if (v.is_string()) return from_text(col, v.get<std::string>());
        bad_value(col, "bigint", v.dump());
    case column_type::boolean:
        if (v.is_boolean()) return std::int64_t{v.get<bool>() ? 1 : 0};
        if (v.is_string()) return from_text(col, v.get<std::string>());
        bad_value(col, "boolean", v.dump());
    case column_type::text:
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number() || v.is_boolean()) return v.dump();
        // Arrays and objects sent for a text column are stored as their JSON text, so [1,2]
        // becomes the string [1,2].
        return v.dump();
    case column_type::uuid:
    case column_type::timestamp:
        if (v.is_string()) return from_text(col, v.get<std::string>());
        bad_value(col, type_name(col.type), v.dump());
    }
    return nullptr;
}

db::value filter_value_to_db(const column_def& col, const std::string& text, const std::string&) {
    // JSON columns are compared with the filter text as given; it is not checked to be valid JSON.
    if (col.type == column_type::json_value) return text;
    return from_text(col, text);
}

// Moves the string out of a text column instead of copying it, which leaves `v` unusable
// afterwards. Other values take the const overload below.
json from_db(const column_def& col, db::value&& v, bool raw_json) {
    if (col.type == column_type::text && std::holds_alternative<std::string>(v))
        return std::move(std::get<std::string>(v));
    return from_db(col, static_cast<const db::value&>(v), raw_json);
}

json from_db(const column_def& col, const db::value& v, bool raw_json) {
    if (std::holds_alternative<std::nullptr_t>(v)) return nullptr;
    // With raw_json the stored text is wrapped as a binary value instead of being parsed, and
    // write_json() later copies those bytes out unchanged. Code that looks inside such a column
    // sees bytes, not an object or array, so raw rows suit output rather than inspection.
    if (raw_json && col.type == column_type::json_value && std::holds_alternative<std::string>(v)) {
        const auto& s = std::get<std::string>(v);
        std::vector<std::uint8_t> bytes(s.size());
        std::memcpy(bytes.data(), s.data(), s.size());
        return json::binary(std::move(bytes));
    }
    if (col.type == column_type::text && std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
    switch (col.type) {
    case column_type::boolean:
        // Booleans are stored as integers; a non-null value of another kind reads as false.
        return std::holds_alternative<std::int64_t>(v) && std::get<std::int64_t>(v) != 0;
    case column_type::integer:
        if (std::holds_alternative<std::int64_t>(v)) return std::get<std::int64_t>(v);
        if (std::holds_alternative<double>(v)) return static_cast<std::int64_t>(std::get<double>(v));
        return nullptr;
    case column_type::json_value: {
        if (!std::holds_alternative<std::string>(v)) return nullptr;
        const auto& s = std::get<std::string>(v);
        auto parsed = json::parse(s, nullptr, false);
        // Parsing runs with exceptions off, so stored text that is not JSON is returned as a plain
        // JSON string and does not fail the whole read.
        return parsed.is_discarded() ? json(s) : parsed;
    }
    default:
        if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
        if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
        return nullptr;
    }
}

// Columns come out in the order of the definition, so result index i is res.columns[i];
// load_rows() and the streamed reads depend on this. `more_columns` goes after them, keeping those
// indexes intact, and must bring its own leading comma. `where` and `order_by` are spliced in as
// they are, so values in them have to be placeholders already.
std::string select_sql(const db::dialect& d, const resource_def& res, const std::string& where,
                       const std::string& order_by, const std::string& more_columns) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < res.columns.size(); ++i) {
        if (i) sql += ", ";
        sql += d.quote(res.columns[i].name);
    }
    sql += more_columns;
    sql += " FROM " + d.quote(res.name);
    if (!where.empty()) sql += " WHERE " + where;
    if (!order_by.empty()) sql += " ORDER BY " + order_by;
    return sql;
}

std::vector<json> load_rows(db::connection& conn, const db::dialect& d, const resource_def& res,
                            const std::string& where, const std::vector<db::value>& params,
                            const std::string& order_by, bool raw_json) {
    auto result = conn.query(select_sql(d, res, where, order_by), params);
    std::vector<json> rows;
    rows.reserve(result.rows.size());
    for (auto& r : result.rows) {
        json obj = json::object();
        // Each cell is moved out of the result, so `result` must not be read again after this
        // loop.
        for (std::size_t i = 0; i < res.columns.size(); ++i)
            obj[res.columns[i].name] = from_db(res.columns[i], std::move(r[i]), raw_json);
        rows.push_back(std::move(obj));
    }
    return rows;
}

namespace {

// Whether any of the eight bytes of `w` must be escaped in a JSON string (a
// control character, '"' or '\\'). Exact as a yes or no; which byte it is
// is found one byte at a time. Bytes of 0x80 and above (UTF-8) never count.
bool needs_escape(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    // The XOR turns a matching byte into zero, and subtracting one from a zero byte sets its top
    // bit: a quote gives 0x22 ^ 0x22 = 0, then 0xFF. Control characters show up the same way, 0x1F
    // - 0x20 being 0xFF. A borrow can disturb the next byte, but it starts only at a byte that
    // matched, so the yes or no stays right.
    const std::uint64_t quote = w ^ (ones * '"'), backslash = w ^ (ones * '\\');
    return ((((w - ones * 0x20) & ~w) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs) != 0;
}

} // namespace

// Appends `s` to `out` as a quoted JSON string. Plain characters are not copied singly: `run`
// marks where the uncopied stretch begins, and it is flushed at each escape and once at the end.
// Bytes of 0x80 and above pass through unchecked, so the input has to be valid UTF-8 already.
void write_json_string(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    std::size_t run = 0; // start of the pending run of plain characters
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Answers are mostly plain text: skip it a word at a time.
        if ((i & 7) == 0) {
            while (i + 8 <= s.size()) {
                std::uint64_t w;
                // memcpy is used because the string's data need not be aligned for a 64-bit load.
                std::memcpy(&w, s.data() + i, 8);
                // The word holding the special byte is then walked one byte at a time, and the
                // word test resumes at the next multiple of eight.
                if (needs_escape(w)) break;
                i += 8;
            }
            // The skip may end exactly at the end of the string, where s[i] below would read past
            // the view.
            if (i == s.size()) break;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // For a"b the quote is met at i = 1: the a is flushed, run becomes 2, the escape is
        // written, and the b follows with the final append.
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

// `index` counts columns in the order select_sql() lists them, and `col` must be the definition at
// that same position. A change to how from_db() maps a stored kind has to be repeated here, or
// streamed and general reads would answer differently.
void write_cell(std::string& out, const column_def& col, const db::row_view& row, int index) {
    // The same answers as from_db() followed by write_json() on a read-only
    // row, for each kind of stored value.
    using kind = db::row_view::kind;
    const kind k = row.type(index);
    if (k == kind::null) {
        out += "null";
        return;
    }
    switch (col.type) {
    case column_type::json_value:
        // Stored JSON text is spliced in as it is.
        if (k == kind::text) out += row.text(index);
        else out += "null";
        return;
    case column_type::boolean:
        out += k == kind::integer && row.integer(index) != 0 ? "true" : "false";
        return;
    case column_type::integer:
        if (k == kind::integer) out += std::to_string(row.integer(index));
        else if (k == kind::real) out += std::to_string(static_cast<std::int64_t>(row.real(index)));
        else out += "null";
        return;
    case column_type::text:
    case column_type::uuid:
    case column_type::timestamp:
        if (k == kind::text) {
            write_json_string(out, row.text(index));
        } else if (k == kind::integer) {
            out += '"';
            out += std::to_string(row.integer(index));
            out += '"';
        } else {
            out += "null";
        }
        return;
    }
}

// Text is copied into a string of its own, so the value stays usable once the row view has moved
// on; the streamed reads keep such values to compare with later rows.
db::value cell_value(const db::row_view& row, int index) {
    switch (row.type(index)) {
    case db::row_view::kind::null: return nullptr;
    case db::row_view::kind::integer: return row.integer(index);
    case db::row_view::kind::real: return row.real(index);
    case db::row_view::kind::text: return std::string(row.text(index));
    }
    return nullptr;
}

// Serialises recursively by appending to `out`. It stands in for dump() on containers because a
// nested binary value has to come out as raw JSON text.
void write_json(std::string& out, const json& v) {
    switch (v.type()) {
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ',';
            first = false;
            write_json_string(out, it.key());
            out += ':';
            write_json(out, it.value());
        }
        out += '}';
        break;
    }
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            write_json(out, e);
        }
        out += ']';
        break;
    }
    case json::value_t::string: write_json_string(out, v.get_ref<const std::string&>()); break;
    case json::value_t::binary: {
        const auto& b = v.get_binary();
        // These are the bytes from_db() wrapped under raw_json. They are already JSON, so they go
        // out without quotes or escaping.
        out.append(reinterpret_cast<const char*>(b.data()), b.size());
        break;
    }
    // Numbers, booleans and null remain, and their dump() text contains nothing that needs
    // escaping.
    default: out += v.dump();
    }
}

// Lists every column of the definition, not just the keys present in `row`. An absent key counts
// as null, so for a non-nullable column to_db() throws; column defaults must therefore be filled
// in before this call.
statement insert_statement(const db::dialect& d, const resource_def& res, const json& row) {
    std::string cols, marks;
    statement out;
    for (const auto& c : res.columns) {
        if (!out.params.empty()) { cols += ", "; marks += ", "; }
        cols += d.quote(c.name);
        out.params.push_back(to_db(c, row.contains(c.name) ? row[c.name] : json(nullptr), res.name));
        // The value has just been pushed, so the vector's size is its placeholder number, counting
        // from 1.
        marks += d.placeholder(static_cast<int>(out.params.size()));
    }
    out.sql = "INSERT INTO " + d.quote(res.name) + " (" + cols + ") VALUES (" + marks + ")";
    return out;
}

void insert_row(db::connection& conn, const db::dialect& d, const resource_def& res, const json& row) {
    const auto st = insert_statement(d, res, row);
    conn.execute(st.sql, st.params);
}

// Writes the whole row, not a patch: a key missing from `row` sets a nullable column to null and
// makes to_db() throw for the others. Callers have to pass the stored row with the changes merged
// in.
void update_row(db::connection& conn, const db::dialect& d, const resource_def& res, const json& row) {
    std::string sets;
    std::vector<db::value> params;
    for (const auto& c : res.columns) {
        // The id is never assigned; it only selects the row, in the WHERE clause below.
        if (c.name == "id") continue;
        if (!params.empty()) sets += ", ";
        params.push_back(to_db(c, row.contains(c.name) ? row[c.name] : json(nullptr), res.name));
        sets += d.quote(c.name) + " = " + d.placeholder(static_cast<int>(params.size()));
    }
    // Bound last so that its number follows the assigned columns: with two of them the SET part
    // uses placeholders 1 and 2, and the id is 3. A row without an id makes at() throw before any
    // statement is issued.
    params.push_back(row.at("id").get<std::string>());
    conn.execute_later("UPDATE " + d.quote(res.name) + " SET " + sets + " WHERE " + d.quote("id") + " = " +
                           d.placeholder(static_cast<int>(params.size())),
                       params);
}

// Matches on the id alone. Like insert_row() and update_row(), it asks no access rule, so the
// caller must have authorized the change first.
void delete_row(db::connection& conn, const db::dialect& d, const resource_def& res, const std::string& id) {
    conn.execute("DELETE FROM " + d.quote(res.name) + " WHERE " + d.quote("id") + " = " + d.placeholder(1), {id});
}

} // namespace tovik::rest
