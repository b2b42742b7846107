// The service's request handler: CORS, routing, rate limits,
// authentication and the one place where typed errors become responses.
#pragma once

#include "http/pipeline.hpp"

#include <map>
#include <mutex>
#include <unordered_map>

namespace tovik::http {

class application final : public handler {
public:
    // Body limits by kind of route.
    static constexpr std::size_t k_json_body_limit = 16 * 1024 * 1024;
    static constexpr std::size_t k_upload_body_limit = 50 * 1024 * 1024;

    explicit application(services svc);

    std::size_t body_limit(bhttp::verb method, beast::string_view target) const override;
    response handle(request& req, const std::string& remote_address) override;

private:
    response dispatch(request& req, const std::string& remote);
    access::actor authenticate(call& c, credential needs);
    bool allow(const std::string& remote, rate_class rate);

    services svc_;
    std::vector<route> routes_;

    struct bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    // Tokens already verified, with their claims: a page sends the same token
    // with every request for up to an hour, and verifying (HMAC, decoding,
    // parsing) costs more than the rest of a small read. Expiry is still
    // checked on every use; session validity is checked in the database.
    static constexpr std::size_t k_verified_token_cache = 8192;
    std::mutex token_mutex_;
    std::unordered_map<std::string, nlohmann::json> verified_tokens_;

    static constexpr std::size_t k_rate_buckets = 65536;
    std::mutex rate_mutex_;
    std::map<std::string, bucket> buckets_;
};

} // namespace tovik::http
