#include "http/attempt_limit.hpp"

#include "db/postgres/postgres_database.hpp"

#include <algorithm>

namespace tovik::http {

bool memory_attempt_limiter::allow(const std::string& address, double per_minute) {
    if (per_minute < 1.0) return false;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Forget every address at once rather than grow without bound; at worst
    // a few clients get a fresh allowance early.
    if (buckets_.size() >= k_buckets) buckets_.clear();
    auto [it, inserted] = buckets_.try_emplace(address, bucket{per_minute, now});
    auto& b = it->second;
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(per_minute, b.tokens + elapsed * per_minute / 60.0);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

namespace {

// A new address starts with a full bucket less this attempt; a known one is
// refilled for the time since its last attempt and charged only when a
// whole attempt is left (no row comes back otherwise, and the row stays as
// it was, which refills the same).
constexpr const char* k_take = R"(
    INSERT INTO auth_attempts AS a (address, tokens, updated_at)
    VALUES ($1, CAST($2 AS DOUBLE PRECISION) - 1, EXTRACT(EPOCH FROM clock_timestamp()))
    ON CONFLICT (address) DO UPDATE
    SET tokens = LEAST(CAST($2 AS DOUBLE PRECISION),
                       a.tokens + (EXCLUDED.updated_at - a.updated_at) * CAST($2 AS DOUBLE PRECISION) / 60) - 1,
        updated_at = EXCLUDED.updated_at
    WHERE LEAST(CAST($2 AS DOUBLE PRECISION),
                a.tokens + (EXCLUDED.updated_at - a.updated_at) * CAST($2 AS DOUBLE PRECISION) / 60) >= 1
    RETURNING tokens)";

constexpr const char* k_sweep =
    "DELETE FROM auth_attempts WHERE updated_at < EXTRACT(EPOCH FROM clock_timestamp()) - 60";

} // namespace

bool postgres_attempt_limiter::allow(const std::string& address, double per_minute) {
    if (per_minute < 1.0) return false;
    bool sweep = false;
    {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(sweep_mutex_);
        if (now >= next_sweep_) {
            next_sweep_ = now + k_sweep_interval;
            sweep = true;
        }
    }
    bool allowed = false;
    database_.outside_write_order([&](db::connection& c) {
        if (sweep) c.execute(k_sweep);
        allowed = !c.query(k_take, {address, per_minute}).rows.empty();
    });
    return allowed;
}

} // namespace tovik::http
