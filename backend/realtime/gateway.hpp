// The realtime endpoints on the service's one port: the WebSocket at
// /realtime/v1/websocket and the HTTP broadcast endpoint under
// /realtime/v1/api/broadcast, which the client library uses for sends made
// before its channel has joined. Every other request goes to the wrapped
// handler unchanged.
#pragma once

#include "http/pipeline.hpp"
#include "http/server.hpp"
#include "realtime/session.hpp"

#include <memory>

namespace tovik::realtime {

class gateway final : public http::handler {
public:
    gateway(std::shared_ptr<http::handler> inner, std::shared_ptr<realtime_service> service)
        : inner_(std::move(inner)), service_(std::move(service)) {}

    http::admission admit(const http::request_header& header, const std::string& remote_address) override;
    http::response handle(http::request& req, const std::string& remote_address,
                          const http::spooled_body* spooled = nullptr,
                          std::unique_ptr<http::body_source>* streamed = nullptr) override;
    // Only the inner handler gives tickets, so a request with one is its own.
    http::response handle_admitted(http::request& req, const std::string& remote_address,
                                   std::unique_ptr<http::body_source>* streamed, http::admitted& ticket) override {
        return inner_->handle_admitted(req, remote_address, streamed, ticket);
    }
    bool upgrade(beast::tcp_stream& stream, http::request& req, std::shared_ptr<void> slot) override;

    const std::shared_ptr<realtime_service>& service() const { return service_; }

private:
    http::response broadcast_over_http(http::request& req, const std::string& path);

    std::shared_ptr<http::handler> inner_;
    std::shared_ptr<realtime_service> service_;
};

// The realtime state of a running service (its hub and access rules), made
// from the same services the request handler gets.
std::shared_ptr<realtime_service> make_service(const http::services& svc);

// The front handler of the service: `inner` with realtime in front of it.
std::shared_ptr<http::handler> with_realtime(std::shared_ptr<http::handler> inner,
                                             std::shared_ptr<realtime_service> service);

} // namespace tovik::realtime
