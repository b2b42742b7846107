// Writes that can take rights away (a membership ended or lowered, a
// project's sharing changed or the project deleted, sessions ended) note it
// here, inside their transaction. Connections that hold rights beyond one
// request (realtime channels) watch the count and check their rights again
// once the write has had time to commit; a connection that lost a right
// loses what it joined with it.
#pragma once

#include <atomic>
#include <cstdint>

namespace tovik::access {

inline std::atomic<std::uint64_t>& rights_change_count() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

inline void rights_may_have_shrunk() { rights_change_count().fetch_add(1, std::memory_order_relaxed); }

// The same noted by another instance of the service (pubsub/), counted
// apart so that it is not relayed back.
inline std::atomic<std::uint64_t>& rights_changes_elsewhere_count() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}
inline void rights_changed_elsewhere() { rights_changes_elsewhere_count().fetch_add(1, std::memory_order_relaxed); }

// What watchers compare: changes here and elsewhere.
inline std::uint64_t rights_changes_seen() {
    return rights_change_count().load() + rights_changes_elsewhere_count().load();
}

} // namespace tovik::access
