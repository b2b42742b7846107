// One client socket of the realtime endpoint. It owns its WebSocket stream
// and runs every handler on its own strand: reads, the channel protocol,
// deliveries from the hub (posted from any thread) and writes. Writes go
// through a bounded queue; a socket that falls too far behind is closed
// rather than let it hold memory or slow the topic for everybody else.
#pragma once

#include "realtime/access_rules.hpp"
#include "realtime/hub.hpp"
#include "realtime/protocol.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace tovik::realtime {

namespace beast = boost::beast;
namespace net = boost::asio;

// Limits of one socket.
struct socket_limits {
    // Largest message a client may send on a channel whose record it may
    // edit (a co-edited document's full state travels as a JSON array of
    // byte values, about four characters a byte).
    std::size_t max_message_bytes = 32 * 1024 * 1024;
    // Largest message of every other socket: joins, heartbeats, presence and
    // what a reader may send. A socket that has joined nothing it may edit
    // has no use for more, and must not make the service parse more.
    std::size_t max_control_message_bytes = 128 * 1024;
    // Outgoing backlog beyond which the socket counts as too far behind.
    std::size_t max_queued_frames = 4096;
    std::size_t max_queued_bytes = 64 * 1024 * 1024;
    // A socket that sends nothing (not even the pongs to our pings) for
    // this long is closed; the library sends a heartbeat every 25 s.
    std::chrono::seconds idle_timeout{60};
    // How long a "message" broadcast may rely on the last access check.
    std::chrono::milliseconds write_recheck{1000};
    std::size_t max_presence_bytes = 64 * 1024;
    std::size_t max_channels = 100;
};

// Shared by every socket of the service.
struct realtime_service {
    realtime_service(db::database& database, std::string jwt_secret, std::string publishable_key)
        : rules(database, std::move(jwt_secret), std::move(publishable_key)) {}
    hub topics;
    access_rules rules;
    socket_limits limits;
    std::atomic<std::size_t> open_sockets{0};
    std::size_t max_sockets = 4096;
    // Large messages being read at once, over all sockets: parsing one costs
    // several times its size, so beyond this budget a large message is
    // refused (the co-editing client sends its full state again shortly).
    std::atomic<std::size_t> decoding_bytes{0};
    std::size_t max_decoding_bytes = 128 * 1024 * 1024;
};

// Checks the rights of every joined socket again whenever a write may have
// taken rights away (see access/rights_changes.hpp): at once, and once more
// a moment later for a write that had not committed yet. Runs on `context`
// until it stops.
void watch_rights(const std::shared_ptr<realtime_service>& service, net::io_context& context);

class session final : public subscriber, public std::enable_shared_from_this<session> {
public:
    // `slot` is the connection's place among the server's open connections,
    // kept while the socket lives.
    session(beast::tcp_stream&& stream, std::shared_ptr<realtime_service> service, std::shared_ptr<void> slot = {});
    ~session() override;

    // Completes the handshake for `req`, or answers it with an HTTP error
    // when its key or protocol version is unacceptable.
    void start(beast::http::request<beast::http::string_body> req);

    void deliver_broadcast(std::shared_ptr<const broadcast_message> message, bool is_own) override;
    void deliver_presence(const std::string& topic, std::shared_ptr<const nlohmann::json> diff) override;
    void recheck_rights() override;

private:
    struct channel {
        nlohmann::json join_ref;
        topic_info info;
        bool self = false;
        bool ack = false;
        std::string presence_key;
        credential who;
        rights may;
        std::chrono::steady_clock::time_point checked;
    };

    void refuse(beast::http::status status, const char* message);
    void on_accept(beast::error_code ec);
    void do_read();
    void on_read(beast::error_code ec, std::size_t bytes);

    void handle(inbound& m);
    void join(inbound& m);
    void leave(const std::string& topic, const inbound& m);
    void update_token(channel& ch, const inbound& m);
    void broadcast(channel& ch, inbound& m);
    void presence(channel& ch, const inbound& m);
    void recheck_all();
    // Ends a channel from our side: the client hears why, then phx_close.
    void end_channel(const std::string& topic, const std::string& why);
    bool expired(const channel& ch) const;
    // The largest message this socket may send now: large only while it
    // holds a channel whose record it may edit.
    void apply_message_limit();

    void reply(const inbound& m, bool ok, const nlohmann::json& response);
    void push(const nlohmann::json& join_ref, const std::string& topic, const std::string& event,
              const nlohmann::json& payload);
    void enqueue(std::shared_ptr<const outbound_frame> frame);
    void do_write();
    void on_write(beast::error_code ec, std::size_t bytes);
    void drop_connection();
    void cleanup();

    beast::websocket::stream<beast::tcp_stream> ws_;
    net::strand<net::io_context::executor_type> strand_;
    std::shared_ptr<realtime_service> service_;
    std::shared_ptr<void> slot_;
    const std::uint64_t id_;
    version version_ = version::v1;
    beast::http::request<beast::http::string_body> request_;
    std::shared_ptr<beast::http::response<beast::http::string_body>> refusal_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const outbound_frame>> queue_;
    std::size_t queued_bytes_ = 0;
    bool writing_ = false;
    bool open_ = false;
    std::map<std::string, channel> channels_;
};

} // namespace tovik::realtime
