// Topics and their subscribers, and the presence state of each topic.
//
// The hub holds weak references: a socket that has gone away is skipped
// and swept out, never kept alive by a topic. Fan-out copies the list of
// subscribers under the lock and delivers outside it, so one socket's
// delivery (which only queues, on the socket's own strand) never holds the
// lock that other topics and sockets need.
#pragma once

#include "realtime/protocol.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tovik::realtime {

// What the hub needs of a socket. Both calls may come from any thread.
class subscriber {
public:
    virtual ~subscriber() = default;
    virtual void deliver_broadcast(std::shared_ptr<const broadcast_message> message, bool is_own) = 0;
    // `event` is "presence_diff"; the payload is shared by all recipients.
    virtual void deliver_presence(const std::string& topic, std::shared_ptr<const nlohmann::json> diff) = 0;
    // Rights may have been taken away somewhere: check every joined channel
    // again and end those no longer allowed.
    virtual void recheck_rights() = 0;
};

// Carries what happens on this instance's topics to the service's other
// instances (see pubsub/), so that subscribers anywhere see the same
// broadcasts and presence. Called outside the hub's lock, from any thread;
// implementations only queue.
class relay {
public:
    virtual ~relay() = default;
    virtual void broadcast(const broadcast_message& message) = 0;
    // `meta` without the phx_ref, which each instance gives its own.
    virtual void tracked(const std::string& topic, std::uint64_t owner, const std::string& key,
                         const nlohmann::json& meta) = 0;
    virtual void untracked(const std::string& topic, std::uint64_t owner) = 0;
};

class hub {
public:
    // Owners at or above this number are presences of other instances,
    // mapped to numbers of their own by the relay.
    static constexpr std::uint64_t k_first_remote_owner = std::uint64_t{1} << 62;

    void set_relay(std::shared_ptr<relay> r);

    // Adds the subscriber to the topic and returns the topic's presence
    // state at that instant, so the joiner's full state and the diffs that
    // follow it agree.
    nlohmann::json subscribe(const std::string& topic, std::uint64_t id, std::weak_ptr<subscriber> who);
    // Removes the subscriber and its presences; the others learn of the
    // departure through a diff.
    void unsubscribe(const std::string& topic, std::uint64_t id);

    // Delivers to every subscriber of the topic; the sender (id, 0 for
    // none) learns that the message is its own and decides by its config.
    void publish(std::shared_ptr<const broadcast_message> message, std::uint64_t sender);

    // Presence of one subscriber under a key: a new track replaces the
    // subscriber's previous one (a leave and a join in one diff).
    void track(const std::string& topic, std::uint64_t id, const std::string& key, nlohmann::json meta);
    void untrack(const std::string& topic, std::uint64_t id);

    // The same as seen from another instance: delivered and applied here
    // only, never relayed again. A remote presence opens its topic here.
    void publish_from_elsewhere(std::shared_ptr<const broadcast_message> message);
    void track_from_elsewhere(const std::string& topic, std::uint64_t owner, const std::string& key,
                              nlohmann::json meta);
    void untrack_from_elsewhere(const std::string& topic, std::uint64_t owner);

    // This instance's own presences, for an instance that has just started.
    struct presence_record {
        std::string topic;
        std::uint64_t owner;
        std::string key;
        nlohmann::json meta; // without phx_ref
    };
    std::vector<presence_record> local_presences() const;

    std::size_t subscriber_count(const std::string& topic) const;
    // Every live subscriber of any topic, once each (taken under the lock,
    // to be called outside it).
    std::vector<std::shared_ptr<subscriber>> all_subscribers() const;
    std::size_t topic_count() const;

private:
    struct presence_entry {
        std::uint64_t owner;
        std::string key;
        nlohmann::json meta; // includes "phx_ref"
    };
    struct topic_state {
        std::vector<std::pair<std::uint64_t, std::weak_ptr<subscriber>>> subscribers;
        std::vector<presence_entry> presences;
    };

    // Strong references to the live subscribers; called under the lock so a
    // diff reaches exactly those who were subscribed when it was made.
    static std::vector<std::shared_ptr<subscriber>> snapshot(const topic_state& t);
    static void fan_out_presence(const std::string& topic, const std::vector<std::shared_ptr<subscriber>>& targets,
                                 nlohmann::json diff);
    // Removes the owner's presences; returns the diff's "leaves" (empty when none).
    static nlohmann::json remove_presences(topic_state& t, std::uint64_t id);
    static nlohmann::json state_of(const topic_state& t);
    void publish_here(const std::shared_ptr<const broadcast_message>& message, std::uint64_t sender);
    // Returns whether the topic existed (or was opened) and the entry went in.
    bool track_here(const std::string& topic, std::uint64_t id, const std::string& key, nlohmann::json meta,
                    bool open_topic);
    std::shared_ptr<relay> current_relay() const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, topic_state> topics_;
    std::atomic<std::uint64_t> next_ref_{1};
    std::shared_ptr<relay> relay_; // guarded by mutex_
};

} // namespace tovik::realtime
