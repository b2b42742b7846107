// Account changes that decide who an address and a session belong to:
// confirmation of a new address, lapsed sign-ups, and the sessions a new
// password leaves behind. Each case states the fault it guards.
#include "test_service.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <sstream>

namespace tovik {
namespace {

using nlohmann::json;

class account_service {
public:
    explicit account_service(bool confirm)
        : service_("accounts", [confirm](http::services& s) { s.settings.require_email_confirmation = confirm; }) {}

    http::response send(const std::string& method, const std::string& target, const std::string& token = "",
                        const json& body = nullptr) {
        http::request req = test_support::test_service::request(method, target, token);
        if (target.starts_with("/rest/v1/") && !target.starts_with("/rest/v1/rpc/"))
            req.set("Prefer", "return=representation");
        if (!body.is_null()) {
            req.set(http::bhttp::field::content_type, "application/json");
            req.body() = body.dump();
        }
        req.prepare_payload();
        // Links are written to the log in place of mails; keep what was written.
        std::ostringstream captured;
        auto* old = std::cerr.rdbuf(captured.rdbuf());
        auto res = service_.handle(req);
        std::cerr.rdbuf(old);
        log_ += captured.str();
        return res;
    }

    // The newest link of `type` written for `email`, as a path with query.
    std::string last_link(const std::string& email, const std::string& type) const {
        const std::regex line("auth: confirm " + std::regex_replace(email, std::regex(R"([.+])"), R"(\$&)") +
                              R"(: http://localhost(/auth/v1/verify\?type=)" + type + R"(&token=[A-Za-z0-9_-]+))");
        std::string found;
        for (std::sregex_iterator it(log_.begin(), log_.end(), line), end; it != end; ++it) found = (*it)[1];
        return found;
    }

    // Opens a link; answers the access token it hands over (empty when refused).
    std::string open_link(const std::string& link) {
        auto res = send("GET", link);
        if (res.result_int() != 303) return {};
        const std::string location(res[http::bhttp::field::location]);
        std::smatch m;
        return std::regex_search(location, m, std::regex("access_token=([^&]+)")) ? m[1].str() : std::string();
    }

    // A confirmed account; answers its access token.
    std::string confirmed_account(const std::string& email, bool confirm) {
        auto res = send("POST", "/auth/v1/signup", "", {{"email", email}, {"password", "password1"}});
        EXPECT_EQ(res.result_int(), 200) << res.body();
        if (!confirm) return json::parse(res.body())["access_token"];
        return open_link(last_link(email, "signup"));
    }

    std::string email_of(const std::string& token) {
        return json::parse(send("GET", "/auth/v1/user", token).body()).value("email", "");
    }

    db::database& database() { return service_.database(); }

private:
    test_support::test_service service_;
    std::string log_;
};

// Fault guarded: with confirmation required, a changed address took effect at
// once and stayed "confirmed", so anyone could claim an address (and the
// invitations sent to it) without holding its mailbox.
TEST(account_changes, a_new_address_counts_only_after_its_link_is_opened) {
    account_service s(true);
    const std::string owner = s.confirmed_account("owner@example.com", true);
    const std::string taker = s.confirmed_account("taker@example.com", true);
    ASSERT_FALSE(owner.empty());
    ASSERT_FALSE(taker.empty());
    auto created = s.send("POST", "/rest/v1/projects?select=id", owner,
                          {{"user_id", json::parse(s.send("GET", "/auth/v1/user", owner).body())["id"]}, {"title", "B"}});
    ASSERT_EQ(created.result_int(), 201) << created.body();
    const std::string project_id = json::parse(created.body())[0]["id"];
    auto invited = s.send("POST", "/rest/v1/project_invitations?select=id", owner,
                          {{"project_id", project_id}, {"email", "Victim@example.com"}, {"role", "editor"}});
    ASSERT_EQ(invited.result_int(), 201) << invited.body();
    const std::string invitation = json::parse(invited.body())[0]["id"];

    auto changed = s.send("PUT", "/auth/v1/user", taker, {{"email", "victim@example.com"}});
    ASSERT_EQ(changed.result_int(), 200) << changed.body();
    EXPECT_EQ(json::parse(changed.body())["email"], "taker@example.com");
    EXPECT_EQ(json::parse(changed.body())["new_email"], "victim@example.com");
    EXPECT_EQ(s.email_of(taker), "taker@example.com");

    // Before the link: the invitation is neither visible nor accepted.
    EXPECT_EQ(s.send("GET", "/rest/v1/project_invitations?select=id", taker).body(), "[]");
    auto early = s.send("POST", "/rest/v1/rpc/accept_invitation", taker, {{"invitation_id", invitation}});
    EXPECT_EQ(early.result_int(), 400) << early.body();
    EXPECT_EQ(s.send("POST", "/auth/v1/token?grant_type=password", "",
                     {{"email", "victim@example.com"}, {"password", "password1"}})
                  .result_int(),
              400);

    // The link went to the new address; opening it makes the change.
    const std::string link = s.last_link("victim@example.com", "email_change");
    ASSERT_FALSE(link.empty());
    EXPECT_FALSE(s.open_link(link).empty());
    EXPECT_EQ(s.email_of(taker), "victim@example.com");
    EXPECT_TRUE(s.open_link(link).empty()) << "a link works once";
    auto accepted = s.send("POST", "/rest/v1/rpc/accept_invitation", taker, {{"invitation_id", invitation}});
    EXPECT_EQ(accepted.result_int(), 200) << accepted.body();
}

// Fault guarded: an unconfirmed sign-up held its address for ever, so a
// stranger could keep the real owner from ever registering.
TEST(account_changes, an_unconfirmed_sign_up_sends_a_fresh_link_and_lapses_after_a_day) {
    account_service s(true);
    const json squat = {{"email", "owner@example.com"}, {"password", "squatter1"}};
    ASSERT_EQ(s.send("POST", "/auth/v1/signup", "", squat).result_int(), 200);
    const std::string first = s.last_link("owner@example.com", "signup");

    const json again = {{"email", "owner@example.com"}, {"password", "realowner1"}};
    auto repeated = s.send("POST", "/auth/v1/signup", "", again);
    EXPECT_EQ(repeated.result_int(), 422);
    EXPECT_EQ(json::parse(repeated.body())["msg"], "User already registered");
    const std::string fresh = s.last_link("owner@example.com", "signup");
    ASSERT_FALSE(fresh.empty());
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(s.open_link(first).empty()) << "an earlier link stops working";
    EXPECT_FALSE(s.open_link(fresh).empty());
    EXPECT_EQ(s.send("POST", "/auth/v1/token?grant_type=password", "", again).result_int(), 200);
    EXPECT_EQ(s.send("POST", "/auth/v1/token?grant_type=password", "", squat).result_int(), 400);

    // A day later an unconfirmed account no longer holds its address.
    ASSERT_EQ(s.send("POST", "/auth/v1/signup", "", {{"email", "late@example.com"}, {"password", "squatter1"}})
                  .result_int(),
              200);
    const std::string stale = s.last_link("late@example.com", "signup");
    s.database().transact(true, [](db::connection& c) {
        c.execute("UPDATE auth_users SET created_at = '2020-01-01T00:00:00.000000+00:00' WHERE email = 'late@example.com'");
    });
    EXPECT_TRUE(s.open_link(stale).empty()) << "a lapsed link is refused";
    auto anew = s.send("POST", "/auth/v1/signup", "", {{"email", "late@example.com"}, {"password", "realowner1"}});
    EXPECT_EQ(anew.result_int(), 200) << anew.body();
    EXPECT_FALSE(s.open_link(s.last_link("late@example.com", "signup")).empty());
}

// Fault guarded: a new password left every other session and refresh token
// alive, so whoever had stolen one kept the account.
TEST(account_changes, a_new_password_ends_the_other_sessions) {
    account_service s(false);
    const std::string mine = s.confirmed_account("user@example.com", false);
    auto other = s.send("POST", "/auth/v1/token?grant_type=password", "",
                        {{"email", "user@example.com"}, {"password", "password1"}});
    ASSERT_EQ(other.result_int(), 200);
    const json stolen = json::parse(other.body());
    ASSERT_EQ(s.send("PUT", "/auth/v1/user", mine, {{"password", "password2"}}).result_int(), 200);
    EXPECT_EQ(s.send("GET", "/auth/v1/user", mine).result_int(), 200) << "the session that changed it stays";
    EXPECT_EQ(s.send("GET", "/auth/v1/user", stolen["access_token"]).result_int(), 403);
    EXPECT_EQ(s.send("POST", "/auth/v1/token?grant_type=refresh_token", "", {{"refresh_token", stolen["refresh_token"]}})
                  .result_int(),
              400);
    // Metadata changes alone end nothing.
    auto third = json::parse(s.send("POST", "/auth/v1/token?grant_type=password", "",
                                    {{"email", "user@example.com"}, {"password", "password2"}})
                                 .body());
    ASSERT_EQ(s.send("PUT", "/auth/v1/user", mine, {{"data", {{"a", 1}}}}).result_int(), 200);
    EXPECT_EQ(s.send("GET", "/auth/v1/user", third["access_token"]).result_int(), 200);
}

} // namespace
} // namespace tovik
