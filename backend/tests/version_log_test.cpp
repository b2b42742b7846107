// The change log keeps 30 days: a write to a project's chapters drops that
// project's versions older than the retention and keeps the younger ones,
// and never touches another project's log.
#include "test_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <utility>

namespace tovik {
namespace {

using nlohmann::json;

class version_log : public ::testing::Test {
protected:
    test_support::test_service service{"versions"};

    json send(const std::string& method, const std::string& target, const std::string& token, const json& body = nullptr,
              int expected = 0) {
        http::request req = test_support::test_service::request(method, target, token);
        req.set("Prefer", "return=representation");
        if (!body.is_null()) {
            req.set(http::bhttp::field::content_type, "application/json");
            req.body() = body.dump();
        }
        req.prepare_payload();
        auto res = service.handle(req);
        if (expected) EXPECT_EQ(res.result_int(), expected) << method << " " << target << ": " << res.body();
        return res.body().empty() ? json() : json::parse(res.body());
    }

    // Answers the new account's access token and user id.
    std::pair<std::string, std::string> sign_up(const std::string& email) {
        auto session = send("POST", "/auth/v1/signup", "", {{"email", email}, {"password", "password1"}}, 200);
        return {session["access_token"], session["user"]["id"]};
    }

    std::string create(const std::string& token, const std::string& table, const json& row) {
        return send("POST", "/rest/v1/" + table, token, row, 201)[0]["id"];
    }

    // A version row written `days` days ago, as the log would have kept it.
    void old_version(const std::string& project, const std::string& entity, int days) {
        const auto when = std::chrono::system_clock::now() - std::chrono::hours(24 * days);
        service.database().transact(true, [&](db::connection& c) {
            c.execute("INSERT INTO document_versions (id, project_id, entity_type, entity_id, entity_name, user_id, "
                      "action, snapshot, created_at) VALUES (?1, ?2, 'chapters', ?3, 'Old', NULL, 'updated', '{}', ?4)",
                      {new_uuid(), project, entity, format_timestamp(when)});
        });
    }

    std::set<std::string> names(const std::string& token, const std::string& project) {
        std::set<std::string> found;
        for (auto& row : send("GET", "/rest/v1/document_versions?select=entity_name,action&project_id=eq." + project, token,
                              nullptr, 200))
            found.insert(row["entity_name"].get<std::string>() + ":" + row["action"].get<std::string>());
        return found;
    }
};

TEST_F(version_log, a_write_drops_only_its_own_projects_versions_older_than_thirty_days) {
    const auto [token, user] = sign_up("log@example.com");
    const std::string kept_project = create(token, "projects", {{"user_id", user}, {"title", "Kept"}});
    const std::string project = create(token, "projects", {{"user_id", user}, {"title", "Novel"}});
    const std::string chapter = create(token, "chapters", {{"project_id", project}, {"title", "One"}, {"order_index", 0}});

    old_version(project, chapter, 31);
    old_version(project, chapter, 29);
    old_version(kept_project, chapter, 45);
    auto before = names(token, project);
    EXPECT_EQ(before.count("Old:updated"), 1u) << "both old rows read as one name";

    send("PATCH", "/rest/v1/chapters?id=eq." + chapter, token, {{"title", "Two"}}, 200);

    std::size_t old_left = 0;
    for (auto& row : send("GET", "/rest/v1/document_versions?select=created_at&entity_name=eq.Old&project_id=eq." + project,
                          token, nullptr, 200))
        old_left += row.is_object() ? 1 : 0;
    EXPECT_EQ(old_left, 1u) << "the 31-day-old version is gone, the 29-day-old one stays";
    auto after = names(token, project);
    EXPECT_TRUE(after.count("One:created"));
    EXPECT_TRUE(after.count("Two:updated"));
    EXPECT_EQ(names(token, kept_project).count("Old:updated"), 1u) << "another project's log is not pruned by this write";
}

} // namespace
} // namespace tovik
