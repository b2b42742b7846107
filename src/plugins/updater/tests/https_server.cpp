/*
 * Runs a blocking HTTPS server on one background thread, plus helpers that make a certificate and
 * find an unused port. The constructor binds and listens before it starts the thread, so a test
 * can connect as soon as the object exists. serve handles one connection at a time and takes its
 * answers from the route table, which the test may change meanwhile under the mutex. The
 * destructor sets a flag, wakes the accept and joins the thread.
 */
#include "https_server.hpp"

#include "test_support.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace tovik::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The io_context is declared first because the acceptor is built on it and must be destroyed
// before it.
struct https_server::impl {
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
};

https_server::https_server(const std::string& cert_file, const std::string& key_file) : impl_(std::make_unique<impl>()) {
    impl_->tls.use_certificate_chain_file(cert_file);
    impl_->tls.use_private_key_file(key_file, asio::ssl::context::pem);
    // Port 0 lets the system pick a free port; the real number is read back after the bind.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    // Started last, because serve uses the acceptor and the TLS context straight away.
    thread_ = std::thread([this] { serve(); });
}

https_server::~https_server() {
    {
        // The flag must be set before the wake-up connection, as serve tests it right after accept
        // returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wake the blocking accept with one last connection.
    try {
        asio::io_context io;
        tcp::socket s(io);
        s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    } catch (...) {
    }
    thread_.join();
}

void https_server::set(const std::string& path, response resp) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(resp);
}

std::string https_server::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int https_server::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts requests that were read in full, unknown paths included, but not failed handshakes. It
// returns a copy, so serve can write the response without holding the lock.
https_server::response https_server::lookup(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++requests_;
    auto it = routes_.find(path);
    if (it == routes_.end()) return response{404, "not found", "text/plain"};
    return it->second;
}

void https_server::serve() {
    while (true) {
        tcp::socket socket(impl_->io);
        boost::system::error_code ec;
        impl_->acceptor.accept(socket, ec);
        {
            std::lock_guard lock(mutex_);
            // Tested before the accept error, so the loop also ends when the last accept failed.
            if (stopping_) return;
        }
        if (ec) continue;
        // One request per connection; a failing client (a refused
        // certificate, say) only ends its own connection.
        beast::ssl_stream<tcp::socket> stream(std::move(socket), impl_->tls);
        stream.handshake(asio::ssl::stream_base::server, ec);
        if (ec) continue;
        beast::flat_buffer buffer;
        http::request<http::string_body> req;
        http::read(stream, buffer, req, ec);
        if (ec) continue;
        // The target includes any query string, so a route must be set with exactly the text the
        // client sends.
        response r = lookup(std::string(req.target()));
        http::response<http::string_body> res{static_cast<http::status>(r.status), req.version()};
        res.set(http::field::content_type, r.content_type);
        if (!r.location.empty()) res.set(http::field::location, r.location);
        res.keep_alive(false);
        res.body() = r.body;
        // Sets the Content-Length from the body, so the body must be filled in first.
        res.prepare_payload();
        http::write(stream, res, ec);
        stream.shutdown(ec);
    }
}

// The address is also given as a subjectAltName because clients match an IP address against that
// entry. The key is left unencrypted so the server can load it without a passphrase. The folder is
// put in single quotes and must not contain one.
void make_test_certificate(const std::string& dir) {
    run_or_fail("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                dir + "/key.pem' -out '" + dir + "/cert.pem' 2>/dev/null");
}

// Binds to a port the system picks, notes the number and closes the acceptor again.
unsigned short closed_port() {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    unsigned short port = a.local_endpoint().port();
    a.close();
    return port;
}

}  // namespace tovik::test
