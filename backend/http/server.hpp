// HTTP/1.1 listener and connections on Boost.Beast. Each connection owns its
// stream, stays on one I/O thread, and answers one request at a time
// (keep-alive).
//
// A request is judged on its header before any of its body is read: the
// handler's admit() looks up the route and checks the credentials, and a
// refused request is answered at once, its body never read. An admitted
// body goes where the handler says: into memory up to the route's limit, or
// (uploads) straight into a file. Every phase has its own deadline: an idle
// keep-alive connection, a header once its first byte has come, a body that
// stops moving, and the whole body.
//
// Connections are limited in total and per peer address. Past either limit
// new connections are closed at once, while the established ones go on being
// served. The total is kept below the process's open-file limit, so that the
// database, stored files and the listener itself always find a descriptor.
//
// WebSocket: a request that asks for an upgrade is handed, with its stream
// and its connection slot, to the upgrade hook of the handler (realtime
// channels plug in there on the same port); without a hook it is answered
// normally (404).
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovik::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

using request = bhttp::request<bhttp::string_body>;
using request_header = bhttp::request_header<>;
using response = bhttp::response<bhttp::string_body>;

// Limits of the listener and of one connection.
inline constexpr std::size_t k_header_limit = 16 * 1024;
inline constexpr std::size_t k_max_connections = 4096;
inline constexpr std::size_t k_max_connections_per_address = 256;

struct connection_limits {
    std::size_t max_connections = k_max_connections;
    std::size_t max_per_address = k_max_connections_per_address;
    std::chrono::milliseconds idle_timeout{30000};   // keep-alive wait for the next request
    std::chrono::milliseconds header_timeout{10000}; // a header, from its first byte
    std::chrono::milliseconds body_stall{10000};     // a body that stops moving
    std::chrono::milliseconds body_timeout{300000};  // a whole body (uploads up to their limit)
    std::chrono::milliseconds write_timeout{60000};
};

// Descriptors kept free for the database, stored files being written, the
// log and the listener; the rest may hold connections.
std::size_t connections_within_open_file_limit(std::size_t wanted);

// A request body that was written to a file instead of memory.
struct spooled_body {
    std::filesystem::path path;
    std::uint64_t size = 0;
};

// The body of an answer produced piece by piece after its header was sent
// (stored files), so that a large one never sits whole in memory. The
// answer's header carries the body's Content-Length. next() runs on a
// worker and may wait for the disk or the database; an empty piece ends the
// body, and an exception ends the connection (the peer sees the body cut
// short, never other bytes).
class body_source {
public:
    virtual ~body_source() = default;
    virtual std::string next() = 0;
};

// What a handler made of a request's header in admit() (its route, its
// caller), kept for handle_admitted(); each handler defines its own.
class admitted {
public:
    virtual ~admitted() = default;
};

// What becomes of a request whose header has arrived.
struct admission {
    std::optional<response> refusal; // answered at once; the body is never read
    std::size_t body_limit = 0;
    // When set, the body is written to this new file (the handler adopts or
    // leaves it; a file left behind is removed after the answer).
    std::optional<std::filesystem::path> spool;
    // Handed back to handle_admitted() when the request has no body and is
    // answered at once, so nothing can have changed in between.
    std::unique_ptr<admitted> ticket;
};

class handler {
public:
    virtual ~handler() = default;
    // Decides on the header alone: route, credentials, body limit and where
    // the body goes. Runs on the connection's I/O thread.
    virtual admission admit(const request_header& header, const std::string& remote_address) = 0;
    // `streamed`: where an answer may leave a body_source instead of a body
    // (null: every answer carries its whole body).
    virtual response handle(request& req, const std::string& remote_address, const spooled_body* spooled = nullptr,
                            std::unique_ptr<body_source>* streamed = nullptr) = 0;
    // handle() for a request without a body, answered right after admit()
    // gave it `ticket`: what admit() found need not be worked out again (a
    // read would otherwise check its route and credentials twice).
    virtual response handle_admitted(request& req, const std::string& remote_address,
                                     std::unique_ptr<body_source>* streamed, admitted& ticket) {
        (void)ticket;
        return handle(req, remote_address, nullptr, streamed);
    }
    // Takes over the connection for a WebSocket upgrade, keeping `slot` for
    // as long as the socket lives; returns false when nothing on this server
    // speaks WebSocket at that address.
    virtual bool upgrade(beast::tcp_stream& stream, request& req, std::shared_ptr<void> slot) { return false; }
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

    server(std::vector<net::io_context*> contexts, const tcp::endpoint& endpoint, std::shared_ptr<handler> h,
           connection_limits limits = {});
    ~server();
    tcp::endpoint local_endpoint() const;
    void start();

    struct slot_table; // open connections, in total and per address

private:
    void do_accept();
    void on_accept_error(beast::error_code ec);

    std::vector<net::io_context*> contexts_;
    net::thread_pool workers_{k_workers};
    std::size_t next_ = 0;
    tcp::acceptor acceptor_;
    std::shared_ptr<handler> handler_;
    connection_limits limits_;
    std::shared_ptr<slot_table> slots_;
    // Accept failures (most often: no descriptor left) are retried after a
    // growing pause instead of at once, and logged at most every few
    // seconds, so a full process neither spins nor floods its log.
    net::steady_timer retry_;
    std::chrono::milliseconds backoff_{0};
    std::chrono::steady_clock::time_point last_accept_log_{};
    std::size_t unlogged_accept_errors_ = 0;
};

} // namespace tovik::http
