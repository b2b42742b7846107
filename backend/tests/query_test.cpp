// The query-string parser: what it accepts, what it makes of it, and that
// everything else is refused with PGRST100 rather than reaching a statement.
#include "core/errors.hpp"
#include "rest/query.hpp"

#include <gtest/gtest.h>

namespace tovik::rest {
namespace {

// Turns parser results into values that compare directly and checks them against tables of inputs.
// For selects, this helper writes the parsed tree back as text, calling itself for the children of
// an embed, so one string comparison covers names, aliases, hints, nesting and order. Select cases
// run as separate parameterised tests, while filter cases share one loop. Sort orders and whole
// queries are checked field by field.
std::string describe(const std::vector<select_item>& items) {
    std::string out;
    for (const auto& it : items) {
        if (!out.empty()) out += ",";
        // A star ends its item here, so an alias, hint or children set on it would not show in the
        // text.
        if (it.star) { out += "*"; continue; }
        // A column without an alias must come back with alias equal to name: an empty alias on
        // "id" would print ":id" and fail the case.
        if (it.alias != it.name) out += it.alias + ":";
        out += it.name;
        // The inner flag and the hint are separate fields. Were "inner" also kept as a hint,
        // "projects!inner(title)" would print "!inner" twice.
        if (it.inner) out += "!inner";
        if (!it.hint.empty()) out += "!" + it.hint;
        // Tests the flag rather than the children, so "profiles()" keeps its parentheses and stays
        // distinct from a column called "profiles".
        if (it.embed) out += "(" + describe(it.children) + ")";
    }
    return out;
}

struct select_case {
    const char* name;
    const char* input;
    const char* expected; // normalised form, or nullptr when refused
};

// Expected text is the normalised form: the quoted name loses its quotes. The last case nests six
// embeds, a to f, around the column g.
const select_case k_select_cases[] = {
    {"star", "*", "*"},
    {"columns", "id,title", "id,title"},
    {"alias", "label:title", "label:title"},
    {"embed", "id,role,profiles(name,avatar_url)", "id,role,profiles(name,avatar_url)"},
    {"inner embed", "*,projects!inner(title),profiles(name)", "*,projects!inner(title),profiles(name)"},
    {"hinted embed", "profiles!inviter_id(name)", "profiles!inviter_id(name)"},
    {"quoted name", "\"title\"", "title"},
    {"empty embed", "profiles()", "profiles()"},
    {"unclosed embed", "profiles(name", nullptr},
    {"stray paren", "id)", nullptr},
    {"semicolon", "id;drop table x", nullptr},
    {"space inside name", "ti tle", nullptr},
    {"cast", "id::text", nullptr},
    {"empty item", "id,,title", nullptr},
    {"hint without embed", "profiles!inner", nullptr},
    {"quote injection", "\"a\"\"b\"", nullptr},
    {"too deep", "a(b(c(d(e(f(g))))))", nullptr},
};

class select_parsing : public ::testing::TestWithParam<select_case> {};

TEST_P(select_parsing, gives_the_expected_tree_or_refuses) {
    const auto& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(describe(parse_select(c.input)), c.expected);
    } else {
        // Caught by hand because the code and status are checked too, not just that something was
        // thrown.
        try {
            parse_select(c.input);
            FAIL() << "accepted " << c.input;
        } catch (const api_error& e) {
            EXPECT_EQ(e.code(), "PGRST100");
            EXPECT_EQ(e.status(), 400);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(table, select_parsing, ::testing::ValuesIn(k_select_cases),
                         [](const auto& info) {
                             // GoogleTest parameter names allow no spaces or punctuation, so
                             // "inner embed" becomes "inner_embed". Case names must still differ
                             // after this replacement.
                             std::string n = info.param.name;
                             for (auto& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// When ok is false, op, negate and values are fillers that the test does not compare.
struct filter_case {
    const char* column;
    const char* input;
    bool ok;
    filter_op op;
    bool negate;
    std::vector<std::string> values;
};

// The operator ends at its dot and later dots belong to the value: "eq.a.b.c" gives "a.b.c". An
// empty value still counts as one, so "eq." yields one empty string while "in.()" yields no
// values. Quotes keep a comma inside a list value.
const filter_case k_filter_cases[] = {
    {"id", "eq.abc", true, filter_op::eq, false, {"abc"}},
    {"title", "eq.a.b.c", true, filter_op::eq, false, {"a.b.c"}},
    {"title", "eq.", true, filter_op::eq, false, {""}},
    {"id", "in.(a,b,c)", true, filter_op::in, false, {"a", "b", "c"}},
    {"id", "in.(\"a,b\",c)", true, filter_op::in, false, {"a,b", "c"}},
    {"id", "in.()", true, filter_op::in, false, {}},
    {"id", "not.in.(a)", true, filter_op::in, true, {"a"}},
    {"flag", "is.null", true, filter_op::is, false, {"null"}},
    {"flag", "is.maybe", false, filter_op::is, false, {}},
    {"id", "in.(a,\"b", false, filter_op::in, false, {}},
    {"id", "in.a,b", false, filter_op::in, false, {}},
    {"id", "xx.1", false, filter_op::eq, false, {}},
    {"id", "noperator", false, filter_op::eq, false, {}},
    {"bad column!", "eq.1", false, filter_op::eq, false, {}},
};

TEST(filter_parsing, table) {
    for (const auto& c : k_filter_cases) {
        // The rows share one test, so the trace is what names the failing one.
        SCOPED_TRACE(std::string(c.column) + "=" + c.input);
        if (!c.ok) {
            EXPECT_THROW(parse_filter(c.column, c.input), api_error);
            continue;
        }
        const auto f = parse_filter(c.column, c.input);
        EXPECT_EQ(f.op, c.op);
        EXPECT_EQ(f.negate, c.negate);
        EXPECT_EQ(f.values, c.values);
    }
}

TEST(order_parsing, directions_and_nulls) {
    const auto o = parse_order("order_index.asc,updated_at.desc.nullslast,title");
    ASSERT_EQ(o.size(), 3u);
    EXPECT_TRUE(o[0].ascending);
    EXPECT_FALSE(o[1].ascending);
    // Compared as an optional: an unset null order would fail here, as would nulls first.
    EXPECT_EQ(o[1].nulls_first, std::optional<bool>(false));
    EXPECT_TRUE(o[2].ascending);
    // An empty order text is refused as well, not read as "no order".
    for (const char* bad : {"title.sideways", "ti;tle", "", "a.asc.nullsfirst.extra"})
        EXPECT_THROW(parse_order(bad), api_error) << bad;
}

TEST(query_parsing, reserved_names_and_filters) {
    const auto q = parse_query({{"select", "id"}, {"project_id", "eq.x"}, {"order", "title"}, {"limit", "5"},
                                {"offset", "2"}, {"on_conflict", "id"}, {"columns", "\"id\",\"order_index\""}});
    // Seven parameters go in and project_id alone becomes a filter; a reserved name mistaken for a
    // column would raise the count.
    EXPECT_EQ(q.filters.size(), 1u);
    EXPECT_EQ(q.limit, 5);
    EXPECT_EQ(q.offset, 2);
    EXPECT_EQ(q.on_conflict, "id");
    EXPECT_EQ(*q.columns, (std::vector<std::string>{"id", "order_index"}));
    EXPECT_THROW(parse_query({{"limit", "-1"}}), api_error);
    // Exponent notation is refused, rather than read as 1 or 1000.
    EXPECT_THROW(parse_query({{"limit", "1e3"}}), api_error);
    EXPECT_THROW(parse_query({{"profiles.name", "eq.x"}}), api_error);
}

} // namespace
} // namespace tovik::rest
