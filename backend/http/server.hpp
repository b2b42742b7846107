// HTTP/1.1 listener and connections on Boost.Beast. Each connection owns its
// stream, runs on its own strand, reads the header first so that the body
// limit can depend on the route, answers one request at a time (keep-alive)
// and closes idle connections after a timeout.
//
// WebSocket: a request that asks for an upgrade is handed, with its stream,
// to the upgrade hook of the handler (realtime channels plug in there on the
// same port); without a hook it is answered 404.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tovik::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

using request = bhttp::request<bhttp::string_body>;
using response = bhttp::response<bhttp::string_body>;

// Limits of one connection.
inline constexpr std::size_t k_header_limit = 16 * 1024;
inline constexpr std::chrono::seconds k_read_timeout{30};   // idle keep-alive and header
inline constexpr std::chrono::seconds k_body_timeout{300};  // a whole body (uploads up to the limit)
inline constexpr std::size_t k_max_connections = 4096;      // beyond this, new peers are closed at once
inline constexpr std::chrono::seconds k_write_timeout{60};

class handler {
public:
    virtual ~handler() = default;
    // Largest body accepted for this request line (checked before reading it).
    virtual std::size_t body_limit(bhttp::verb method, beast::string_view target) const = 0;
    virtual response handle(request& req, const std::string& remote_address) = 0;
    // Takes over the connection for a WebSocket upgrade; returns false when
    // nothing on this server speaks WebSocket at that address.
    virtual bool upgrade(beast::tcp_stream& stream, request& req) { return false; }
};

// Connections are spread round-robin over one I/O context per thread, so a
// connection's reads and writes stay on one thread (no strand needed).
// Writes block (waiting for the disk, hashing passwords), so they run on a
// separate worker pool and post their answer back: a slow write never
// stalls the other connections of its I/O thread, and many writers can
// wait for the same disk flush. Reads are short and run in place.
class server {
public:
    static constexpr std::size_t k_workers = 32;

    server(std::vector<net::io_context*> contexts, const tcp::endpoint& endpoint, std::shared_ptr<handler> h);
    ~server();
    tcp::endpoint local_endpoint() const;
    void start();

private:
    void do_accept();
    std::vector<net::io_context*> contexts_;
    net::thread_pool workers_{k_workers};
    std::size_t next_ = 0;
    tcp::acceptor acceptor_;
    std::shared_ptr<handler> handler_;
};

} // namespace tovik::http
