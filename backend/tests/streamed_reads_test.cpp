// List reads are answered two ways: straight from the stored values, each
// row decided from its rule columns, or through whole JSON rows (when the
// select list embeds another table). Both must show every actor the same
// rows with the same values. A select list that adds an embed takes the
// second way; without the embed's key, its answer must equal the first.
#include "test_service.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tovik {
namespace {

using nlohmann::json;

class streamed_reads : public ::testing::Test {
protected:
    http::response send(const std::string& actor, const std::string& method, const std::string& target,
                        const json& body = nullptr) {
        http::request req;
        req.method_string(method);
        req.target(target);
        req.version(11);
        req.set("apikey", test_support::test_service::publishable_key);
        if (actor != "anon") req.set(http::bhttp::field::authorization, "Bearer " + tokens_.at(actor));
        if (!body.is_null()) {
            req.set(http::bhttp::field::content_type, "application/json");
            req.set("Prefer", "return=representation");
            req.set(http::bhttp::field::accept, "application/vnd.pgrst.object+json");
            req.body() = body.dump();
        }
        req.prepare_payload();
        return service_.handle(req);
    }
    json write(const std::string& actor, const std::string& target, const json& body) {
        auto res = send(actor, "POST", target, body);
        EXPECT_LT(res.result_int(), 300) << target << " " << res.body();
        return json::parse(res.body(), nullptr, false);
    }
    void sign_up(const std::string& name) {
        auto res = send("anon", "POST", "/auth/v1/signup", {{"email", name + "@example.com"}, {"password", "password1"}});
        ASSERT_EQ(res.result_int(), 200) << res.body();
        const auto body = json::parse(res.body());
        tokens_[name] = body["access_token"];
        ids_[name] = body["user"]["id"];
    }

    // Every answer is computed, none kept.
    test_support::test_service service_{"streamed-reads", [](http::services& svc) { svc.settings.read_cache_bytes = 0; }, 2};
    std::map<std::string, std::string> tokens_, ids_;
};

TEST_F(streamed_reads, answer_like_whole_rows_for_every_actor) {
    for (const char* name : {"owner", "member", "invitee", "stranger"}) sign_up(name);
    for (const auto& [name, id] : ids_) write(name, "/rest/v1/profiles", {{"id", id}, {"name", name + " \"q\"\n"}});
    const json open = write("owner", "/rest/v1/projects",
                            {{"user_id", ids_["owner"]}, {"title", "Open"}, {"is_public", true}, {"settings", {{"a", 1}}}});
    const json closed = write("owner", "/rest/v1/projects",
                              {{"user_id", ids_["owner"]}, {"title", "Closed"}, {"invite_token_enabled", true}});
    ASSERT_EQ(send("member", "POST", "/rest/v1/rpc/accept_invite_link", {{"p_invite_token", closed["invite_token"]}})
                  .result_int(),
              200);
    for (const json* p : {&open, &closed}) {
        for (int i = 0; i < 3; ++i)
            write("owner", "/rest/v1/chapters",
                  {{"project_id", (*p)["id"]}, {"title", "Ch\t" + std::to_string(i)}, {"order_index", i},
                   {"content", {{"text", "<p>\u00e9 \\ \"</p>"}, {"n", 1.5}}}});
        write("owner", "/rest/v1/world_elements",
              {{"project_id", (*p)["id"]}, {"type", "place"}, {"name", "Town"}, {"attributes", json::array({1, "x"})}});
        write("owner", "/rest/v1/files",
              {{"user_id", ids_["owner"]}, {"project_id", (*p)["id"]}, {"file_name", "a"},
               {"file_path", ids_["owner"] + "/files/" + (*p)["id"].get<std::string>()}, {"file_size", 3}});
        write("owner", "/rest/v1/project_invitations",
              {{"project_id", (*p)["id"]}, {"inviter_id", ids_["owner"]}, {"email", "INVITEE@example.com"}});
    }

    struct table {
        const char* name;
        const char* embed; // a relation, to take the way through whole rows
    };
    const table tables[] = {
        {"projects", "profiles"},        {"chapters", "projects"},          {"world_elements", "projects"},
        {"files", "projects"},           {"project_members", "projects"},   {"project_invitations", "projects"},
        {"document_versions", "projects"},
    };
    const char* const selects[] = {"*", "title,id", "label:title,*", "id,invite_token,user_id"};
    for (const auto& t : tables) {
        for (const char* actor : {"owner", "member", "invitee", "stranger", "anon"}) {
            for (const char* select : selects) {
                const std::string base = std::string("/rest/v1/") + t.name + "?order=id.asc&select=";
                const auto streamed = send(actor, "GET", base + select);
                const auto whole = send(actor, "GET", base + select + "," + t.embed + "(id)");
                SCOPED_TRACE(std::string(t.name) + " as " + actor + " with " + select + ": " + streamed.body());
                ASSERT_EQ(streamed.result_int(), whole.result_int()) << whole.body();
                if (streamed.result_int() != 200) continue;
                json a = json::parse(streamed.body()), b = json::parse(whole.body());
                for (auto& row : b) row.erase(t.embed);
                EXPECT_EQ(a, b);
                EXPECT_EQ(streamed[http::bhttp::field::content_range], whole[http::bhttp::field::content_range]);
            }
        }
    }
    // The case has rows to compare: the owner sees every chapter, a
    // stranger only the open project's, anonymous visitors no invitation.
    EXPECT_EQ(json::parse(send("owner", "GET", "/rest/v1/chapters?select=id").body()).size(), 6u);
    EXPECT_EQ(json::parse(send("stranger", "GET", "/rest/v1/chapters?select=id").body()).size(), 3u);
    EXPECT_EQ(json::parse(send("invitee", "GET", "/rest/v1/project_invitations?select=id").body()).size(), 2u);
    EXPECT_EQ(json::parse(send("anon", "GET", "/rest/v1/project_invitations?select=id").body()).size(), 0u);
}

} // namespace
} // namespace tovik
