// Request resolution and serving: URI → lookup key, key → served file with its
// headers, and the content type of a found file.
#include "test_support.hpp"
#include "tovik/context/asset_server.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace tovik::context {
// The declaration has to stand outside the unnamed namespace below: declared in there, the name
// would have internal linkage and would not refer to the table defined in tovik::context.
extern const embedded_file_table k_tovik_fixture_site;
}

namespace {

using tovik::context::content_type_for;
using tovik::context::lookup_key_for_uri;
using tovik::context::serve_page_request;
using tovik::context::k_tovik_fixture_site;
using tovik::test::bytes;
using tovik::test::bytes_of;

// Written without a trailing slash, the form in which allow_origin is expected to repeat it.
constexpr std::string_view k_origin = "tovik://localhost";
// A second origin, with a port, shows that the origin comes from the argument and is not fixed to
// the tovik scheme.
constexpr std::string_view k_browser_origin = "http://127.0.0.1:4173";
// A macro rather than a constant, because adjacent literals are joined at compile time: "/a"
// REPLACEMENT "b" becomes one literal of 2 + 3 + 1 = 6 bytes. Keeping the pieces apart also ends
// the hex escape, since in "\xBDb" the b would be read as another hex digit.
#define REPLACEMENT "\xEF\xBF\xBD"

// Failure messages and test names show the cases' descriptions.
template <class test_case>
void print_case(const test_case& c, std::ostream* os) {
    *os << c.name;
}
// GoogleTest accepts only letters, digits and underscores here and wants the names unique within a
// suite. "tag name must end: <bold is not <b" becomes "tag_name_must_end___bold_is_not__b", so two
// descriptions that differ only in punctuation would clash.
template <class test_case>
std::string case_name(const ::testing::TestParamInfo<test_case>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

// The rows fill this struct by position, and the last three fields share a type, so reordering
// them would still compile while swapping inputs and expectations.
struct key_case {
    const char* name;
    std::string_view uri;
    std::string_view origin;
    std::string_view key;
};

// The first two rows differ because an empty path is replaced by "index.html", while "/" is not
// empty and merely has no components left. The query is cut before decoding, so "%3F" ends up as a
// question mark inside the name, whereas separators are split after decoding, so "%5C" and "%2F"
// separate. For the replacement count, F0 9F 98 is a valid start of a sequence and gives one
// U+FFFD; ED may not be followed by A0, so ED A0 80 gives three.
const key_case k_key_cases[] = {
    // Origin and empty paths.
    {"origin only", "tovik://localhost", k_origin, "/index.html"},
    {"origin with slash", "tovik://localhost/", k_origin, "/"},
    {"origin with query", "tovik://localhost?x=1", k_origin, "/index.html"},
    {"browser-mode origin", "http://127.0.0.1:4173/dashboard", k_browser_origin, "/dashboard"},
    // Query and fragment.
    {"query and fragment", "tovik://localhost/dashboard?x=1#y", k_origin, "/dashboard"},
    {"fragment before question mark", "tovik://localhost/dashboard#top?x", k_origin, "/dashboard"},
    {"encoded question mark is a name", "tovik://localhost/what%3F", k_origin, "/what?"},
    // Components.
    {"trailing slash", "tovik://localhost/dashboard/", k_origin, "/dashboard"},
    {"nested route", "tovik://localhost/dashboard/characters", k_origin, "/dashboard/characters"},
    {"repeated slashes", "tovik://localhost//dashboard//characters//", k_origin, "/dashboard/characters"},
    {"dot components", "tovik://localhost/./dashboard/./characters/.", k_origin, "/dashboard/characters"},
    {"only separators and dots", "tovik://localhost/./", k_origin, "/"},
    {"backslash separates", "tovik://localhost/dashboard\\characters", k_origin, "/dashboard/characters"},
    {"encoded backslash separates", "tovik://localhost/dashboard%5Ccharacters", k_origin, "/dashboard/characters"},
    {"encoded slash separates", "tovik://localhost/dashboard%2Fcharacters", k_origin, "/dashboard/characters"},
    {"dot-dot stays", "tovik://localhost/../secret", k_origin, "/../secret"},
    {"dot-dot in the middle stays", "tovik://localhost/a/../b", k_origin, "/a/../b"},
    {"encoded dot-dot stays", "tovik://localhost/%2e%2e/%2E%2E/etc", k_origin, "/../../etc"},
    {"dotted names are names", "tovik://localhost/.../..a/.b", k_origin, "/.../..a/.b"},
    // Percent-decoding.
    {"encoded space", "tovik://localhost/notes/chapter%20one", k_origin, "/notes/chapter one"},
    {"encoded UTF-8", "tovik://localhost/notes/caf%C3%A9.html", k_origin, "/notes/caf\xC3\xA9.html"},
    {"lower-case hex", "tovik://localhost/caf%c3%a9", k_origin, "/caf\xC3\xA9"},
    {"percent at the end", "tovik://localhost/100%", k_origin, "/100%"},
    {"percent with one digit", "tovik://localhost/a%4", k_origin, "/a%4"},
    {"percent with non-hex digits", "tovik://localhost/%zz%4g", k_origin, "/%zz%4g"},
    {"escaped percent", "tovik://localhost/%25%41", k_origin, "/%A"},
    {"stray percent before escape", "tovik://localhost/%%41", k_origin, "/%A"},
    // Invalid UTF-8 becomes U+FFFD, one per maximal ill-formed subsequence.
    {"lone continuation byte", "tovik://localhost/%80", k_origin, "/" REPLACEMENT},
    {"invalid lead byte", "tovik://localhost/a%FFb", k_origin, "/a" REPLACEMENT "b"},
    {"truncated two-byte sequence", "tovik://localhost/caf%C3", k_origin, "/caf" REPLACEMENT},
    {"bad continuation", "tovik://localhost/%C3%28", k_origin, "/" REPLACEMENT "("},
    {"overlong slash stays harmless", "tovik://localhost/a%C0%AFb", k_origin, "/a" REPLACEMENT REPLACEMENT "b"},
    {"surrogate", "tovik://localhost/%ED%A0%80", k_origin, "/" REPLACEMENT REPLACEMENT REPLACEMENT},
    {"truncated four-byte sequence", "tovik://localhost/%F0%9F%98", k_origin, "/" REPLACEMENT},
    {"four-byte sequence", "tovik://localhost/%F0%9F%98%80", k_origin, "/\xF0\x9F\x98\x80"},
    // Other origins name nothing of the table.
    {"other scheme", "https://example.com/dashboard", k_origin, "/index.html"},
    {"origin as a prefix of another host", "tovik://localhost.example/dashboard", k_origin, "/index.html"},
    {"origin with a port", "tovik://localhost:8080/dashboard", k_origin, "/index.html"},
    {"tovik address in browser mode", "tovik://localhost/dashboard", k_browser_origin, "/index.html"},
    {"empty URI", "", k_origin, "/index.html"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of key_case; without it a failing row would be printed as raw bytes.
void PrintTo(const key_case& c, std::ostream* os) { print_case(c, os); }

class LookupKey : public ::testing::TestWithParam<key_case> {};

TEST_P(LookupKey, FromUri) {
    const key_case& c = GetParam();
    // The URI is added to the message because the printed parameter shows just the description.
    EXPECT_EQ(lookup_key_for_uri(c.uri, c.origin), c.key) << c.uri;
}

// Each row becomes a test of its own, so a new row in the table needs no further code.
INSTANTIATE_TEST_SUITE_P(Resolution, LookupKey, ::testing::ValuesIn(k_key_cases),
                         case_name<key_case>);

// Which fixture file a response carries, found by its bytes (every fixture
// file is distinct).
std::string served_path(const std::vector<std::uint8_t>& body) {
    // The binding called bytes hides the imported tovik::test::bytes inside this loop.
    for (const auto& [path, bytes] : tovik::test::site_files(TOVIK_FIXTURE_SITE_DIR)) {
        if (bytes == body) return path;
    }
    // Expected paths start with a slash, so this text equals none of them and an unknown body
    // fails the comparison with a readable message.
    return "<not a fixture file>";
}

// Here served is the path of the fixture file that answers, not the lookup key: a request for
// "/dashboard" is answered by "/dashboard.html".
struct serve_case {
    const char* name;
    std::string_view uri;
    std::string_view served;
    std::string_view content_type;
};

// A route shows how far the fallbacks had to go: "/guide" is neither a file nor "/guide.html", so
// "/guide/index.html" answers. In the dot-dot row the key stays "/dashboard/../index.txt", which
// matches no record; the start page comes back as text/html, where a resolved ".." would have
// given "/index.txt" as text/plain. The content type belongs to the file found, not to the
// address, which for a route has no extension at all.
const serve_case k_serve_cases[] = {
    {"root", "tovik://localhost/", "/index.html", "text/html"},
    {"origin without path", "tovik://localhost", "/index.html", "text/html"},
    {"route with query and fragment", "tovik://localhost/dashboard?x=1#y", "/dashboard.html", "text/html"},
    {"route with trailing slash", "tovik://localhost/dashboard/", "/dashboard.html", "text/html"},
    {"nested route", "tovik://localhost/dashboard/characters", "/dashboard/characters.html", "text/html"},
    {"file by its own name", "tovik://localhost/dashboard/characters.html", "/dashboard/characters.html", "text/html"},
    {"folder with an index page", "tovik://localhost/guide", "/guide/index.html", "text/html"},
    {"encoded space", "tovik://localhost/notes/chapter%20one", "/notes/chapter one.html", "text/html"},
    {"encoded UTF-8", "tovik://localhost/notes/caf%C3%A9", "/notes/caf\xC3\xA9.html", "text/html"},
    {"backslash route", "tovik://localhost/dashboard%5Ccharacters", "/dashboard/characters.html", "text/html"},
    {"unknown route gets the start page, not 404", "tovik://localhost/no/such/page", "/index.html", "text/html"},
    {"dot-dot cannot climb", "tovik://localhost/dashboard/../index.txt", "/index.html", "text/html"},
    {"invalid UTF-8 gets the start page", "tovik://localhost/%FF", "/index.html", "text/html"},
    {"other origin gets the start page", "https://example.com/dashboard", "/index.html", "text/html"},
    {"page payload", "tovik://localhost/index.txt", "/index.txt", "text/plain"},
    {"nested page payload", "tovik://localhost/dashboard/__next.dashboard.txt", "/dashboard/__next.dashboard.txt",
     "text/plain"},
    {"script", "tovik://localhost/_next/static/chunks/main.js", "/_next/static/chunks/main.js", "text/javascript"},
    {"style sheet", "tovik://localhost/_next/static/chunks/app.css", "/_next/static/chunks/app.css", "text/css"},
    {"robots file", "tovik://localhost/robots.txt", "/robots.txt", "text/plain"},
    {"sitemap", "tovik://localhost/sitemap.xml", "/sitemap.xml", "text/xml"},
    {"svg", "tovik://localhost/icon.svg", "/icon.svg", "image/svg+xml"},
    {"png", "tovik://localhost/logo.png", "/logo.png", "image/png"},
    {"icon", "tovik://localhost/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
    {"web manifest", "tovik://localhost/manifest.webmanifest", "/manifest.webmanifest", "text/html"},
};

void PrintTo(const serve_case& c, std::ostream* os) { print_case(c, os); }

class ServePage : public ::testing::TestWithParam<serve_case> {};

TEST_P(ServePage, AnswersFromTheTable) {
    const serve_case& c = GetParam();
    // The rows share one page origin, which is why serve_case has no field for it; the test after
    // this suite covers another one.
    const auto response = serve_page_request(k_tovik_fixture_site, c.uri, k_origin);
    EXPECT_EQ(response.status, 200);
    // The body has to equal a fixture file byte for byte, so a cut-off or still compressed body
    // would show up here as well as a wrong file.
    EXPECT_EQ(served_path(response.body), c.served) << c.uri;
    EXPECT_EQ(response.content_type, c.content_type) << c.uri;
    EXPECT_EQ(response.allow_origin, k_origin);
}

INSTANTIATE_TEST_SUITE_P(Fixture, ServePage, ::testing::ValuesIn(k_serve_cases), case_name<serve_case>);

// The result also proves that the passed origin is the one stripped from the address: were it
// taken as foreign, the key would be "/index.html" and the start page would answer instead of
// "/dashboard.html".
TEST(ServePageOrigin, AllowOriginIsThePageOriginPassedIn) {
    const auto response = serve_page_request(k_tovik_fixture_site, "http://127.0.0.1:4173/dashboard", k_browser_origin);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(served_path(response.body), "/dashboard.html");
    EXPECT_EQ(response.allow_origin, k_browser_origin);
}

TEST(ServePageMissing, EmptyTableAnswers500NamingTheRequestPath) {
    // Value-initialised, it has no records and no displacements, so each fallback misses, the
    // start page included. With the fixture table an unknown address would end at "/index.html"
    // with status 200 instead.
    const tovik::context::embedded_file_table empty{};
    // The message carries the request path before it is turned into a lookup key: the query is
    // gone, but a bare origin leaves nothing after the colon rather than "/index.html". An address
    // of another origin has the empty path too.
    const struct {
        std::string_view uri;
        std::string_view body;
    } cases[] = {
        {"tovik://localhost/dashboard?x=1", "asset not found: /dashboard"},
        {"tovik://localhost", "asset not found: "},
        {"https://example.com/dashboard", "asset not found: "},
    };
    // The requests share one test, so each expectation names its URI; EXPECT rather than ASSERT
    // lets the remaining requests run after a failure.
    for (const auto& c : cases) {
        const auto response = serve_page_request(empty, c.uri, k_origin);
        EXPECT_EQ(response.status, 500) << c.uri;
        EXPECT_EQ(response.content_type, "text/plain") << c.uri;
        EXPECT_EQ(response.allow_origin, k_origin) << c.uri;
        // The body is a byte vector and is copied into a string, so that it compares with the
        // expected text and prints readably.
        EXPECT_EQ(std::string(response.body.begin(), response.body.end()), c.body) << c.uri;
    }
}

// Path and content are chosen independently of each other, so that a row can set an extension
// against a signature that contradicts it.
struct type_case {
    const char* name;
    std::string_view path;
    std::string_view content;
    std::string_view type;
};

// The length is given because the bytes contain NUL: built from the pointer alone, the view would
// stop after the first 8. The 16 covers what is written and leaves out the literal's own
// terminator.
constexpr std::string_view k_png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
// This one starts with NUL, so without the 14 the view would be empty and the row would test an
// empty file.
constexpr std::string_view k_ico("\0\0\1\0\1\0\1\1\0\0\1\0 \0", 14);

// Rows with conflicting hints fix the order of the rules. "<html> " in "/icon.svg" stays
// image/svg+xml, because that extension is looked at first; PNG bytes in "/image.txt" give
// image/png, because the signature beats the extension; a script that is plain text by its content
// falls through to its extension. "/feed.xml" without a prolog ends at text/html, so ".xml" alone
// decides nothing. The mp4 literal is split after "\x18" because the following f would otherwise
// be read as a hex digit; its length is 4 + 8 = 12.
const type_case k_type_cases[] = {
    // The types of this site's files.
    {"html page", "/dashboard.html", "<!DOCTYPE html>\n<html lang=\"en\"><head>", "text/html"},
    {"Next page payload", "/index.txt", "1:\"$Sreact.fragment\"\n2:I[39756,[],\"default\"]\n", "text/plain"},
    {"Next payload starting with the root row", "/__next._tree.txt", "0:{\"b\":\"x\",\"c\":[\"\"]}", "text/plain"},
    {"script", "/_next/static/chunks/a.js", "(globalThis.TURBOPACK = []).push([])", "text/javascript"},
    {"script that looks like JSON", "/_next/static/chunks/b.js", "{\"a\":1}", "text/javascript"},
    {"script with a byte-order mark", "/c.js", "\xEF\xBB\xBFvar a = 1;", "text/javascript"},
    {"style sheet", "/_next/static/chunks/app.css", ":root{color-scheme:dark}", "text/css"},
    {"png", "/logo.png", k_png, "image/png"},
    {"svg with an XML prolog", "/icon.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
    {"svg that looks like html", "/icon.svg", "<html> ", "image/svg+xml"},
    {"sitemap", "/sitemap.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><urlset>", "text/xml"},
    {"icon", "/favicon.ico", k_ico, "image/vnd.microsoft.icon"},
    {"web manifest", "/manifest.webmanifest", "{\"name\":\"Tovik\"}", "text/html"},
    {"robots file", "/robots.txt", "User-Agent: *\nAllow: /\n", "text/plain"},
    // The content's signature beats the extension, except "text/plain".
    {"png bytes under a text name", "/image.txt", k_png, "image/png"},
    {"html document under a text name", "/page.txt", "\n\t <!doctype HTML><p>", "text/html"},
    {"html comment under a script name", "/x.js", "<!-- legacy -->", "text/html"},
    {"xml document without extension", "/feed", "<?xml version=\"1.0\"?><rss/>", "text/xml"},
    {"text that starts like a bitmap", "/cars.txt", "BMW and other cars\n", "text/plain"},
    {"tag name must end: <abbr is not <a", "/note.txt", "<abbr title=\"x\">", "text/plain"},
    {"tag name must end: <bold is not <b", "/note.txt", "<bold>", "text/plain"},
    {"html page with a byte-order mark", "/bom.html", "\xEF\xBB\xBF<!DOCTYPE html>", "text/html"},
    // The extension table, and "text/html" for anything else.
    {"module script", "/m.mjs", "export {}", "text/javascript"},
    {"json", "/data.json", "{}", "application/json"},
    {"json-ld", "/data.jsonld", "{}", "application/ld+json"},
    {"csv", "/table.csv", "a,b\n1,2\n", "text/csv"},
    {"less", "/s.less", "@a: 1;", "text/css"},
    {"mp4", "/clip.mp4", std::string_view("\0\0\0\x18" "ftypmp42", 12), "video/mp4"},
    {"rtf", "/doc.rtf", "{\\rtf1}", "application/rtf"},
    {"bin", "/blob.bin", std::string_view("\x01\x02\x03", 3), "application/octet-stream"},
    {"xml without a prolog", "/feed.xml", "<rss/>", "text/html"},
    {"unknown extension", "/font.woff3", "abc", "text/html"},
    {"no extension", "/LICENSE", "MIT License", "text/html"},
    {"dot only in a folder name", "/v1.2/readme", "text", "text/html"},
    {"extensions are case-sensitive", "/SCRIPT.JS", "var a;", "text/html"},
    {"empty file", "/empty.txt", "", "text/plain"},
};

void PrintTo(const type_case& c, std::ostream* os) { print_case(c, os); }

class ContentType : public ::testing::TestWithParam<type_case> {};

// The function is called directly with a path and bytes, so a row needs no file in the fixture
// site and can use content the site does not have.
TEST_P(ContentType, OfFoundFile) {
    const type_case& c = GetParam();
    EXPECT_EQ(content_type_for(c.path, bytes_of(c.content)), c.type) << c.path;
}

// The rows run under their own suite name, so a description may repeat one from the other two
// tables without clashing.
INSTANTIATE_TEST_SUITE_P(Table, ContentType, ::testing::ValuesIn(k_type_cases), case_name<type_case>);

}  // namespace
