// The hub alone: fan-out to live subscribers only, the sender flag, and the
// presence state and diffs in the shape the client library reads.
#include "realtime/hub.hpp"

#include <gtest/gtest.h>

namespace tovik::realtime {
namespace {

using nlohmann::json;

struct recorder final : subscriber {
    std::vector<std::pair<std::string, bool>> broadcasts; // event, is_own
    std::vector<json> diffs;
    void deliver_broadcast(std::shared_ptr<const broadcast_message> m, bool is_own) override {
        broadcasts.emplace_back(m->event(), is_own);
    }
    void deliver_presence(const std::string&, std::shared_ptr<const json> diff) override { diffs.push_back(*diff); }
    void recheck_rights() override { ++rechecks; }
    int rechecks = 0;
};

std::shared_ptr<const broadcast_message> message(const std::string& topic, const std::string& event) {
    return std::make_shared<const broadcast_message>(topic, event, payload_encoding::json, "[1]");
}

TEST(RealtimeHub, FansOutToLiveSubscribersAndMarksTheSender) {
    hub h;
    auto a = std::make_shared<recorder>(), b = std::make_shared<recorder>(), other = std::make_shared<recorder>();
    h.subscribe("t", 1, a);
    h.subscribe("t", 2, b);
    h.subscribe("u", 3, other);
    h.publish(message("t", "message"), 1);
    EXPECT_EQ(a->broadcasts, (std::vector<std::pair<std::string, bool>>{{"message", true}}));
    EXPECT_EQ(b->broadcasts, (std::vector<std::pair<std::string, bool>>{{"message", false}}));
    EXPECT_TRUE(other->broadcasts.empty());

    // A subscriber that went away is skipped, not kept alive.
    std::weak_ptr<recorder> gone = b;
    b.reset();
    EXPECT_TRUE(gone.expired());
    h.publish(message("t", "awareness"), 0);
    EXPECT_EQ(a->broadcasts.size(), 2u);
    EXPECT_EQ(h.subscriber_count("t"), 1u);

    h.unsubscribe("t", 1);
    h.publish(message("t", "late"), 0);
    EXPECT_EQ(a->broadcasts.size(), 2u);
    EXPECT_EQ(h.subscriber_count("t"), 0u);
}

TEST(RealtimeHub, PresenceStateAndDiffs) {
    hub h;
    auto a = std::make_shared<recorder>(), b = std::make_shared<recorder>();
    EXPECT_EQ(h.subscribe("p", 1, a), json::object());
    h.track("p", 1, "alice", {{"name", "Alice"}});
    ASSERT_EQ(a->diffs.size(), 1u) << "the tracker sees its own join";
    EXPECT_EQ(a->diffs[0]["joins"]["alice"]["metas"][0]["name"], "Alice");
    EXPECT_EQ(a->diffs[0]["leaves"], json::object());
    const json first_ref = a->diffs[0]["joins"]["alice"]["metas"][0]["phx_ref"];

    // A joiner gets the full state at once.
    json state = h.subscribe("p", 2, b);
    EXPECT_EQ(state["alice"]["metas"].size(), 1u);
    EXPECT_EQ(state["alice"]["metas"][0]["phx_ref"], first_ref);

    // Tracking again replaces the entry: one diff with a leave and a join
    // that points back at the entry it replaces.
    h.track("p", 1, "alice", {{"name", "Alice"}, {"activeTabId", "x"}});
    ASSERT_EQ(b->diffs.size(), 1u);
    EXPECT_EQ(b->diffs[0]["leaves"]["alice"]["metas"][0]["phx_ref"], first_ref);
    EXPECT_EQ(b->diffs[0]["joins"]["alice"]["metas"][0]["phx_ref_prev"], first_ref);
    EXPECT_EQ(b->diffs[0]["joins"]["alice"]["metas"][0]["activeTabId"], "x");

    // Leaving (or a dropped socket) tells the others.
    h.unsubscribe("p", 1);
    ASSERT_EQ(b->diffs.size(), 2u);
    EXPECT_EQ(b->diffs[1]["joins"], json::object());
    EXPECT_TRUE(b->diffs[1]["leaves"].contains("alice"));
    EXPECT_EQ(h.subscribe("p", 3, a), json::object());

    // Untrack without presence sends nothing.
    h.untrack("p", 2);
    EXPECT_EQ(b->diffs.size(), 2u);
}

// What goes to the other instances: this instance's own broadcasts and
// presence changes, once each; nothing that came from elsewhere (it would
// echo between instances for ever). Remote presences join the state a
// local joiner sees and leave with diffs like local ones.
TEST(RealtimeHub, RelaysOwnChangesAndMergesRemotePresence) {
    struct log_relay final : relay {
        std::vector<std::string> calls;
        void broadcast(const broadcast_message& m) override { calls.push_back("broadcast " + m.event()); }
        void tracked(const std::string& topic, std::uint64_t owner, const std::string& key, const json& meta) override {
            EXPECT_FALSE(meta.contains("phx_ref"));
            calls.push_back("track " + topic + " " + std::to_string(owner) + " " + key);
        }
        void untracked(const std::string& topic, std::uint64_t owner) override {
            calls.push_back("untrack " + topic + " " + std::to_string(owner));
        }
    };
    hub h;
    auto r = std::make_shared<log_relay>();
    h.set_relay(r);
    auto a = std::make_shared<recorder>();
    const std::uint64_t remote = hub::k_first_remote_owner + 7;

    h.track_from_elsewhere("p", remote, "bob", {{"name", "Bob"}, {"phx_ref", "9"}});
    const json state = h.subscribe("p", 1, a);
    ASSERT_TRUE(state.contains("bob")) << state.dump();
    EXPECT_EQ(state["bob"]["metas"][0]["name"], "Bob");
    h.track("p", 1, "alice", {{"name", "Alice"}});
    h.publish(message("p", "message"), 1);
    h.publish_from_elsewhere(message("p", "remote"));
    EXPECT_EQ(a->broadcasts, (std::vector<std::pair<std::string, bool>>{{"message", true}, {"remote", false}}));

    ASSERT_EQ(h.local_presences().size(), 1u) << "only this instance's entries are announced";
    EXPECT_EQ(h.local_presences()[0].key, "alice");

    h.untrack_from_elsewhere("p", remote);
    ASSERT_EQ(a->diffs.size(), 2u);
    EXPECT_TRUE(a->diffs[1]["leaves"].contains("bob"));
    h.unsubscribe("p", 1);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"track p 1 alice", "broadcast message", "untrack p 1"}));
}

} // namespace
} // namespace tovik::realtime
