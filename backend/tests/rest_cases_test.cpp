// Runs the REST behaviour cases in tests/rest/<resource>/*.test against the
// request handler in-process (no sockets), each file in a fresh data folder.
//
// File format (one statement after another, "#" starts a comment line):
//
//   user NAME                      sign up NAME; $NAME is its id
//   request ACTOR METHOD TARGET    ACTOR is a user name or "anon"
//   Header: value                  optional header lines
//                                  a blank line, then an optional body
//   ----                           then expectations, up to a blank line:
//   status N | code TEXT | contains TEXT | lacks TEXT | rows N | capture VAR FIELD
//
// $NAME anywhere is replaced by a user id or a captured value.
//
// With TOVIK_REST_CASES_ON_POSTGRES=1 the files run against the PostgreSQL
// engine instead, each in a fresh database of the server that
// tools/with-postgres.sh started (skipped when no server is named); CTest
// runs them so under the label "postgres".
#include "test_service.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tovik {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> case_files() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(TOVIK_REST_CASES_DIR))
        if (e.path().extension() == ".test") out.push_back(fs::relative(e.path(), TOVIK_REST_CASES_DIR).string());
    std::sort(out.begin(), out.end());
    return out;
}

bool on_postgres() {
    const char* flag = std::getenv("TOVIK_REST_CASES_ON_POSTGRES");
    return flag && std::string(flag) == "1";
}

class harness {
public:
    http::response send(const std::string& actor, const std::string& method, const std::string& target,
                        const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) {
        http::request req;
        req.method_string(method);
        req.target(target);
        req.version(11);
        req.set("apikey", test_support::test_service::publishable_key);
        req.set(http::bhttp::field::host, "localhost");
        if (actor != "anon") req.set(http::bhttp::field::authorization, "Bearer " + tokens_.at(actor));
        for (const auto& [k, v] : headers) req.set(k, v);
        req.body() = body;
        req.prepare_payload();
        return service_.handle(req);
    }

    void sign_up(const std::string& name) {
        auto res = send("anon", "POST", "/auth/v1/signup", {{"Content-Type", "application/json"}},
                        nlohmann::json{{"email", name + "@example.com"}, {"password", "password1"}}.dump());
        ASSERT_EQ(res.result_int(), 200) << res.body();
        const auto body = nlohmann::json::parse(res.body());
        tokens_[name] = body["access_token"];
        vars_[name] = body["user"]["id"];
    }

    std::string expand(std::string text) const {
        // Longest names first, so $project_two is not read as $project.
        std::vector<std::pair<std::string, std::string>> sorted(vars_.begin(), vars_.end());
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
        for (const auto& [k, v] : sorted) {
            const std::string key = "$" + k;
            for (auto pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + v.size()))
                text.replace(pos, key.size(), v);
        }
        return text;
    }

    std::map<std::string, std::string> vars_;

private:
    test_support::test_service service_{"rest-case", {}, db::sqlite_database::k_default_readers, on_postgres()};
    std::map<std::string, std::string> tokens_;
};

std::vector<std::string> split_words(const std::string& line, std::size_t max_parts) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (out.size() + 1 < max_parts && in >> w) out.push_back(w);
    std::string rest;
    std::getline(in, rest);
    const auto start = rest.find_first_not_of(' ');
    if (start != std::string::npos) out.push_back(rest.substr(start));
    return out;
}

class rest_case : public ::testing::TestWithParam<std::string> {};

TEST_P(rest_case, behaves_as_written) {
    if (on_postgres() && !std::getenv("TOVIK_TEST_POSTGRES")) GTEST_SKIP() << "no PostgreSQL server (tools/with-postgres.sh)";
    std::ifstream file(fs::path(TOVIK_REST_CASES_DIR) / GetParam());
    std::vector<std::string> lines;
    for (std::string l; std::getline(file, l);) lines.push_back(l);
    harness h;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string line = lines[i++];
        if (line.empty() || line[0] == '#') continue;
        const auto words = split_words(line, 4);
        if (words[0] == "user") {
            h.sign_up(words.at(1));
            continue;
        }
        ASSERT_EQ(words[0], "request") << "line " << i << ": " << line;
        ASSERT_EQ(words.size(), 4u) << "line " << i;
        const std::string where = GetParam() + ":" + std::to_string(i);
        std::vector<std::pair<std::string, std::string>> headers;
        while (i < lines.size() && !lines[i].empty() && lines[i] != "----") {
            const auto colon = lines[i].find(':');
            headers.emplace_back(lines[i].substr(0, colon), h.expand(lines[i].substr(colon + 2)));
            ++i;
        }
        std::string body;
        if (i < lines.size() && lines[i].empty()) {
            ++i;
            while (i < lines.size() && lines[i] != "----") body += lines[i++] + "\n";
        }
        ASSERT_LT(i, lines.size()) << where << ": missing ----";
        ++i;
        const auto res = h.send(words[1], words[2], h.expand(words[3]), headers, h.expand(body));
        const auto parsed = nlohmann::json::parse(res.body(), nullptr, false);
        while (i < lines.size() && !lines[i].empty()) {
            const auto exp = split_words(lines[i++], 3);
            SCOPED_TRACE(where + " expects " + lines[i - 1] + "; got " + std::to_string(res.result_int()) + " " + res.body());
            if (exp[0] == "status") {
                EXPECT_EQ(res.result_int(), std::stoi(exp.at(1)));
            } else if (exp[0] == "code") {
                ASSERT_TRUE(parsed.is_object());
                EXPECT_EQ(parsed.value("code", ""), exp.at(1));
            } else if (exp[0] == "contains") {
                EXPECT_NE(res.body().find(h.expand(lines[i - 1].substr(9))), std::string::npos);
            } else if (exp[0] == "lacks") {
                EXPECT_EQ(res.body().find(h.expand(lines[i - 1].substr(6))), std::string::npos);
            } else if (exp[0] == "rows") {
                ASSERT_TRUE(parsed.is_array());
                EXPECT_EQ(parsed.size(), std::stoul(exp.at(1)));
            } else if (exp[0] == "capture") {
                const auto& obj = parsed.is_array() ? parsed.at(0) : parsed;
                h.vars_[exp.at(1)] = obj.at(exp.at(2)).get<std::string>();
            } else {
                FAIL() << "unknown expectation " << exp[0];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(files, rest_case, ::testing::ValuesIn(case_files()), [](const auto& info) {
    std::string n = info.param;
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

} // namespace
} // namespace tovik
