#include "http/server.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <atomic>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

namespace tovik::http {

namespace {

// Normal ends of a connection are not worth a log line.
void fail(beast::error_code ec, const char* what) {
    if (ec == net::error::operation_aborted || ec == bhttp::error::end_of_stream || ec == beast::error::timeout ||
        ec == net::error::connection_reset || ec == net::error::eof || ec == net::error::broken_pipe)
        return;
    std::cerr << "http: " << what << ": " << ec.message() << "\n";
}

std::atomic<std::size_t> g_open_sessions{0};

class session : public std::enable_shared_from_this<session> {
public:
    ~session() { --g_open_sessions; }
    session(tcp::socket&& socket, std::shared_ptr<handler> h, net::thread_pool& workers)
        : stream_(std::move(socket)), handler_(std::move(h)), workers_(workers) {
        ++g_open_sessions;
        beast::error_code ec;
        auto ep = stream_.socket().remote_endpoint(ec);
        remote_ = ec ? std::string("unknown") : ep.address().to_string();
    }

    void run() {
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&session::do_read, shared_from_this()));
    }

private:
    void do_read() {
        parser_.emplace();
        parser_->header_limit(k_header_limit);
        // The real limit depends on the route and is set once the header is
        // known; until then the parser must not judge the declared length.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(k_read_timeout);
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 beast::bind_front_handler(&session::on_header, shared_from_this()));
    }

    void on_header(beast::error_code ec, std::size_t) {
        if (ec) return close_with(ec, "read header");
        const auto& h = parser_->get();
        const std::size_t limit = handler_->body_limit(h.method(), h.target());
        // A declared length over the limit is answered before the body is
        // read; the body is then drained (bounded) so the client sees the
        // answer instead of a reset connection.
        if (parser_->content_length() && *parser_->content_length() > limit) {
            draining_ = true;
            return send_error(bhttp::status::payload_too_large, "Payload too large");
        }
        parser_->body_limit(limit);
        stream_.expires_after(k_body_timeout);
        bhttp::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&session::on_read, shared_from_this()));
    }

    void on_read(beast::error_code ec, std::size_t) {
        if (ec == bhttp::error::body_limit) return send_error(bhttp::status::payload_too_large, "Payload too large");
        if (ec == bhttp::error::header_limit) return send_error(bhttp::status::request_header_fields_too_large, "Header too large");
        if (ec == bhttp::error::end_of_stream) return do_close();
        if (ec) {
            if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category())
                return send_error(bhttp::status::bad_request, "Malformed request");
            return close_with(ec, "read");
        }
        request req = parser_->release();
        if (beast::websocket::is_upgrade(req)) {
            stream_.expires_never();
            if (handler_->upgrade(stream_, req)) return;
        }
        // Reads are answered on the I/O thread: handing them to a worker and
        // back costs more than they take. Writes wait for the disk and
        // sign-ins hash passwords, so they go to the workers.
        if (req.method() == bhttp::verb::get || req.method() == bhttp::verb::head) {
            send(run_handler(req));
            return;
        }
        auto shared = std::make_shared<request>(std::move(req));
        net::post(workers_, [self = shared_from_this(), shared] {
            response res = self->run_handler(*shared);
            net::post(self->stream_.get_executor(),
                      [self, res = std::move(res)]() mutable { self->send(std::move(res)); });
        });
    }

    response run_handler(request& req) {
        response res;
        try {
            res = handler_->handle(req, remote_);
        } catch (const std::exception& e) {
            std::cerr << "http: unhandled: " << e.what() << "\n";
            res = response(bhttp::status::internal_server_error, req.version());
            res.set(bhttp::field::content_type, "application/json");
            res.body() = R"({"message":"Internal server error"})";
        }
        res.keep_alive(req.keep_alive());
        return res;
    }

    void send_error(bhttp::status status, const char* message) {
        response res(status, 11);
        res.set(bhttp::field::content_type, "application/json");
        res.set(bhttp::field::access_control_allow_origin, "*");
        res.body() = std::string(R"({"message":")") + message + "\"}";
        res.keep_alive(false);
        send(std::move(res));
    }

    void send(response&& res) {
        res.prepare_payload();
        auto sp = std::make_shared<response>(std::move(res));
        res_ = sp;
        stream_.expires_after(k_write_timeout);
        bhttp::async_write(stream_, *sp, beast::bind_front_handler(&session::on_write, shared_from_this(), sp->need_eof()));
    }

    void on_write(bool close, beast::error_code ec, std::size_t) {
        if (ec) return close_with(ec, "write");
        res_.reset();
        if (draining_) {
            do_close();
            return drain();
        }
        if (close) return do_close();
        do_read();
    }

    void drain() {
        if (drained_ >= k_drain_limit) return;
        stream_.expires_after(k_drain_timeout);
        scratch_.resize(64 * 1024);
        stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            self->drained_ += n;
            if (!ec) self->drain();
        });
    }

    void close_with(beast::error_code ec, const char* what) {
        fail(ec, what);
        do_close();
    }

    void do_close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::shared_ptr<response> res_;
    bool draining_ = false;
    std::size_t drained_ = 0;
    std::vector<char> scratch_;
    static constexpr std::size_t k_drain_limit = 64 * 1024 * 1024;
    static constexpr std::chrono::seconds k_drain_timeout{5};
    std::shared_ptr<handler> handler_;
    net::thread_pool& workers_;
    std::string remote_;
};

} // namespace

server::server(std::vector<net::io_context*> contexts, const tcp::endpoint& endpoint, std::shared_ptr<handler> h)
    : contexts_(std::move(contexts)), acceptor_(*contexts_.front()), handler_(std::move(h)) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
}

server::~server() {
    workers_.stop();
    workers_.join();
}

tcp::endpoint server::local_endpoint() const { return acceptor_.local_endpoint(); }

void server::start() { do_accept(); }

void server::do_accept() {
    net::io_context& target = *contexts_[next_++ % contexts_.size()];
    acceptor_.async_accept(target, [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            fail(ec, "accept");
        } else if (g_open_sessions.load() >= k_max_connections) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            socket.set_option(tcp::no_delay(true));
            std::make_shared<session>(std::move(socket), handler_, workers_)->run();
        }
        if (acceptor_.is_open()) do_accept();
    });
}

} // namespace tovik::http
