#include "rest/read_cache.hpp"

namespace tovik::rest {

namespace {

void put(std::string& key, std::string_view part) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

std::size_t weight(const std::string& key, const table_response& answer) {
    // The bookkeeping of an entry counts too, so many tiny answers cannot
    // outgrow the budget.
    return key.size() + answer.body.size() + (answer.content_range ? answer.content_range->size() : 0) + 256;
}

} // namespace

std::shared_ptr<const table_response> read_cache::find(const std::string& key, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (generation > newest_) {
        // A write has committed since these answers were made.
        drop_all();
        newest_ = generation;
        return nullptr;
    }
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.generation != generation) return nullptr;
    return it->second.answer;
}

void read_cache::store(const std::string& key, std::uint64_t generation, table_response answer) {
    const std::size_t size = weight(key, answer);
    if (size > budget_ / 4) return;
    std::lock_guard lock(mutex_);
    if (generation < newest_) return; // already out of date
    if (generation > newest_) {
        drop_all();
        newest_ = generation;
    }
    // Starting over when full is cheaper than tracking use, and reads of
    // one generation refill it quickly.
    if (bytes_ + size > budget_) drop_all();
    auto [it, inserted] = entries_.try_emplace(key, entry{generation, nullptr});
    if (!inserted) bytes_ -= weight(key, *it->second.answer);
    it->second = entry{generation, std::make_shared<const table_response>(std::move(answer))};
    bytes_ += size;
}

void read_cache::drop_all() {
    entries_.clear();
    bytes_ = 0;
}

std::string read_cache_key(const access::actor& who, const table_request& request,
                           const std::vector<std::pair<std::string, std::string>>& query) {
    std::string key;
    key.reserve(256);
    put(key, who.user_id ? "u" + *who.user_id : std::string("anon"));
    put(key, who.email);
    put(key, who.session_id);
    put(key, request.method);
    put(key, request.table);
    key += request.single_object ? 'o' : 'l';
    key += request.prefer.count_exact ? 'c' : '-';
    key += request.prefer.return_representation ? 'r' : '-';
    key += request.prefer.missing_default ? 'm' : '-';
    key += static_cast<char>('0' + static_cast<int>(request.prefer.on_duplicate));
    for (const auto& [name, value] : query) {
        put(key, name);
        put(key, value);
    }
    return key;
}

} // namespace tovik::rest
