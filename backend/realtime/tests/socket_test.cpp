// Sockets driven in-process against a temporary data folder: who may join
// which topic, who may broadcast an edit, many sockets on two I/O threads,
// and a socket that stops reading while the others go on.
#include "auth/jwt.hpp"
#include "core/util.hpp"
#include "db/schema.hpp"
#include "db/sqlite/sqlite_database.hpp"
#include "access/rights_changes.hpp"
#include "realtime/gateway.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace tovik::realtime {
namespace {

namespace fs = std::filesystem;
namespace websocket = beast::websocket;
namespace bhttp = beast::http;
using nlohmann::json;
using tcp = net::ip::tcp;

constexpr const char* k_key = "test-publishable-key";
constexpr const char* k_secret = "a-signing-secret-of-at-least-thirty-two-bytes";

const std::string k_owner = "11111111-1111-4111-8111-111111111111";
const std::string k_stranger = "22222222-2222-4222-8222-222222222222";
const std::string k_private_project = "33333333-3333-4333-8333-333333333333";
const std::string k_private_chapter = "44444444-4444-4444-8444-444444444444";
const std::string k_public_project = "55555555-5555-4555-8555-555555555555";
const std::string k_public_chapter = "66666666-6666-4666-8666-666666666666";

// Everything else answers 404: only the realtime side is under test.
struct nothing_else final : http::handler {
    http::admission admit(const http::request_header&, const std::string&) override {
        return http::admission{std::nullopt, 1 << 20, std::nullopt, nullptr};
    }
    http::response handle(http::request& req, const std::string&, const http::spooled_body*,
                          std::unique_ptr<http::body_source>*) override {
        return http::response(bhttp::status::not_found, req.version());
    }
};

class service_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tovik-realtime-" + new_uuid());
        fs::create_directories(dir_);
        db_ = std::make_unique<db::sqlite_database>((dir_ / "tovik.db").string());
        db::migrate_sqlite(*db_);
        const std::string now = now_timestamp();
        db_->transact(true, [&](db::connection& c) {
            for (const auto& [user, session] : {std::pair{k_owner, std::string("s-owner")}, {k_stranger, "s-stranger"}}) {
                c.execute("INSERT INTO auth_users (id, email, password_hash, created_at, updated_at) VALUES (?, ?, 'x', ?, ?)",
                          {user, user + "@example.com", now, now});
                c.execute("INSERT INTO auth_sessions (id, user_id, created_at, refreshed_at) VALUES (?, ?, ?, ?)",
                          {session, user, now, now});
            }
            c.execute("INSERT INTO projects (id, user_id, title, is_public, created_at, updated_at) VALUES (?, ?, 'p', 0, ?, ?)",
                      {k_private_project, k_owner, now, now});
            c.execute("INSERT INTO projects (id, user_id, title, is_public, public_role, created_at, updated_at) "
                      "VALUES (?, ?, 'q', 1, 'viewer', ?, ?)",
                      {k_public_project, k_owner, now, now});
            for (const auto& [chapter, project] : {std::pair{k_private_chapter, k_private_project}, {k_public_chapter, k_public_project}})
                c.execute("INSERT INTO chapters (id, project_id, title, order_index, created_at, updated_at) VALUES (?, ?, 'c', 0, ?, ?)",
                          {chapter, project, now, now});
        });
        service_ = std::make_shared<realtime_service>(*db_, k_secret, k_key);
        for (auto& c : contexts_) {
            c = std::make_unique<net::io_context>(1);
            guards_.push_back(net::make_work_guard(*c));
        }
        server_ = std::make_unique<http::server>(std::vector<net::io_context*>{contexts_[0].get(), contexts_[1].get()},
                                                 tcp::endpoint(net::ip::make_address("127.0.0.1"), 0),
                                                 with_realtime(std::make_shared<nothing_else>(), service_));
        server_->start();
        port_ = server_->local_endpoint().port();
        for (auto& c : contexts_) threads_.emplace_back([ctx = c.get()] { ctx->run(); });
    }

    void TearDown() override {
        for (auto& c : contexts_) c->stop();
        for (auto& t : threads_) t.join();
        server_.reset();
        db_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string token(const std::string& user, const std::string& session, std::int64_t expires_in = 3600) {
        return auth::sign_jwt({{"sub", user}, {"session_id", session}, {"exp", unix_now() + expires_in}, {"role", "authenticated"}},
                              k_secret);
    }

    fs::path dir_;
    std::unique_ptr<db::sqlite_database> db_;
    std::shared_ptr<realtime_service> service_;
    std::unique_ptr<net::io_context> contexts_[2];
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards_;
    std::vector<std::thread> threads_;
    std::unique_ptr<http::server> server_;
    unsigned short port_ = 0;
};

// A client speaking serialisation 2.0.0 (JSON arrays), with its own I/O
// context so that reads can have deadlines.
class client {
public:
    explicit client(unsigned short port, int receive_buffer = 0) : ws_(ioc_) {
        auto& sock = beast::get_lowest_layer(ws_).socket();
        sock.open(tcp::v4());
        if (receive_buffer > 0) sock.set_option(net::socket_base::receive_buffer_size(receive_buffer));
        sock.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        ws_.read_message_max(64 << 20);
        ws_.handshake("127.0.0.1", std::string("/realtime/v1/websocket?apikey=") + k_key + "&vsn=2.0.0");
    }

    void send(const json& message) {
        ws_.text(true);
        ws_.write(net::buffer(message.dump()));
    }

    // The next message, or nothing when the socket ends or the deadline passes.
    std::optional<std::string> read(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        std::optional<std::string> out;
        bool done = false;
        ws_.async_read(buffer_, [&](beast::error_code ec, std::size_t) {
            done = true;
            if (!ec) out = beast::buffers_to_string(buffer_.data());
            buffer_.consume(buffer_.size());
        });
        ioc_.restart();
        ioc_.run_for(deadline);
        if (!done) {
            beast::get_lowest_layer(ws_).close();
            ioc_.restart();
            ioc_.run();
        }
        return out;
    }

    // The reply to `ref` (skipping other traffic).
    json reply_to(const std::string& ref) {
        for (;;) {
            auto m = read();
            if (!m) return json();
            if (m->empty() || m->front() != '[') continue; // a binary broadcast
            auto j = json::parse(*m);
            if (j[3] == "phx_reply" && j[1] == ref) return j[4];
        }
    }

    json join(const std::string& topic, const std::string& access_token, const json& config = json::object()) {
        const std::string ref = std::to_string(next_ref_++);
        json payload = {{"config", config}};
        if (!access_token.empty()) payload["access_token"] = access_token;
        send(json::array({ref, ref, "realtime:" + topic, "phx_join", payload}));
        join_refs_[topic] = ref;
        return reply_to(ref);
    }

    // Sends a raw text frame of `bytes` bytes (a JSON array of numbers).
    void send_large(std::size_t bytes) {
        std::string text = "[";
        while (text.size() + 3 < bytes) text += "1,";
        text += "1]";
        ws_.text(true);
        beast::error_code ec;
        ws_.write(net::buffer(text), ec);
    }

    // Reads until `event` arrives on `topic` (true) or the socket ends or
    // falls silent (false).
    bool wait_for(const std::string& topic, const std::string& event, std::chrono::milliseconds deadline) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            auto m = read(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            if (!m) return false;
            if (m->empty() || m->front() != '[') continue;
            auto j = json::parse(*m);
            if (j[2] == "realtime:" + topic && j[3] == event) return true;
        }
        return false;
    }

    json presence(const std::string& topic, const json& meta) {
        const std::string ref = std::to_string(next_ref_++);
        send(json::array({join_refs_[topic], ref, "realtime:" + topic, "presence",
                          {{"type", "presence"}, {"event", "track"}, {"payload", meta}}}));
        return reply_to(ref);
    }

    // Whether the server has closed this socket (a read ends at once).
    bool closed_by_server(std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end)
            if (!read(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())))
                return std::chrono::steady_clock::now() < end;
        return false;
    }

    json broadcast(const std::string& topic, const std::string& event, const json& payload, bool want_reply) {
        const std::string ref = std::to_string(next_ref_++);
        send(json::array({join_refs_[topic], ref, "realtime:" + topic, "broadcast",
                          {{"type", "broadcast"}, {"event", event}, {"payload", payload}}}));
        return want_reply ? reply_to(ref) : json();
    }

private:
    net::io_context ioc_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    int next_ref_ = 1;
    std::map<std::string, std::string> join_refs_;
};

using RealtimeSocket = service_fixture;

TEST_F(RealtimeSocket, JoinsFollowTheRowRules) {
    const std::string owner = token(k_owner, "s-owner"), stranger = token(k_stranger, "s-stranger");
    struct row {
        const char* name;
        std::string topic;
        std::string token;
        bool ok;
    };
    const row rows[] = {
        {"owner, own chapter", "collab-chapters-" + k_private_chapter, owner, true},
        {"stranger, private chapter", "collab-chapters-" + k_private_chapter, stranger, false},
        {"anonymous, private chapter", "collab-chapters-" + k_private_chapter, "", false},
        {"publishable key as token is anonymous", "collab-chapters-" + k_private_chapter, k_key, false},
        {"anonymous, public chapter", "collab-chapters-" + k_public_chapter, "", true},
        {"chapter id under the wrong table", "collab-world_elements-" + k_private_chapter, owner, false},
        {"owner, presence", "presence-" + k_private_project, owner, true},
        {"stranger, presence", "presence-" + k_private_project, stranger, false},
        {"expired token", "collab-chapters-" + k_private_chapter, token(k_owner, "s-owner", -1), false},
        {"session that does not exist", "collab-chapters-" + k_private_chapter, token(k_owner, "s-gone"), false},
        {"token signed by someone else", "collab-chapters-" + k_private_chapter,
         auth::sign_jwt({{"sub", k_owner}, {"session_id", "s-owner"}, {"exp", unix_now() + 60}}, "another-secret-another-secret-another"), false},
        {"not a token", "collab-chapters-" + k_private_chapter, "abc.def.ghi", false},
        {"unknown topic", "room1", owner, false},
        {"quote in the id", "collab-chapters-x' OR '1'='1", owner, false},
    };
    client c(port_);
    for (const auto& r : rows) {
        json answer = c.join(r.topic, r.token);
        ASSERT_TRUE(answer.is_object()) << r.name;
        EXPECT_EQ(answer["status"] == "ok", r.ok) << r.name << ": " << answer.dump();
        if (!r.ok) EXPECT_TRUE(answer["response"]["reason"].is_string()) << r.name;
    }
}

TEST_F(RealtimeSocket, EditsNeedWriteAccessAndSigningOutEndsThem) {
    const std::string topic_public = "collab-chapters-" + k_public_chapter;
    client visitor(port_), owner(port_);
    ASSERT_EQ(visitor.join(topic_public, "", {{"broadcast", {{"ack", true}}}})["status"], "ok");
    ASSERT_EQ(owner.join(topic_public, token(k_owner, "s-owner"), {{"broadcast", {{"ack", true}}}})["status"], "ok");
    EXPECT_EQ(visitor.broadcast(topic_public, "message", json::array({1}), true)["status"], "error")
        << "a visitor of a project whose public role is viewer may not edit";
    EXPECT_EQ(visitor.broadcast(topic_public, "awareness", json::array({2}), true)["status"], "error")
        << "awareness speaks for the record too: a reader may not send it";
    EXPECT_EQ(owner.broadcast(topic_public, "message", json::array({3}), true)["status"], "ok");

    // The owner signs out: the next edit after the recheck interval is refused
    // and the channel ends.
    db_->transact(true, [](db::connection& c) { c.execute("DELETE FROM auth_sessions WHERE id = 's-owner'", {}); });
    std::this_thread::sleep_for(service_->limits.write_recheck + std::chrono::milliseconds(100));
    owner.broadcast(topic_public, "message", json::array({4}), false);
    bool closed = false;
    while (auto m = owner.read()) {
        if (m->empty() || m->front() != '[') continue;
        auto j = json::parse(*m);
        if (j[3] == "phx_close") {
            closed = true;
            break;
        }
    }
    EXPECT_TRUE(closed);
}

TEST_F(RealtimeSocket, ManySocketsOnTwoThreadsAllReceive) {
    const std::string topic = "collab-chapters-" + k_public_chapter;
    constexpr int k_sockets = 200;
    std::vector<std::unique_ptr<client>> clients;
    for (int i = 0; i < k_sockets; ++i) {
        clients.push_back(std::make_unique<client>(port_));
        // The first one, which sends, may edit the record.
        ASSERT_EQ(clients.back()->join(topic, i == 0 ? token(k_owner, "s-owner") : "")["status"], "ok") << i;
    }
    EXPECT_EQ(service_->topics.subscriber_count("realtime:" + topic), static_cast<std::size_t>(k_sockets));
    clients[0]->broadcast(topic, "awareness", json::array({42}), false);
    for (int i = 1; i < k_sockets; ++i) {
        std::optional<std::string> m;
        // Skip the presence state that followed the join; broadcasts come
        // as binary frames (kind 4) in this serialisation.
        do m = clients[i]->read();
        while (m && (m->empty() || m->front() != '\x04'));
        ASSERT_TRUE(m) << i;
        EXPECT_NE(m->find("[42]"), std::string::npos) << i;
    }
    clients.clear();
    // Closed sockets leave their topics.
    for (int i = 0; i < 100 && service_->topics.subscriber_count("realtime:" + topic) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(service_->topics.subscriber_count("realtime:" + topic), 0u);
}

TEST_F(RealtimeSocket, ASocketThatStopsReadingIsClosedWhileOthersKeepUp) {
    service_->limits.max_queued_frames = 64;
    service_->limits.max_queued_bytes = 1 << 20;
    const std::string topic = "collab-chapters-" + k_public_chapter;
    client sender(port_), reader(port_), slow(port_, 4096);
    ASSERT_EQ(sender.join(topic, token(k_owner, "s-owner"))["status"], "ok");
    for (auto* c : {&reader, &slow}) ASSERT_EQ(c->join(topic, "")["status"], "ok");
    ASSERT_TRUE(reader.read()); // presence state
    const std::string chunk(8192, 'x');
    constexpr int k_messages = 2000; // 16 MB, far beyond the slow socket's allowance
    for (int i = 0; i < k_messages; ++i) {
        sender.broadcast(topic, "awareness", {{"i", i}, {"chunk", chunk}}, false);
        auto m = reader.read();
        ASSERT_TRUE(m) << "the reading client stalled at " << i;
        ASSERT_NE(m->find("\"i\":" + std::to_string(i) + "}"), std::string::npos) << "out of order at " << i;
    }
    int got = 0;
    while (slow.read(std::chrono::seconds(5))) ++got;
    EXPECT_LT(got, k_messages) << "the slow socket should have been cut off";
}

// Fault guarded: every frame was read up to 32 MB and parsed before any
// right was checked, so anonymous sockets could make the service hold and
// parse gigabytes. Only a socket holding a channel it may edit may send
// large messages now.
TEST_F(RealtimeSocket, LargeMessagesOnlyFromSocketsThatMayEdit) {
    const std::string own = "collab-chapters-" + k_private_chapter;
    const std::string open = "collab-chapters-" + k_public_chapter;
    const std::size_t large = service_->limits.max_control_message_bytes * 4;
    struct row {
        const char* name;
        std::string topic; // empty: joins nothing
        bool owner;
        bool kept;
    };
    const row rows[] = {
        {"anonymous, joined nothing", "", false, false},
        {"anonymous reader of a public chapter", open, false, false},
        {"owner of the chapter", own, true, true},
    };
    for (const auto& r : rows) {
        client c(port_);
        if (!r.topic.empty()) ASSERT_EQ(c.join(r.topic, r.owner ? token(k_owner, "s-owner") : "")["status"], "ok") << r.name;
        c.send_large(large);
        if (r.kept) {
            // Still served: a heartbeat is answered.
            c.send(json::array({nullptr, "hb", "phoenix", "heartbeat", json::object()}));
            EXPECT_EQ(c.reply_to("hb")["status"], "ok") << r.name;
            EXPECT_EQ(service_->decoding_bytes.load(), 0u) << "the shared budget is given back";
        } else {
            EXPECT_TRUE(c.closed_by_server()) << r.name;
        }
    }
    // Small messages of any socket are still read.
    client small(port_);
    small.send(json::array({nullptr, "hb", "phoenix", "heartbeat", json::object()}));
    EXPECT_EQ(small.reply_to("hb")["status"], "ok");
}

// Fault guarded: rights were checked again only on a heartbeat, a token
// update or the socket's own edit, so a removed member, or a visitor of a
// project made private, kept receiving its broadcasts.
TEST_F(RealtimeSocket, LosingAccessEndsJoinedChannelsAtOnce) {
    watch_rights(service_, *contexts_[0]);
    const std::string now = now_timestamp();
    db_->transact(true, [&](db::connection& c) {
        c.execute("INSERT INTO project_members (id, project_id, user_id, role, created_at, updated_at) VALUES "
                  "('m1', ?, ?, 'viewer', ?, ?)",
                  {k_private_project, k_stranger, now, now});
    });
    const std::string members_chapter = "collab-chapters-" + k_private_chapter;
    const std::string public_chapter = "collab-chapters-" + k_public_chapter;
    client member(port_), visitor(port_);
    ASSERT_EQ(member.join(members_chapter, token(k_stranger, "s-stranger"))["status"], "ok");
    ASSERT_EQ(visitor.join(public_chapter, "")["status"], "ok");

    struct change {
        const char* name;
        const char* sql;
        client* loser;
        std::string topic;
    };
    const change changes[] = {
        {"membership removed", "DELETE FROM project_members WHERE id = 'm1'", &member, members_chapter},
        {"project made private", "UPDATE projects SET is_public = 0", &visitor, public_chapter},
    };
    for (const auto& ch : changes) {
        db_->transact(true, [&](db::connection& c) {
            c.execute(ch.sql, {});
            access::rights_may_have_shrunk();
        });
        EXPECT_TRUE(ch.loser->wait_for(ch.topic, "phx_close", std::chrono::seconds(5))) << ch.name;
    }
    EXPECT_EQ(service_->topics.subscriber_count("realtime:" + members_chapter), 0u);
    EXPECT_EQ(service_->topics.subscriber_count("realtime:" + public_chapter), 0u);
}

// Fault guarded: the presence of a public project admitted every visitor,
// so anybody holding the link could watch who of its members worked on
// what. Reading a project's content is not enough; only its owner and
// members may join.
TEST_F(RealtimeSocket, PresenceIsForOwnerAndMembersOnly) {
    const std::string now = now_timestamp();
    db_->transact(true, [&](db::connection& c) {
        c.execute("INSERT INTO project_members (id, project_id, user_id, role, created_at, updated_at) VALUES "
                  "('m1', ?, ?, 'viewer', ?, ?)",
                  {k_private_project, k_stranger, now, now});
    });
    const std::string owner = token(k_owner, "s-owner"), member = token(k_stranger, "s-stranger");
    struct row {
        const char* name;
        std::string project;
        std::string token;
        bool ok;
    };
    const row rows[] = {
        {"owner, private project", k_private_project, owner, true},
        {"viewer member, private project", k_private_project, member, true},
        {"owner, public project", k_public_project, owner, true},
        {"signed-in visitor who is no member, public project", k_public_project, member, false},
        {"anonymous visitor, public project", k_public_project, "", false},
        {"publishable key as token, public project", k_public_project, k_key, false},
    };
    client c(port_);
    for (const auto& r : rows) {
        json answer = c.join("presence-" + r.project, r.token);
        ASSERT_TRUE(answer.is_object()) << r.name;
        EXPECT_EQ(answer["status"] == "ok", r.ok) << r.name << ": " << answer.dump();
    }
}

// Fault guarded: the presence key was whatever the client chose, so anyone
// could show up as someone else.
TEST_F(RealtimeSocket, PresenceIsKeyedByTheSignedInAccount) {
    const std::string topic = "presence-" + k_private_project;
    const std::string now = now_timestamp();
    db_->transact(true, [&](db::connection& c) {
        c.execute("INSERT INTO project_members (id, project_id, user_id, role, created_at, updated_at) VALUES "
                  "('m1', ?, ?, 'viewer', ?, ?)",
                  {k_private_project, k_stranger, now, now});
    });
    client owner(port_), watcher(port_);
    ASSERT_EQ(watcher.join(topic, token(k_stranger, "s-stranger"))["status"], "ok");
    ASSERT_EQ(owner.join(topic, token(k_owner, "s-owner"), {{"presence", {{"key", k_stranger}}}})["status"], "ok");
    ASSERT_EQ(owner.presence(topic, {{"name", "Owner"}})["status"], "ok");
    bool seen = false;
    while (auto m = watcher.read(std::chrono::seconds(5))) {
        if (m->find("presence_diff") == std::string::npos) continue;
        EXPECT_NE(m->find(k_owner), std::string::npos) << *m;
        EXPECT_EQ(m->find(k_stranger), std::string::npos) << *m;
        seen = true;
        break;
    }
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace tovik::realtime
