/*
 * Carries broadcasts, presences and rights notices between instances through PostgreSQL's LISTEN
 * and NOTIFY. The public calls only queue a JSON envelope; one thread sends the queue over its own
 * connection, and a second one listens and applies what arrives to the hub. Each envelope names
 * its sender in "i" and its kind in "k", and an instance skips its own. The mutex guards the queue
 * and the stop flag, while remotes_ belongs to the listening thread alone, which publishes its
 * size in others_ for broadcast() to read.
 */
#include "pubsub/postgres_relay.hpp"

#include "access/rights_changes.hpp"
#include "core/util.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <iostream>
#include <optional>
#include <vector>

namespace tovik::pubsub {

using nlohmann::json;

namespace {

// PQconnectdb() hands back an object even when the connection failed, and that too must go to
// PQfinish(). Owning it from the start covers the early return in connect().
struct conn_deleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using conn_ptr = std::unique_ptr<PGconn, conn_deleter>;
struct result_deleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using result_ptr = std::unique_ptr<PGresult, result_deleter>;

// Returns null on failure, and both loops decide for themselves when to try again. The encoding is
// set because the envelopes are UTF-8 JSON, whatever the environment's default is.
conn_ptr connect(const std::string& url) {
    conn_ptr c(PQconnectdb(url.c_str()));
    if (!c || PQstatus(c.get()) != CONNECTION_OK) return nullptr;
    result_ptr r(PQexec(c.get(), "SET client_encoding = 'UTF8'"));
    return c;
}

// One statement with text parameters; the first row's first value, or
// nothing when it failed (the caller re-connects).
std::optional<std::string> run(PGconn* c, const char* sql, std::vector<std::string> params = {}) {
    // These pointers lead into params, which must stay unchanged until PQexecParams() returns.
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    result_ptr r(PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    // LISTEN, DELETE and a plain INSERT report COMMAND_OK, statements that return rows TUPLES_OK.
    // Success without a row gives an empty string, so callers test the optional for failure and
    // not the text.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) return std::nullopt;
    if (PQntuples(r.get()) > 0 && PQnfields(r.get()) > 0) return std::string(PQgetvalue(r.get(), 0, 0));
    return std::string();
}

} // namespace

postgres_relay::postgres_relay(std::string url, realtime::hub& hub)
    : url_(std::move(url)), hub_(hub), instance_(random_token(12)) {
    // Taken before the threads start, so that only later changes are announced. The greeting is
    // queued first for the same reason: it is the first envelope to go out.
    rights_seen_ = access::rights_change_count().load();
    enqueue(json{{"k", "h"}});
    sender_ = std::thread([this] { send_loop(); });
    listener_ = std::thread([this] { listen_loop(); });
}

postgres_relay::~postgres_relay() {
    // The goodbye must be queued before stopping_ is set, because enqueue() drops everything
    // afterwards. The sender empties the queue before it leaves, so the goodbye is still tried.
    enqueue(json{{"k", "x"}});
    {
        std::lock_guard lock(queue_mutex_);
        stopping_ = true;
    }
    queue_cv_.notify_all();
    if (sender_.joinable()) sender_.join();
    if (listener_.joinable()) listener_.join();
}

void postgres_relay::enqueue(json envelope, bool droppable) {
    envelope["i"] = instance_;
    std::string text = envelope.dump();
    {
        std::lock_guard lock(queue_mutex_);
        if (stopping_) return;
        // Only broadcast() marks its envelopes as droppable. If none of those is queued, nothing
        // is removed and the queue grows past the limit, since a lost presence would leave the
        // instances disagreeing.
        if (queue_.size() >= k_max_queued) {
            // Drop the oldest broadcast; presence and control envelopes stay.
            for (auto it = queue_.begin(); it != queue_.end(); ++it)
                if (it->second) {
                    queue_.erase(it);
                    break;
                }
        }
        queue_.emplace_back(std::move(text), droppable);
    }
    queue_cv_.notify_one();
}

void postgres_relay::broadcast(const realtime::broadcast_message& message) {
    // Until another instance has been heard from, a broadcast costs the database nothing.
    if (others_.load() == 0) return;
    const bool binary = message.encoding() == realtime::payload_encoding::binary;
    // JSON strings must be valid UTF-8, so a binary payload travels as base64url with "n" set to
    // 0. receive() reads "n" to know whether to decode.
    enqueue(json{{"k", "b"},
                 {"t", message.topic()},
                 {"e", message.event()},
                 {"n", binary ? 0 : 1},
                 {"p", binary ? base64url_encode(message.payload()) : message.payload()}},
            true);
}

// The owner number has a meaning on this instance only; the receiving side maps it to one of its
// own.
void postgres_relay::tracked(const std::string& topic, std::uint64_t owner, const std::string& key, const json& meta) {
    enqueue(json{{"k", "t"}, {"t", topic}, {"o", owner}, {"key", key}, {"m", meta}});
}

void postgres_relay::untracked(const std::string& topic, std::uint64_t owner) {
    enqueue(json{{"k", "u"}, {"t", topic}, {"o", owner}});
}

void postgres_relay::send_loop() {
    conn_ptr conn;
    auto last_sweep = clock::now();
    for (;;) {
        std::pair<std::string, bool> next;
        {
            std::unique_lock lock(queue_mutex_);
            queue_cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // While stopping, the wait no longer blocks and the loop goes on until the queue is
            // empty. Sending happens outside the lock, so callers of enqueue() never wait for the
            // database.
            if (queue_.empty()) return; // stopping, and the goodbye went out
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // A lost connection is made again; an envelope that cannot be sent
        // after that is dropped, as a socket's would be.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The second attempt is for a connection that broke unnoticed since the last envelope.
            // If connecting itself fails, there is no second try.
            if (!conn) conn = connect(url_);
            if (!conn) break;
            std::optional<std::string> ok;
            // PostgreSQL limits a notification to less than 8000 bytes by default. A longer
            // envelope is stored as a row and only its id is sent; the insert commits on its own
            // first, so the row is there when the notice arrives.
            if (next.first.size() <= k_max_inline_bytes) {
                ok = run(conn.get(), "SELECT pg_notify($1, $2)", {k_channel, next.first});
            } else {
                const auto id = run(conn.get(), "INSERT INTO realtime_spill (body) VALUES ($1) RETURNING id", {next.first});
                if (id) ok = run(conn.get(), "SELECT pg_notify($1, $2)", {k_channel, json{{"i", instance_}, {"k", "s"}, {"id", *id}}.dump()});
            }
            if (ok) break;
            conn.reset();
        }
        // Runs only after an envelope, but the regular "a" envelopes keep those coming. Readers
        // get 60 seconds to fetch a row.
        if (conn && clock::now() - last_sweep > std::chrono::seconds(30)) {
            last_sweep = clock::now();
            run(conn.get(), "DELETE FROM realtime_spill WHERE created_at < now() - interval '60 seconds'");
        }
    }
}

void postgres_relay::listen_loop() {
    conn_ptr conn;
    auto last_alive = clock::time_point{};
    for (;;) {
        {
            // Looked at on every pass. The waits below are 100 and 500 milliseconds, so the
            // destructor's join is not held up by a quiet channel.
            std::lock_guard lock(queue_mutex_);
            if (stopping_) return;
        }
        if (!conn) {
            conn = connect(url_);
            if (!conn || !run(conn.get(), (std::string("LISTEN ") + k_channel).c_str())) {
                conn.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                continue;
            }
            // Whatever was missed while not listening: start over.
            forget_all();
            // Sent only once LISTEN is in force, so the answers cannot be missed. They bring back
            // the presences just forgotten.
            enqueue(json{{"k", "h"}});
        }
        // The short timeout lets the timed work below run even when nothing arrives.
        pollfd pfd{PQsocket(conn.get()), POLLIN, 0};
        ::poll(&pfd, 1, 100);
        if (!PQconsumeInput(conn.get())) {
            conn.reset();
            continue;
        }
        while (PGnotify* n = PQnotifies(conn.get())) {
            std::string payload = n->extra ? n->extra : "";
            PQfreemem(n);
            // A malformed envelope costs only itself; an exception leaving this loop would end the
            // process.
            try {
                receive(payload, conn.get());
            } catch (const std::exception& e) {
                std::cerr << "tovik-backend: realtime relay ignored a message: " << e.what() << "\n";
            }
        }
        const auto now = clock::now();
        if (now - last_alive >= k_alive_every) {
            last_alive = now;
            enqueue(json{{"k", "a"}});
            // The ids are collected first because forget() erases from the map being walked.
            std::vector<std::string> dead;
            for (const auto& [id, r] : remotes_)
                if (now - r.last_heard > k_dead_after) dead.push_back(id);
            for (const auto& id : dead) forget(id);
        }
        // Writes here that may have taken rights away: the other instances
        // check their sockets too.
        const auto rights = access::rights_change_count().load();
        // A counter is compared, so many changes between two passes cause one notice.
        if (rights != rights_seen_) {
            rights_seen_ = rights;
            enqueue(json{{"k", "r"}});
        }
    }
}

void postgres_relay::receive(const std::string& payload, PGconn* conn) {
    json env = json::parse(payload);
    const std::string from = env.value("i", "");
    // PostgreSQL delivers a notification to the sender's listening connection as well.
    if (from.empty() || from == instance_) return;
    const std::string kind = env.value("k", "");
    if (kind == "s") {
        // Read on the listening connection; notifications that arrive
        // meanwhile wait in libpq for the next PQnotifies.
        const auto body = run(conn, "SELECT body FROM realtime_spill WHERE id = $1", {env.at("id").get<std::string>()});
        // The stored body is a complete envelope, so it goes through the same checks. A row
        // already swept away is skipped.
        if (body && !body->empty()) receive(*body, conn);
        return;
    }
    // Every envelope from another instance proves that it lives, so kind "a" needs no branch of
    // its own.
    auto& remote = remotes_[from];
    remote.last_heard = clock::now();
    others_.store(remotes_.size());
    if (kind == "b") {
        const bool binary = env.at("n").get<int>() == 0;
        std::string bytes = env.at("p").get<std::string>();
        if (binary) {
            auto decoded = base64url_decode(bytes);
            if (!decoded) return;
            bytes = std::move(*decoded);
        }
        hub_.publish_from_elsewhere(std::make_shared<const realtime::broadcast_message>(
            env.at("t").get<std::string>(), env.at("e").get<std::string>(),
            binary ? realtime::payload_encoding::binary : realtime::payload_encoding::json, std::move(bytes)));
    } else if (kind == "t") {
        const std::string topic = env.at("t").get<std::string>();
        const auto key = std::make_pair(topic, env.at("o").get<std::uint64_t>());
        auto it = remote.presences.find(key);
        // Two instances may both use owner 7, so each pair of topic and owner gets a number of its
        // own here. A repeated "t" finds the same number and updates the presence instead of
        // adding a second.
        if (it == remote.presences.end()) it = remote.presences.emplace(key, next_owner_++).first;
        hub_.track_from_elsewhere(topic, it->second, env.at("key").get<std::string>(), env.at("m"));
    } else if (kind == "u") {
        const std::string topic = env.at("t").get<std::string>();
        auto it = remote.presences.find(std::make_pair(topic, env.at("o").get<std::uint64_t>()));
        if (it == remote.presences.end()) return;
        const std::uint64_t owner = it->second;
        remote.presences.erase(it);
        hub_.untrack_from_elsewhere(topic, owner);
    } else if (kind == "h") {
        // The answer reaches every instance, not just the one that asked; the others find the
        // number they already hold.
        for (auto& p : hub_.local_presences())
            enqueue(json{{"k", "t"}, {"t", p.topic}, {"o", p.owner}, {"key", p.key}, {"m", std::move(p.meta)}});
    } else if (kind == "x") {
        forget(from);
    } else if (kind == "r") {
        access::rights_changed_elsewhere();
    }
}

void postgres_relay::forget(const std::string& instance) {
    auto it = remotes_.find(instance);
    if (it == remotes_.end()) return;
    // Moved out first, because erasing the entry would destroy the list still needed to clear the
    // hub.
    auto presences = std::move(it->second.presences);
    remotes_.erase(it);
    others_.store(remotes_.size());
    for (const auto& [key, owner] : presences) hub_.untrack_from_elsewhere(key.first, owner);
}

void postgres_relay::forget_all() {
    std::vector<std::string> all;
    for (const auto& [id, r] : remotes_) all.push_back(id);
    for (const auto& id : all) forget(id);
}

} // namespace tovik::pubsub
