#include "http/server.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <variant>

namespace tovik::http {

namespace {

// Normal ends of a connection are not worth a log line.
void fail(beast::error_code ec, const char* what) {
    if (ec == net::error::operation_aborted || ec == bhttp::error::end_of_stream || ec == beast::error::timeout ||
        ec == net::error::connection_reset || ec == net::error::eof || ec == net::error::broken_pipe)
        return;
    std::cerr << "http: " << what << ": " << ec.message() << "\n";
}

// After a refusal the client may still be sending the body it announced; a
// little of it is read and dropped so that it sees the answer instead of a
// reset connection, then the connection closes.
constexpr std::size_t k_drain_limit = 64 * 1024 * 1024;
constexpr std::chrono::seconds k_drain_timeout{5};
constexpr std::size_t k_read_chunk = 64 * 1024;
constexpr std::chrono::milliseconds k_max_accept_backoff{1000};
constexpr std::chrono::seconds k_accept_log_interval{10};

} // namespace

std::size_t connections_within_open_file_limit(std::size_t wanted) {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return wanted;
    // Take what the hard limit allows; the soft one is often far lower.
    if (lim.rlim_cur < lim.rlim_max) {
        rlimit raised = lim;
        raised.rlim_cur = lim.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
    }
    if (lim.rlim_cur == RLIM_INFINITY) return wanted;
    const auto files = static_cast<std::size_t>(lim.rlim_cur);
    const std::size_t headroom = std::max<std::size_t>(128, files / 8);
    return files > headroom * 2 ? std::min(wanted, files - headroom) : std::min<std::size_t>(wanted, files / 2);
}

struct server::slot_table {
    std::mutex mutex;
    std::size_t total = 0;
    std::unordered_map<std::string, std::size_t> per_address;
};

namespace {

// One open connection's place in the slot table; released when the
// connection (or the WebSocket that took it over) goes away.
class connection_slot {
public:
    static std::shared_ptr<connection_slot> take(const std::shared_ptr<server::slot_table>& table,
                                                 const std::string& address, const connection_limits& limits) {
        std::lock_guard lock(table->mutex);
        if (table->total >= limits.max_connections) return nullptr;
        auto& mine = table->per_address[address];
        if (mine >= limits.max_per_address) return nullptr;
        ++mine;
        ++table->total;
        return std::shared_ptr<connection_slot>(new connection_slot(table, address));
    }
    ~connection_slot() {
        std::lock_guard lock(table_->mutex);
        --table_->total;
        auto it = table_->per_address.find(address_);
        if (it != table_->per_address.end() && --it->second == 0) table_->per_address.erase(it);
    }
    connection_slot(const connection_slot&) = delete;
    connection_slot& operator=(const connection_slot&) = delete;

private:
    connection_slot(std::shared_ptr<server::slot_table> table, std::string address)
        : table_(std::move(table)), address_(std::move(address)) {}
    std::shared_ptr<server::slot_table> table_;
    std::string address_;
};

using header_parser = bhttp::request_parser<bhttp::empty_body>;
using string_parser = bhttp::request_parser<bhttp::string_body>;
using file_parser = bhttp::request_parser<bhttp::file_body>;

class session : public std::enable_shared_from_this<session> {
public:
    session(tcp::socket&& socket, std::string remote, std::shared_ptr<connection_slot> slot,
            std::shared_ptr<handler> h, net::thread_pool& workers, const connection_limits& limits)
        : stream_(std::move(socket)), slot_(std::move(slot)), handler_(std::move(h)), workers_(workers),
          limits_(limits), remote_(std::move(remote)) {}

    ~session() { remove_spool(); }

    void run() {
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&session::do_read, shared_from_this()));
    }

private:
    // Waits for the first byte of the next request (idle deadline), then
    // reads its header (header deadline).
    void do_read() {
        if (buffer_.size() > 0) return read_header();
        stream_.expires_after(limits_.idle_timeout);
        stream_.async_read_some(buffer_.prepare(k_read_chunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) return self->close_with(ec, "read");
                                    self->buffer_.commit(n);
                                    self->read_header();
                                });
    }

    void read_header() {
        header_.emplace();
        header_->header_limit(k_header_limit);
        // The limit depends on the route and is set once the header is
        // known; until then the parser must not judge the declared length.
        header_->body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(limits_.header_timeout);
        bhttp::async_read_header(stream_, buffer_, *header_,
                                 beast::bind_front_handler(&session::on_header, shared_from_this()));
    }

    void on_header(beast::error_code ec, std::size_t) {
        if (ec == bhttp::error::header_limit)
            return send_refusal(bhttp::status::request_header_fields_too_large, "Header too large");
        if (ec) {
            if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category())
                return send_refusal(bhttp::status::bad_request, "Malformed request");
            return close_with(ec, "read header");
        }
        const auto& h = header_->get();
        admission a;
        try {
            a = handler_->admit(h, remote_);
        } catch (const std::exception& e) {
            std::cerr << "http: admission: " << e.what() << "\n";
            return send_refusal(bhttp::status::internal_server_error, "Internal server error");
        }
        const bool no_body = !header_->chunked() && header_->content_length().value_or(0) == 0;
        if (a.refusal) {
            // Without a body the connection stays usable; with one, whatever
            // the client still sends is dropped and the connection closes.
            a.refusal->version(h.version());
            const bool keep = no_body && h.keep_alive();
            a.refusal->keep_alive(keep);
            draining_ = !keep;
            return send(std::move(*a.refusal));
        }
        ticket_ = no_body ? std::move(a.ticket) : nullptr;
        // A declared length over the limit is answered before the body is
        // read.
        if (header_->content_length() && *header_->content_length() > a.body_limit)
            return send_refusal(bhttp::status::payload_too_large, "Payload too large");
        body_started_ = std::chrono::steady_clock::now();
        if (a.spool) {
            spool_ = *a.spool;
            auto& p = body_.emplace<file_parser>(std::move(*header_));
            beast::error_code open_ec;
            p.get().body().open(spool_->c_str(), beast::file_mode::write_new, open_ec);
            if (open_ec) {
                std::cerr << "http: cannot open an upload file: " << open_ec.message() << "\n";
                spool_.reset();
                return send_refusal(bhttp::status::internal_server_error, "Internal server error");
            }
            p.body_limit(a.body_limit);
            return read_body(p);
        }
        auto& p = body_.emplace<string_parser>(std::move(*header_));
        p.body_limit(a.body_limit);
        read_body(p);
    }

    // The body in steps, each with the stall deadline, the whole within the
    // body deadline: a peer that trickles a few bytes now and then cannot
    // hold the connection for ever.
    template <class Parser>
    void read_body(Parser& p) {
        if (p.is_done()) return on_body(p);
        const auto now = std::chrono::steady_clock::now();
        const auto left = limits_.body_timeout - std::chrono::duration_cast<std::chrono::milliseconds>(now - body_started_);
        if (left <= std::chrono::milliseconds::zero()) return close_with(beast::error::timeout, "read body");
        stream_.expires_after(std::min(limits_.body_stall, left));
        bhttp::async_read_some(stream_, buffer_, p, [self = shared_from_this(), &p](beast::error_code ec, std::size_t) {
            if (ec == bhttp::error::need_buffer) ec = {};
            if (ec == bhttp::error::body_limit) return self->send_refusal(bhttp::status::payload_too_large, "Payload too large");
            if (ec) return self->close_with(ec, "read body");
            self->read_body(p);
        });
    }

    void on_body(string_parser& p) {
        request req = p.release();
        body_ = std::monostate{};
        dispatch(std::move(req), std::nullopt);
    }

    void on_body(file_parser& p) {
        auto whole = p.release();
        const auto size = whole.body().size();
        whole.body().close();
        body_ = std::monostate{};
        request req;
        static_cast<request_header&>(req) = std::move(static_cast<request_header&>(whole));
        dispatch(std::move(req), spooled_body{*spool_, size});
    }

    void dispatch(request req, std::optional<spooled_body> spooled) {
        if (beast::websocket::is_upgrade(req)) {
            stream_.expires_never();
            if (handler_->upgrade(stream_, req, slot_)) return;
        }
        // Reads are answered on the I/O thread: handing them to a worker and
        // back costs more than they take. Writes wait for the disk and
        // sign-ins hash passwords, so they go to the workers.
        if (!spooled && (req.method() == bhttp::verb::get || req.method() == bhttp::verb::head)) {
            std::unique_ptr<body_source> source;
            response res = run_handler(req, nullptr, &source, std::exchange(ticket_, nullptr).get());
            send(std::move(res), std::move(source));
            return;
        }
        // Writes are checked again once their body has come.
        ticket_.reset();
        auto shared = std::make_shared<request>(std::move(req));
        net::post(workers_, [self = shared_from_this(), shared, spooled = std::move(spooled)] {
            response res = self->run_handler(*shared, spooled ? &*spooled : nullptr, nullptr);
            net::post(self->stream_.get_executor(),
                      [self, res = std::move(res)]() mutable { self->send(std::move(res)); });
        });
    }

    response run_handler(request& req, const spooled_body* spooled, std::unique_ptr<body_source>* streamed,
                         admitted* ticket = nullptr) {
        response res;
        try {
            res = ticket ? handler_->handle_admitted(req, remote_, streamed, *ticket)
                         : handler_->handle(req, remote_, spooled, streamed);
        } catch (const std::exception& e) {
            if (streamed) streamed->reset();
            std::cerr << "http: unhandled: " << e.what() << "\n";
            res = response(bhttp::status::internal_server_error, req.version());
            res.set(bhttp::field::content_type, "application/json");
            res.body() = R"({"message":"Internal server error"})";
        }
        res.keep_alive(req.keep_alive());
        return res;
    }

    void send_refusal(bhttp::status status, const char* message) {
        response res(status, 11);
        res.set(bhttp::field::content_type, "application/json");
        res.set(bhttp::field::access_control_allow_origin, "*");
        res.body() = std::string(R"({"message":")") + message + "\"}";
        res.keep_alive(false);
        draining_ = true;
        send(std::move(res));
    }

    void send(response&& res, std::unique_ptr<body_source> source = nullptr) {
        remove_spool();
        if (source) return send_streamed(std::move(res), std::move(source));
        // A length set by the handler stays: an answer to HEAD carries the
        // length of the body it does not send.
        if (!res.has_content_length()) res.prepare_payload();
        auto sp = std::make_shared<response>(std::move(res));
        res_ = sp;
        stream_.expires_after(limits_.write_timeout);
        bhttp::async_write(stream_, *sp, beast::bind_front_handler(&session::on_write, shared_from_this(), sp->need_eof()));
    }

    // The header (with the Content-Length the handler set), then each piece
    // once the previous one is written: one piece in memory at a time, and
    // a slow reader slows the reading down instead of filling memory.
    void send_streamed(response&& res, std::unique_ptr<body_source> source) {
        auto header = std::make_shared<bhttp::response<bhttp::empty_body>>(std::move(res.base()));
        source_ = std::move(source);
        stream_.expires_after(limits_.write_timeout);
        bhttp::async_write(stream_, *header,
                           [self = shared_from_this(), header, close = header->need_eof()](beast::error_code ec, std::size_t) {
                               if (ec) return self->close_with(ec, "write");
                               self->next_piece(close);
                           });
    }

    void next_piece(bool close) {
        net::post(workers_, [self = shared_from_this(), close] {
            std::string piece;
            bool failed = false;
            try {
                piece = self->source_->next();
            } catch (const std::exception& e) {
                std::cerr << "http: answer body: " << e.what() << "\n";
                failed = true;
            }
            net::post(self->stream_.get_executor(), [self, close, failed, piece = std::move(piece)]() mutable {
                self->on_piece(close, failed, std::move(piece));
            });
        });
    }

    void on_piece(bool close, bool failed, std::string piece) {
        if (failed || piece.empty()) {
            source_.reset();
            std::string().swap(piece_);
            // A failed body cannot keep the length promised in the header:
            // only closing tells the peer that it is incomplete.
            if (failed || close) return do_close();
            return do_read();
        }
        piece_ = std::move(piece);
        stream_.expires_after(limits_.write_timeout);
        net::async_write(stream_, net::buffer(piece_), [self = shared_from_this(), close](beast::error_code ec, std::size_t) {
            if (ec) {
                self->source_.reset();
                return self->close_with(ec, "write");
            }
            self->next_piece(close);
        });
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
        scratch_.resize(k_read_chunk);
        stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            self->drained_ += n;
            if (!ec) self->drain();
        });
    }

    void remove_spool() {
        if (!spool_) return;
        body_ = std::monostate{}; // closes the file if it is still open
        std::error_code ignored;
        std::filesystem::remove(*spool_, ignored);
        spool_.reset();
    }

    void close_with(beast::error_code ec, const char* what) {
        fail(ec, what);
        do_close();
    }

    void do_close() {
        remove_spool();
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    beast::tcp_stream stream_;
    std::shared_ptr<connection_slot> slot_;
    beast::flat_buffer buffer_;
    std::optional<header_parser> header_;
    std::variant<std::monostate, string_parser, file_parser> body_;
    std::optional<std::filesystem::path> spool_;
    std::chrono::steady_clock::time_point body_started_;
    std::unique_ptr<admitted> ticket_;    // admit()'s word on the request being read
    std::shared_ptr<response> res_;
    std::unique_ptr<body_source> source_; // the answer being streamed
    std::string piece_;                   // its piece being written
    bool draining_ = false;
    std::size_t drained_ = 0;
    std::vector<char> scratch_;
    std::shared_ptr<handler> handler_;
    net::thread_pool& workers_;
    const connection_limits& limits_;
    std::string remote_;
};

} // namespace

server::server(std::vector<net::io_context*> contexts, const tcp::endpoint& endpoint, std::shared_ptr<handler> h,
               connection_limits limits)
    : contexts_(std::move(contexts)), acceptor_(*contexts_.front()), handler_(std::move(h)), limits_(limits),
      slots_(std::make_shared<slot_table>()), retry_(*contexts_.front()) {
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
            if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
            return on_accept_error(ec);
        }
        backoff_ = std::chrono::milliseconds{0};
        beast::error_code peer_ec;
        const auto peer = socket.remote_endpoint(peer_ec);
        const std::string address = peer_ec ? std::string("unknown") : peer.address().to_string();
        if (auto slot = connection_slot::take(slots_, address, limits_)) {
            socket.set_option(tcp::no_delay(true), peer_ec);
            std::make_shared<session>(std::move(socket), address, std::move(slot), handler_, workers_, limits_)->run();
        } else {
            // Over the total or this address's share: the newcomer is closed,
            // the connections already open keep their service.
            beast::error_code ignored;
            socket.close(ignored);
        }
        if (acceptor_.is_open()) do_accept();
    });
}

void server::on_accept_error(beast::error_code ec) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_accept_log_ >= k_accept_log_interval) {
        std::cerr << "http: accept: " << ec.message();
        if (unlogged_accept_errors_ > 0) std::cerr << " (" << unlogged_accept_errors_ << " more since the last report)";
        std::cerr << "; retrying after a pause\n";
        last_accept_log_ = now;
        unlogged_accept_errors_ = 0;
    } else {
        ++unlogged_accept_errors_;
    }
    backoff_ = std::min(k_max_accept_backoff, std::max(std::chrono::milliseconds{10}, backoff_ * 2));
    retry_.expires_after(backoff_);
    retry_.async_wait([this](beast::error_code wait_ec) {
        if (!wait_ec && acceptor_.is_open()) do_accept();
    });
}

} // namespace tovik::http
