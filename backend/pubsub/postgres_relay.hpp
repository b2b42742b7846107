// Joins the realtime hubs of several service instances that share one
// PostgreSQL database, so a subscriber on any instance sees what happens on
// every other: broadcasts, presence, and writes that may have taken rights
// away.
//
// Everything travels on one LISTEN/NOTIFY channel as small JSON envelopes
// naming the sending instance. A notification's payload is limited to under
// 8000 bytes; a larger envelope (a co-edited document's full state) is
// written to the realtime_spill table and the notification carries only its
// row number. Rows older than a minute are swept; nobody needs them once
// the notification has been read.
//
// Presence is merged: each instance announces its own entries (track,
// untrack), keeps those of the others under owner numbers of its own
// (hub::k_first_remote_owner and up), and says it is alive every second. An
// instance not heard from for k_dead_after has died or lost its database
// connection, and its presences leave. A new instance (or one whose
// listening connection was re-made) forgets what it knew and asks everyone
// to announce their entries again.
//
// Nothing here runs on the I/O threads: hub calls only queue; one thread
// sends, in order, and one listens.
#pragma once

#include "realtime/hub.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct pg_conn;

namespace tovik::pubsub {

class postgres_relay final : public realtime::relay {
public:
    static constexpr const char* k_channel = "tovik_realtime";
    // Envelopes up to this size go in the notification itself.
    static constexpr std::size_t k_max_inline_bytes = 7000;
    static constexpr std::chrono::milliseconds k_alive_every{1000};
    static constexpr std::chrono::milliseconds k_dead_after{5000};
    // Envelopes waiting to be sent; past this the oldest broadcasts are
    // dropped (realtime delivery is best effort, memory is not unbounded).
    static constexpr std::size_t k_max_queued = 10000;

    // `url`: the database the instances share. Starts its threads at once.
    postgres_relay(std::string url, realtime::hub& hub);
    // Says goodbye (the others drop this instance's presences at once) and
    // stops both threads.
    ~postgres_relay() override;
    postgres_relay(const postgres_relay&) = delete;
    postgres_relay& operator=(const postgres_relay&) = delete;

    void broadcast(const realtime::broadcast_message& message) override;
    void tracked(const std::string& topic, std::uint64_t owner, const std::string& key,
                 const nlohmann::json& meta) override;
    void untracked(const std::string& topic, std::uint64_t owner) override;

    const std::string& instance() const { return instance_; }

private:
    using clock = std::chrono::steady_clock;
    struct remote_instance {
        clock::time_point last_heard;
        // (topic, owner there) -> owner here
        std::map<std::pair<std::string, std::uint64_t>, std::uint64_t> presences;
    };

    void enqueue(nlohmann::json envelope, bool droppable = false);
    void send_loop();
    void listen_loop();
    void receive(const std::string& payload, pg_conn* conn);
    void forget(const std::string& instance); // its presences leave
    void forget_all();

    std::string url_;
    realtime::hub& hub_;
    std::string instance_;

    std::mutex queue_mutex_;
    std::condition_variable queue_cv_;
    std::deque<std::pair<std::string, bool>> queue_; // (envelope text, droppable)
    bool stopping_ = false;                          // guarded by queue_mutex_

    // Used by the listening thread only.
    std::map<std::string, remote_instance> remotes_;
    // How many other instances were heard from lately: broadcasts are sent
    // only while there is somebody to hear them (an instance that starts
    // asks for the presences it missed; broadcasts are not kept anyway).
    std::atomic<std::size_t> others_{0};
    std::uint64_t next_owner_ = realtime::hub::k_first_remote_owner;
    std::uint64_t rights_seen_ = 0;

    std::thread sender_;
    std::thread listener_;
};

} // namespace tovik::pubsub
