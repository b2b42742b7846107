// The answer cache of table reads: an answer is found only for the
// generation it was made in, and keys keep actors and requests apart.
#include "rest/read_cache.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tovik::rest {
namespace {

// Exercises the cache with made-up answers and generation numbers passed in by hand, so no
// database takes part. Lookups matter as much as stores here: asking with a newer generation
// changes what the cache will return or accept afterwards, so the order of calls in the first two
// tests is part of what they check. The last test leaves the cache aside and compares the keys
// built from actor, request and query.
table_response answer(const std::string& body) {
    table_response r;
    r.body = body;
    r.content_range = "0-0/*";
    return r;
}

TEST(read_cache, answers_only_within_the_generation_it_was_made_in) {
    read_cache cache(1 << 20);
    cache.store("k", 7, answer("[1]"));
    auto kept = cache.find("k", 7);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body, "[1]");
    EXPECT_FALSE(cache.find("other", 7));
    // A write committed: the answer is gone, also for a reader that still
    // holds the old generation.
    EXPECT_FALSE(cache.find("k", 8));
    // Must follow the lookup for 8: before it, the same call for 7 found the answer.
    EXPECT_FALSE(cache.find("k", 7));
}

TEST(read_cache, refuses_answers_made_before_a_newer_write) {
    read_cache cache(1 << 20);
    // This miss is not idle: it tells the cache about generation 9, which is why the store for 8
    // below is turned away.
    EXPECT_FALSE(cache.find("fresh", 9)); // a reader has seen generation 9
    cache.store("late", 8, answer("[old]"));
    EXPECT_FALSE(cache.find("late", 8));
    EXPECT_FALSE(cache.find("late", 9));
}

TEST(read_cache, stays_within_its_budget) {
    read_cache cache(4096);
    // A quarter of 4096 is 1024, so a body of 2000 bytes is not kept even though the cache is
    // empty.
    cache.store("big", 1, answer(std::string(2000, 'x'))); // over a quarter
    EXPECT_FALSE(cache.find("big", 1));
    // Twenty bodies of 500 bytes make 10000, more than the budget, so older answers have to give
    // way. The generation stays at 1, which rules it out as the cause of a miss.
    for (int i = 0; i < 20; ++i) cache.store("k" + std::to_string(i), 1, answer(std::string(500, 'y')));
    int kept = 0;
    for (int i = 0; i < 20; ++i) kept += cache.find("k" + std::to_string(i), 1) ? 1 : 0;
    EXPECT_GT(kept, 0);
    // Counts body bytes alone: eight answers make 4000 and pass, nine make 4500 and fail.
    EXPECT_LE(kept * 500, 4096);
    EXPECT_TRUE(cache.find("k19", 1)); // the newest answer is always kept
}

TEST(read_cache, keys_differ_in_every_part_that_shapes_an_answer) {
    access::actor alice;
    alice.user_id = "a";
    alice.email = "a@example.com";
    alice.session_id = "s1";
    table_request get;
    get.method = "GET";
    get.table = "chapters";
    const std::vector<std::pair<std::string, std::string>> query = {{"select", "*"}, {"project_id", "eq.p"}};

    struct variant {
        const char* name;
        std::function<void(access::actor&, table_request&, std::vector<std::pair<std::string, std::string>>&)> change;
    };
    const variant variants[] = {
        {"same", [](auto&, auto&, auto&) {}},
        {"anonymous", [](auto& who, auto&, auto&) { who = access::actor{}; }},
        {"other user", [](auto& who, auto&, auto&) { who.user_id = "b"; }},
        {"other address", [](auto& who, auto&, auto&) { who.email = "b@example.com"; }},
        {"other session", [](auto& who, auto&, auto&) { who.session_id = "s2"; }},
        {"head", [](auto&, auto& r, auto&) { r.method = "HEAD"; }},
        {"other table", [](auto&, auto& r, auto&) { r.table = "world_elements"; }},
        {"single object", [](auto&, auto& r, auto&) { r.single_object = true; }},
        {"exact count", [](auto&, auto& r, auto&) { r.prefer.count_exact = true; }},
        {"other filter", [](auto&, auto&, auto& q) { q[1].second = "eq.q"; }},
        {"one more parameter", [](auto&, auto&, auto& q) { q.emplace_back("limit", "1"); }},
        // Boundaries between parts cannot be shifted.
        {"shifted boundary", [](auto&, auto&, auto& q) { q = {{"select", "*project_id"}, {"", "eq.p"}}; }},
        {"user id in address", [](auto& who, auto&, auto&) { who.user_id = "aa@example.com"; who.email = ""; }},
    };
    std::set<std::string> keys;
    for (const auto& v : variants) {
        // Fresh copies keep one variant's change from leaking into the next.
        access::actor who = alice;
        table_request req = get;
        auto q = query;
        v.change(who, req, q);
        // Insertion fails on a key already in the set, so a variant is compared with all earlier
        // ones and not just with the unchanged request.
        EXPECT_TRUE(keys.insert(read_cache_key(who, req, q)).second) << v.name;
    }
    // Equal input must give an equal key; without this check, a key that never repeats would pass
    // the loop above yet never find an answer.
    EXPECT_EQ(read_cache_key(alice, get, query), read_cache_key(alice, get, query));
}

} // namespace
} // namespace tovik::rest
