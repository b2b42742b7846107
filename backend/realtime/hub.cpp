/*
 * Keeps, for each topic, its subscribers and presences, and passes broadcasts and presence changes
 * to the subscribers and to the relay if one is set. One mutex guards the topics, the reference
 * counter and the relay pointer. Operations that notify change the state and collect strong
 * pointers to their targets under the lock, then deliver after releasing it, so a delivery may
 * call the hub again. What arrives from other instances takes the "elsewhere" entry points, which
 * never hand it back to the relay; otherwise instances would echo each other without end.
 */
#include "realtime/hub.hpp"

#include <algorithm>

namespace tovik::realtime {

using nlohmann::json;

namespace {

// Presences grouped by key in the shape the client library reads:
// {key: {metas: [meta, ...]}}.
void add_meta(json& grouped, const std::string& key, const json& meta) {
    // A new key starts as null and becomes an object with an empty list. Two entries a and b under
    // "u1" give {"u1": {"metas": [a, b]}}.
    auto& entry = grouped[key];
    if (!entry.is_object()) entry = json{{"metas", json::array()}};
    entry["metas"].push_back(meta);
}

} // namespace

json hub::state_of(const topic_state& t) {
    json state = json::object();
    for (const auto& p : t.presences) add_meta(state, p.key, p.meta);
    return state;
}

// Removes the owner's entries and returns them grouped by key; an empty object tells the caller
// nothing was there. The caller holds mutex_. Metas are collected inside the predicate because the
// elements behind the returned iterator can't be relied on after remove_if.
json hub::remove_presences(topic_state& t, std::uint64_t id) {
    json leaves = json::object();
    auto it = std::remove_if(t.presences.begin(), t.presences.end(), [&](const presence_entry& p) {
        if (p.owner != id) return false;
        add_meta(leaves, p.key, p.meta);
        return true;
    });
    t.presences.erase(it, t.presences.end());
    return leaves;
}

void hub::set_relay(std::shared_ptr<relay> r) {
    std::lock_guard lock(mutex_);
    relay_ = std::move(r);
}

// Hands out a copy, so the relay is called without the lock and stays alive through the call even
// if set_relay replaces it meanwhile.
std::shared_ptr<relay> hub::current_relay() const {
    std::lock_guard lock(mutex_);
    return relay_;
}

// Opens the topic if needed. Joining again with the same id replaces the old entry, so nothing is
// delivered twice. The state is taken under the same lock as the insertion: a presence change is
// either in it or is sent to the new subscriber as a diff.
json hub::subscribe(const std::string& topic, std::uint64_t id, std::weak_ptr<subscriber> who) {
    std::lock_guard lock(mutex_);
    auto& t = topics_[topic];
    // Sweep subscribers whose sockets are gone while we hold the lock anyway.
    std::erase_if(t.subscribers, [&](const auto& s) { return s.first == id || s.second.expired(); });
    t.subscribers.emplace_back(id, std::move(who));
    return state_of(t);
}

void hub::unsubscribe(const std::string& topic, std::uint64_t id) {
    json leaves;
    std::vector<std::shared_ptr<subscriber>> targets;
    {
        std::lock_guard lock(mutex_);
        auto it = topics_.find(topic);
        if (it == topics_.end()) return;
        auto& t = it->second;
        std::erase_if(t.subscribers, [&](const auto& s) { return s.first == id || s.second.expired(); });
        // The subscriber is already off the list, so it does not get the diff about its own
        // leaving.
        leaves = remove_presences(t, id);
        if (!leaves.empty()) targets = snapshot(t);
        // This ends the life of t; the targets had to be collected before.
        if (t.subscribers.empty() && t.presences.empty()) topics_.erase(it);
    }
    if (leaves.empty()) return;
    fan_out_presence(topic, targets, json{{"joins", json::object()}, {"leaves", std::move(leaves)}});
    // Owners from k_first_remote_owner up belong to other instances, which announce their own
    // leaving.
    if (auto r = current_relay(); r && id < k_first_remote_owner) r->untracked(topic, id);
}

// The caller holds mutex_. The strong pointers keep the targets alive once it is released;
// subscribers already gone are skipped.
std::vector<std::shared_ptr<subscriber>> hub::snapshot(const topic_state& t) {
    std::vector<std::shared_ptr<subscriber>> out;
    out.reserve(t.subscribers.size());
    for (const auto& [id, weak] : t.subscribers)
        if (auto s = weak.lock()) out.push_back(std::move(s));
    return out;
}

void hub::publish(std::shared_ptr<const broadcast_message> message, std::uint64_t sender) {
    publish_here(message, sender);
    // Told even when nobody here listens to the topic, since publish_here returning early says
    // nothing about the other instances.
    if (auto r = current_relay()) r->broadcast(*message);
}

void hub::publish_from_elsewhere(std::shared_ptr<const broadcast_message> message) { publish_here(message, 0); }

void hub::publish_here(const std::shared_ptr<const broadcast_message>& message, std::uint64_t sender) {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<subscriber>>> targets;
    {
        std::lock_guard lock(mutex_);
        auto it = topics_.find(message->topic());
        if (it == topics_.end()) return;
        targets.reserve(it->second.subscribers.size());
        for (const auto& [id, weak] : it->second.subscribers)
            if (auto s = weak.lock()) targets.emplace_back(id, std::move(s));
    }
    // The flag tells a subscriber that the message is its own; with sender 0 it is false for all.
    for (auto& [id, s] : targets) s->deliver_broadcast(message, sender != 0 && id == sender);
}

void hub::track(const std::string& topic, std::uint64_t id, const std::string& key, json meta) {
    // Copied before the move and before track_here adds its references, which each instance
    // numbers for itself.
    json shared = meta;
    if (!track_here(topic, id, key, std::move(meta), false)) return;
    if (auto r = current_relay()) r->tracked(topic, id, key, shared);
}

// Strips the references so that track_here can set local ones. It may open the topic without a
// subscriber, so that somebody who joins later finds the presence in the state.
void hub::track_from_elsewhere(const std::string& topic, std::uint64_t owner, const std::string& key, json meta) {
    meta.erase("phx_ref");
    meta.erase("phx_ref_prev");
    track_here(topic, owner, key, std::move(meta), true);
}

void hub::untrack_from_elsewhere(const std::string& topic, std::uint64_t owner) {
    json leaves;
    std::vector<std::shared_ptr<subscriber>> targets;
    {
        std::lock_guard lock(mutex_);
        auto it = topics_.find(topic);
        if (it == topics_.end()) return;
        leaves = remove_presences(it->second, owner);
        targets = snapshot(it->second);
        // Closes a topic that only a presence from elsewhere had kept open.
        if (it->second.subscribers.empty() && it->second.presences.empty()) topics_.erase(it);
    }
    if (!leaves.empty()) fan_out_presence(topic, targets, json{{"joins", json::object()}, {"leaves", std::move(leaves)}});
}

std::vector<hub::presence_record> hub::local_presences() const {
    std::vector<presence_record> out;
    std::lock_guard lock(mutex_);
    for (const auto& [name, t] : topics_)
        for (const auto& p : t.presences) {
            // Each instance speaks only for its own entries; repeating others' would announce them
            // twice under different owners.
            if (p.owner >= k_first_remote_owner) continue;
            json meta = p.meta;
            meta.erase("phx_ref");
            meta.erase("phx_ref_prev");
            out.push_back({name, p.owner, p.key, std::move(meta)});
        }
    return out;
}

// Replaces the owner's entry, so an owner has at most one per topic. If it holds reference "7" and
// the counter is at 8, the diff has "7" under leaves, and under joins the new meta with phx_ref
// "8" and phx_ref_prev "7". False means the topic is not open here and nothing changed.
bool hub::track_here(const std::string& topic, std::uint64_t id, const std::string& key, json meta, bool open_topic) {
    json diff;
    std::vector<std::shared_ptr<subscriber>> targets;
    {
        std::lock_guard lock(mutex_);
        auto it = topics_.find(topic);
        if (it == topics_.end()) {
            if (!open_topic) return false;
            it = topics_.emplace(topic, topic_state{}).first;
        }
        auto& t = it->second;
        targets = snapshot(t);
        // The previous entry leaves and the new one joins, pointing back at
        // it, as the client library expects of an update.
        json leaves = remove_presences(t, id);
        meta["phx_ref"] = std::to_string(next_ref_++);
        if (!leaves.empty()) {
            // Only an update under the same key points back; with a changed key the old entry
            // simply leaves.
            for (auto& [k, v] : leaves.items())
                if (k == key && !v["metas"].empty()) meta["phx_ref_prev"] = v["metas"].back()["phx_ref"];
        }
        t.presences.push_back({id, key, meta});
        json joins = json::object();
        add_meta(joins, key, meta);
        diff = json{{"joins", std::move(joins)}, {"leaves", std::move(leaves)}};
    }
    fan_out_presence(topic, targets, std::move(diff));
    return true;
}

// Ends the presence but keeps the subscription, so the caller still gets the diff and the topic
// stays.
void hub::untrack(const std::string& topic, std::uint64_t id) {
    json leaves;
    std::vector<std::shared_ptr<subscriber>> targets;
    {
        std::lock_guard lock(mutex_);
        auto it = topics_.find(topic);
        if (it == topics_.end()) return;
        leaves = remove_presences(it->second, id);
        targets = snapshot(it->second);
    }
    if (leaves.empty()) return;
    fan_out_presence(topic, targets, json{{"joins", json::object()}, {"leaves", std::move(leaves)}});
    if (auto r = current_relay()) r->untracked(topic, id);
}

void hub::fan_out_presence(const std::string& topic, const std::vector<std::shared_ptr<subscriber>>& targets,
                           json diff) {
    // All targets share one unchanging diff instead of a copy each.
    auto shared = std::make_shared<const json>(std::move(diff));
    for (const auto& s : targets) s->deliver_presence(topic, shared);
}

std::size_t hub::subscriber_count(const std::string& topic) const {
    std::lock_guard lock(mutex_);
    auto it = topics_.find(topic);
    if (it == topics_.end()) return 0;
    std::size_t n = 0;
    // Expired entries stay listed until the next subscribe or unsubscribe on the topic, so they
    // are left out of the count.
    for (const auto& s : it->second.subscribers) n += s.second.expired() ? 0 : 1;
    return n;
}

std::vector<std::shared_ptr<subscriber>> hub::all_subscribers() const {
    std::vector<std::shared_ptr<subscriber>> out;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, t] : topics_)
            for (const auto& [id, weak] : t.subscribers)
                if (auto s = weak.lock()) out.push_back(std::move(s));
    }
    // Sorting by address puts repeats side by side for unique, so a subscriber on three topics is
    // returned once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Includes topics held open only by presences from other instances.
std::size_t hub::topic_count() const {
    std::lock_guard lock(mutex_);
    return topics_.size();
}

} // namespace tovik::realtime
