// Serves the embedded web site to a browser. The desktop window answers its
// page requests from the same table through its own scheme; this program
// answers them over HTTP on a local address, so that `make run` works on a
// machine without a display and the end-to-end tests exercise the exact files
// and fallbacks the host serves.
#include "tovik/context/asset_server.hpp"
#include "tovik/context/embedded_site.hpp"

// Boost 1.74's Asio uses std::exchange without including <utility> in C++20.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Requests are small GETs; anything larger is not for us.
constexpr std::size_t k_header_limit = std::size_t{16} * 1024;
constexpr std::size_t k_body_limit = std::size_t{16} * 1024;
constexpr auto k_idle_timeout = std::chrono::seconds(30);

void fail(beast::error_code ec, const char* what) {
    // Peers closing their end is the normal way a connection ends.
    if (ec == asio::error::operation_aborted || ec == beast::error::timeout || ec == http::error::end_of_stream ||
        ec == asio::error::connection_reset || ec == asio::error::eof)
        return;
    std::cerr << "tovik-web: " << what << ": " << ec.message() << "\n";
}

class session : public std::enable_shared_from_this<session> {
public:
    session(tcp::socket socket, std::string origin) : stream_(std::move(socket)), origin_(std::move(origin)) {}

    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->do_read(); });
    }

private:
    void do_read() {
        parser_.emplace();
        parser_->header_limit(k_header_limit);
        parser_->body_limit(k_body_limit);
        stream_.expires_after(k_idle_timeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        if (ec) return fail(ec, "read");
        const auto& request = parser_->get();
        auto response = std::make_shared<http::response<http::vector_body<std::uint8_t>>>();
        response->version(request.version());
        response->keep_alive(request.keep_alive());
        response->set(http::field::server, "tovik-web");
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            response->result(http::status::method_not_allowed);
            response->set(http::field::allow, "GET, HEAD");
            response->set(http::field::content_type, "text/plain");
            const std::string text = "method not allowed";
            response->body().assign(text.begin(), text.end());
        } else {
            const std::string target(request.target());
            // The resolver takes the full address, as the window's scheme
            // handler gives it; a target that is not a path (an absolute
            // form, say) is resolved like any other unknown address.
            const std::string uri = (target.starts_with("/") ? origin_ : std::string()) + target;
            tovik::context::asset_response asset =
                tovik::context::serve_page_request(tovik::context::k_tovik_embedded_site, uri, origin_);
            // The window's resolver types a web manifest as HTML, which the
            // window never reads; browsers installing the public site need
            // the registered type, so this server names it. Only when the
            // manifest itself was found, not a fallback document.
            const std::string key = tovik::context::lookup_key_for_uri(uri, origin_);
            if (asset.status == 200 && key.ends_with(".webmanifest") &&
                tovik::context::find_embedded_record(tovik::context::k_tovik_embedded_site, key) != nullptr)
                asset.content_type = "application/manifest+json";
            response->result(static_cast<unsigned>(asset.status));
            response->set(http::field::content_type, asset.content_type);
            response->set(http::field::access_control_allow_origin, asset.allow_origin);
            // The export names its scripts, styles and media under
            // _next/static/ by their content (or by the build), so a browser
            // may keep them for good and skip compiling them again on the
            // next load; pages and every other file are asked for again.
            // Only a file found there: a fallback page is asked for again.
            const bool immutable =
                asset.status == 200 && key.starts_with("/_next/static/") &&
                tovik::context::find_embedded_record(tovik::context::k_tovik_embedded_site, key) != nullptr;
            response->set(http::field::cache_control,
                          immutable ? "public, max-age=31536000, immutable" : "no-cache");
            response->body() = std::move(asset.body);
        }
        response->prepare_payload();
        if (request.method() == http::verb::head) response->body().clear();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                              self->on_write(ec, response->keep_alive());
                          });
    }

    void on_write(beast::error_code ec, bool keep_alive) {
        if (ec) return fail(ec, "write");
        if (!keep_alive) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        do_read();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string origin_;
};

class listener : public std::enable_shared_from_this<listener> {
public:
    listener(asio::io_context& io, const tcp::endpoint& endpoint) : io_(io), acceptor_(asio::make_strand(io)) {
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen(asio::socket_base::max_listen_connections);
    }

    // Port 0 binds a free port; this is the one actually bound.
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

    void start(std::string origin) {
        origin_ = std::move(origin);
        do_accept();
    }

private:
    void do_accept() {
        acceptor_.async_accept(asio::make_strand(io_), [self = shared_from_this()](beast::error_code ec,
                                                                                    tcp::socket socket) {
            if (ec) fail(ec, "accept");
            else std::make_shared<session>(std::move(socket), self->origin_)->start();
            self->do_accept();
        });
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    std::string origin_;
};

void usage(std::FILE* out) {
    std::fputs(
        "Usage: tovik-web [--listen HOST:PORT]\n"
        "Serves the Tovik web application to a browser.\n\n"
        "  --listen HOST:PORT  address to listen on (default 127.0.0.1:3000)\n"
        "  --help              show this text\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:3000";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--listen" && i + 1 < argc) {
            listen = argv[++i];
        } else if (arg.starts_with("--listen=")) {
            listen = arg.substr(9);
        } else {
            std::fprintf(stderr, "tovik-web: unknown argument '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "tovik-web: --listen wants HOST:PORT, got '%s'\n", listen.c_str());
        return 2;
    }
    const std::string host = listen.substr(0, colon);
    int port = 0;
    try {
        port = std::stoi(listen.substr(colon + 1));
    } catch (...) {
        port = -1;
    }
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "tovik-web: invalid port in '%s'\n", listen.c_str());
        return 2;
    }

    try {
        asio::io_context io;
        beast::error_code ec;
        const auto address = asio::ip::make_address(host, ec);
        if (ec) {
            std::fprintf(stderr, "tovik-web: invalid address '%s'\n", host.c_str());
            return 2;
        }
        auto server = std::make_shared<listener>(io, tcp::endpoint(address, static_cast<unsigned short>(port)));
        const std::string host_text = address.is_v6() ? "[" + host + "]" : host;
        const std::string origin = "http://" + host_text + ":" + std::to_string(server->port());
        server->start(origin);

        asio::signal_set signals(io, SIGINT, SIGTERM);
        signals.async_wait([&io](beast::error_code, int) { io.stop(); });

        std::printf("tovik-web: serving %s\n", origin.c_str());
        std::fflush(stdout);

        const unsigned threads = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
        io.run();
        for (auto& t : pool) t.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovik-web: %s\n", e.what());
        return 1;
    }
    return 0;
}
