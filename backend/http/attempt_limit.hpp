// Limits on credential attempts (sign-ins, sign-ups, confirmation links) per
// client address: a token bucket holding the per-minute allowance, refilled
// evenly. The request handler asks one limiter; which one depends on where
// the attempts must be counted.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace tovik::db {
class postgres_database;
}

namespace tovik::http {

class attempt_limiter {
public:
    virtual ~attempt_limiter() = default;
    // Takes one attempt from `address`'s allowance of `per_minute`; false
    // when none is left.
    virtual bool allow(const std::string& address, double per_minute) = 0;
};

// Counts in this process: the form for one instance (the embedded SQLite
// engine has no other).
class memory_attempt_limiter final : public attempt_limiter {
public:
    bool allow(const std::string& address, double per_minute) override;

private:
    struct bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    static constexpr std::size_t k_buckets = 65536;
    std::mutex mutex_;
    std::map<std::string, bucket> buckets_;
};

// Counts in the database, so instances behind one balancer share each
// address's allowance: a client cannot multiply it by reaching several of
// them. One statement reads, refills and takes from the bucket under the
// row's lock, timed by the database server's clock (instances' clocks may
// disagree). It runs outside the write order: an attempt is no write other
// instances' caches need to hear of, and must not wait behind one.
class postgres_attempt_limiter final : public attempt_limiter {
public:
    explicit postgres_attempt_limiter(db::postgres_database& database) : database_(database) {}
    bool allow(const std::string& address, double per_minute) override;

private:
    // A bucket untouched for this long is full again, so its row can go.
    static constexpr auto k_sweep_interval = std::chrono::seconds(60);
    db::postgres_database& database_;
    std::mutex sweep_mutex_;
    std::chrono::steady_clock::time_point next_sweep_{};
};

} // namespace tovik::http
