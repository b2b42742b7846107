// The service's request handler: CORS, routing, rate limits,
// authentication and the one place where typed errors become responses.
#pragma once

#include "http/attempt_limit.hpp"
#include "http/pipeline.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tovik::http {

class application final : public handler {
public:
    // Body limits by kind of route.
    static constexpr std::size_t k_json_body_limit = 16 * 1024 * 1024;
    static constexpr std::size_t k_upload_body_limit = 50 * 1024 * 1024;

    explicit application(services svc);

    admission admit(const request_header& header, const std::string& remote_address) override;
    response handle(request& req, const std::string& remote_address, const spooled_body* spooled = nullptr,
                    std::unique_ptr<body_source>* streamed = nullptr) override;
    response handle_admitted(request& req, const std::string& remote_address, std::unique_ptr<body_source>* streamed,
                             admitted& ticket) override;

private:
    // The route of a request with its decoded path and query; throws
    // api_error for a malformed address or one no route serves.
    struct routed {
        const route* found = nullptr;
        std::string path;
        std::vector<std::pair<std::string, std::string>> query;
    };
    routed find_route(const request_header& h, error_shape& shape) const;
    // A request's route and caller as admit() found them (see
    // handler::handle_admitted).
    struct admitted_call;
    // `ticket`: admit()'s findings, else found again here.
    response dispatch(request& req, const std::string& remote, const spooled_body* spooled,
                      std::unique_ptr<body_source>* streamed, admitted_call* ticket);
    response finish(request& req, response res, std::unique_ptr<body_source>& source,
                    std::unique_ptr<body_source>* streamed);
    access::actor authenticate(const request_header& h, const std::vector<std::pair<std::string, std::string>>& query,
                               credential needs);
    bool allow(const request& req, const std::string& remote, rate_class rate);
    // Whom credential attempts are counted for: the peer, or the client a
    // trusted proxy names.
    std::string client_address(const request& req, const std::string& peer) const;

    services svc_;
    std::vector<route> routes_;
    // svc_.attempts, or one of this process when none was given.
    std::shared_ptr<attempt_limiter> attempts_;

    // Tokens already verified, with their claims: a page sends the same token
    // with every request for up to an hour, and verifying (HMAC, decoding,
    // parsing) costs more than the rest of a small read. Expiry is still
    // checked on every use; session validity is checked in the database.
    // Only the claims a request uses are kept, so a hit copies two short
    // strings rather than a whole JSON object.
    struct verified_token {
        double exp = 0;
        std::optional<std::string> sub, session_id; // empty when absent or not text
    };
    static constexpr std::size_t k_verified_token_cache = 8192;
    std::mutex token_mutex_;
    std::unordered_map<std::string, verified_token> verified_tokens_;

    // Live sessions as last read from the database, with the write
    // generation they were read at (see db::database::generation). A
    // sign-out or account deletion is a write, after which every entry is
    // out of date, so a session is still checked against the current data
    // on every request, only without a query while nothing was written.
    struct live_session {
        std::uint64_t generation;
        std::string email;
    };
    static constexpr std::size_t k_live_session_cache = 8192;
    std::mutex session_mutex_;
    std::uint64_t session_generation_ = 0;
    std::unordered_map<std::string, live_session> live_sessions_;
};

} // namespace tovik::http
