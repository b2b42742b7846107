// Frame codec and topic rules of the realtime channels.
#include "realtime/access_rules.hpp"
#include "realtime/protocol.hpp"

#include <gtest/gtest.h>

namespace tovik::realtime {
namespace {

using nlohmann::json;

// A kind-3 frame as the client library builds it.
std::string client_broadcast(std::string_view join_ref, std::string_view ref, std::string_view topic,
                             std::string_view event, std::string_view meta, std::uint8_t encoding,
                             std::string_view payload) {
    std::string out;
    out.push_back(3);
    for (auto part : {join_ref, ref, topic, event, meta}) out.push_back(static_cast<char>(part.size()));
    out.push_back(static_cast<char>(encoding));
    for (auto part : {join_ref, ref, topic, event, meta}) out.append(part);
    out.append(payload);
    return out;
}

TEST(RealtimeProtocol, DecodesBothTextSerialisations) {
    struct row {
        const char* name;
        version v;
        std::string text;
        bool ok;
        std::string topic, event;
    };
    const row rows[] = {
        {"v1 join", version::v1, R"({"topic":"realtime:a","event":"phx_join","payload":{},"ref":"1","join_ref":"1"})", true,
         "realtime:a", "phx_join"},
        {"v1 heartbeat without join_ref", version::v1, R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"7"})",
         true, "phoenix", "heartbeat"},
        {"v2 join", version::v2, R"(["1","1","realtime:a","phx_join",{}])", true, "realtime:a", "phx_join"},
        {"v2 null refs", version::v2, R"([null,"3","phoenix","heartbeat",{}])", true, "phoenix", "heartbeat"},
        {"v1 array is wrong", version::v1, R"(["1","1","realtime:a","phx_join",{}])", false, "", ""},
        {"v2 object is wrong", version::v2, R"({"topic":"a","event":"b"})", false, "", ""},
        {"v2 four elements", version::v2, R"(["1","1","realtime:a","phx_join"])", false, "", ""},
        {"numeric topic", version::v2, R"(["1","1",5,"phx_join",{}])", false, "", ""},
        {"numeric ref", version::v2, R"([1,"1","t","e",{}])", false, "", ""},
        {"not JSON", version::v1, "{topic:", false, "", ""},
        {"empty", version::v2, "", false, "", ""},
        {"nested a million deep", version::v2, R"(["1","1","t","broadcast",{"type":"broadcast","event":"e","payload":)" +
                                                   std::string(1000000, '[') + std::string(1000000, ']') + "}]",
         false, "", ""},
        {"brackets inside strings do not count", version::v2,
         R"(["1","1","t","e",{"s":")" + std::string(1000, '[') + R"(\""}])", true, "t", "e"},
    };
    for (const auto& r : rows) {
        auto d = decode_text(r.text, r.v);
        EXPECT_EQ(d.message.has_value(), r.ok) << r.name;
        if (d.message && r.ok) {
            EXPECT_EQ(d.message->topic, r.topic) << r.name;
            EXPECT_EQ(d.message->event, r.event) << r.name;
        }
        if (!r.ok) EXPECT_FALSE(d.error.empty()) << r.name;
    }
}

TEST(RealtimeProtocol, TextBroadcastKeepsItsUserPayloadAsText) {
    auto d = decode_text(R"(["1","2","realtime:t","broadcast",{"type":"broadcast","event":"message","payload":[0,255,17]}])",
                         version::v2);
    ASSERT_TRUE(d.message);
    EXPECT_TRUE(d.message->is_broadcast);
    EXPECT_EQ(d.message->user_event, "message");
    EXPECT_EQ(d.message->user_payload, "[0,255,17]");
    EXPECT_EQ(d.message->encoding, payload_encoding::json);
}

TEST(RealtimeProtocol, DecodesBinaryBroadcastPushes) {
    const std::string good = client_broadcast("4", "5", "realtime:collab-chapters-x", "awareness", "", 1, "[1,2,3]");
    auto d = decode_binary(good);
    ASSERT_TRUE(d.message) << d.error;
    EXPECT_EQ(d.message->join_ref, "4");
    EXPECT_EQ(d.message->ref, "5");
    EXPECT_EQ(d.message->topic, "realtime:collab-chapters-x");
    EXPECT_EQ(d.message->user_event, "awareness");
    EXPECT_EQ(d.message->user_payload, "[1,2,3]");

    std::string raw_bytes("\x00\xff\x10", 3);
    auto b = decode_binary(client_broadcast("", "", "realtime:t", "e", R"({"k":1})", 0, raw_bytes));
    ASSERT_TRUE(b.message) << b.error;
    EXPECT_TRUE(b.message->join_ref.is_null());
    EXPECT_EQ(b.message->encoding, payload_encoding::binary);
    EXPECT_EQ(b.message->user_payload, raw_bytes);
    EXPECT_EQ(b.message->payload["k"], 1);

    struct row {
        const char* name;
        std::string bytes;
    };
    const row hostile[] = {
        {"empty", ""},
        {"header only part", std::string("\x03\x01", 2)},
        {"wrong kind", client_broadcast("1", "1", "t", "e", "", 1, "{}").replace(0, 1, "\x04")},
        {"sizes beyond the frame", std::string("\x03\x00\x00\xff\x01\x00\x01" "abc", 10)},
        {"unknown encoding", client_broadcast("1", "1", "t", "e", "", 2, "{}")},
        {"JSON payload that is not JSON", client_broadcast("1", "1", "t", "e", "", 1, "{oops")},
        {"metadata that is not an object", client_broadcast("1", "1", "t", "e", "[1]", 1, "{}")},
    };
    for (const auto& h : hostile) EXPECT_FALSE(decode_binary(h.bytes).message) << h.name;
}

TEST(RealtimeProtocol, BroadcastFramesPerSerialisation) {
    broadcast_message json_message("realtime:t", "message", payload_encoding::json, "[1,2]");
    auto v1 = json::parse(json_message.frame(version::v1)->bytes);
    EXPECT_EQ(v1["topic"], "realtime:t");
    EXPECT_EQ(v1["event"], "broadcast");
    EXPECT_EQ(v1["payload"], json::parse(R"({"type":"broadcast","event":"message","payload":[1,2]})"));

    auto v2 = json_message.frame(version::v2);
    ASSERT_TRUE(v2->binary);
    const std::string expected = std::string("\x04\x0a\x07\x00\x01", 5) + "realtime:t" + "message" + "[1,2]";
    EXPECT_EQ(v2->bytes, expected);
    EXPECT_EQ(json_message.frame(version::v2), v2) << "built once and shared";

    broadcast_message raw("realtime:t", "e", payload_encoding::binary, std::string("\x00\x01", 2));
    EXPECT_EQ(raw.frame(version::v1), nullptr) << "raw bytes cannot travel as JSON objects";
    EXPECT_TRUE(raw.frame(version::v2)->binary);
}

TEST(RealtimeProtocol, RepliesEchoRefs) {
    auto v1 = json::parse(encode_reply(version::v1, "3", "9", "realtime:t", false, {{"reason", "no"}}));
    EXPECT_EQ(v1, json::parse(R"({"join_ref":"3","ref":"9","topic":"realtime:t","event":"phx_reply",
                                  "payload":{"status":"error","response":{"reason":"no"}}})"));
    auto v2 = json::parse(encode_reply(version::v2, nullptr, "9", "phoenix", true, json::object()));
    EXPECT_EQ(v2, json::parse(R"([null,"9","phoenix","phx_reply",{"status":"ok","response":{}}])"));
}

TEST(RealtimeTopics, OnlyCollabAndPresenceTopicsParse) {
    struct row {
        const char* name;
        std::string topic;
        bool ok;
        topic_info::kind what;
        std::string table, id;
    };
    const std::string id = "0b6f7a52-8d0e-4a59-9d0c-3a4b5c6d7e8f";
    const row rows[] = {
        {"chapter", "realtime:collab-chapters-" + id, true, topic_info::kind::collab, "chapters", id},
        {"world element", "realtime:collab-world_elements-" + id, true, topic_info::kind::collab, "world_elements", id},
        {"presence", "realtime:presence-" + id, true, topic_info::kind::presence, "", id},
        {"no prefix", "collab-chapters-" + id, false, {}, "", ""},
        {"table off the list", "realtime:collab-profiles-" + id, false, {}, "", ""},
        {"table prefix only", "realtime:collab-chapters", false, {}, "", ""},
        {"empty id", "realtime:collab-chapters-", false, {}, "", ""},
        {"quote in id", "realtime:collab-chapters-a'b", false, {}, "", ""},
        {"sql in table", "realtime:collab-chapters;drop-" + id, false, {}, "", ""},
        {"empty presence id", "realtime:presence-", false, {}, "", ""},
        {"other topic", "realtime:room1", false, {}, "", ""},
        {"too long", "realtime:presence-" + std::string(300, 'a'), false, {}, "", ""},
    };
    for (const auto& r : rows) {
        auto t = parse_topic(r.topic);
        ASSERT_EQ(t.has_value(), r.ok) << r.name;
        if (!t) continue;
        EXPECT_EQ(t->what, r.what) << r.name;
        EXPECT_EQ(t->table, r.table) << r.name;
        EXPECT_EQ(t->id, r.id) << r.name;
    }
}

} // namespace
} // namespace tovik::realtime
