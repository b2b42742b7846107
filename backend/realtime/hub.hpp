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

class hub {
public:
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

    mutable std::mutex mutex_;
    std::unordered_map<std::string, topic_state> topics_;
    std::atomic<std::uint64_t> next_ref_{1};
};

} // namespace tovik::realtime
