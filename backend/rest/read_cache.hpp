// Answers of table reads, kept until the next write commits anywhere.
//
// An answer depends on the stored rows, the actor (the row rules) and the
// request, and on nothing else: no rule or presenter looks at the clock or
// at stored files. So an answer computed in a read transaction that began
// after the database's write generation was observed as G is exactly the
// answer any read would give while the generation is still G, to the same
// actor with the same request. Every writer (table writes and their
// cascades, procedures, storage, accounts, account deletion) commits
// through the database's one write path, which advances the generation, so
// no writer can be missed; a reader holding an older generation simply
// finds nothing. The key holds the whole actor (user, address, session)
// and every part of the request that shapes the answer.
#pragma once

#include "rest/engine.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tovik::rest {

class read_cache {
public:
    // Answers larger than a quarter of the budget are not kept.
    explicit read_cache(std::size_t byte_budget) : budget_(byte_budget) {}

    // The answer stored under `key` for exactly this generation.
    std::shared_ptr<const table_response> find(const std::string& key, std::uint64_t generation);
    // Keeps `answer`, computed in a read begun after `generation` was observed.
    void store(const std::string& key, std::uint64_t generation, table_response answer);

private:
    struct entry {
        std::uint64_t generation;
        std::shared_ptr<const table_response> answer;
    };
    void drop_all();

    const std::size_t budget_;
    std::mutex mutex_;
    std::uint64_t newest_ = 0; // entries of older generations are gone
    std::size_t bytes_ = 0;
    std::unordered_map<std::string, entry> entries_;
};

// The cache key of a table read: every part of the actor and the request
// that can change the answer, each length-prefixed so no two differ only in
// where one part ends.
std::string read_cache_key(const access::actor& who, const table_request& request,
                           const std::vector<std::pair<std::string, std::string>>& query);

} // namespace tovik::rest
