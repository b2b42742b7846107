// The listener under hostile peers: requests judged on their header before
// any body is read, bodies and headers that stop moving, and one address
// taking every connection. A real server on loopback with short deadlines
// and a handler that wants a key.
#include "http/server.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <thread>

namespace tovik::http {
namespace {

using namespace std::chrono_literals;

// A body of nine bytes in three pieces ("abc", "def", "ghi"); a broken one
// fails after the second, as a stored file removed while it is read does.
struct piece_source final : body_source {
    explicit piece_source(bool broken) : broken_(broken) {}
    std::string next() override {
        if (given_ == 2 && broken_) throw std::runtime_error("the stored bytes went away");
        if (given_ == 3) return {};
        const char* pieces[] = {"abc", "def", "ghi"};
        return pieces[given_++];
    }

private:
    bool broken_;
    int given_ = 0;
};

// Wants "apikey: k" on the header; bodies up to 1 MiB; answers the body's
// size, or, at /pieces and /broken, a streamed body of nine bytes.
struct keyed_handler final : handler {
    std::atomic<int> bodies_read{0};
    admission admit(const request_header& h, const std::string&) override {
        admission a;
        a.body_limit = 1 << 20;
        if (h["apikey"] != "k") {
            a.refusal.emplace(bhttp::status::unauthorized, h.version());
            a.refusal->body() = "no key";
        }
        return a;
    }
    response handle(request& req, const std::string&, const spooled_body*,
                    std::unique_ptr<body_source>* streamed) override {
        ++bodies_read;
        response res(bhttp::status::ok, req.version());
        if (streamed && (req.target() == "/pieces" || req.target() == "/broken")) {
            res.content_length(9);
            *streamed = std::make_unique<piece_source>(req.target() == "/broken");
            return res;
        }
        res.body() = std::to_string(req.body().size());
        return res;
    }
};

class server_fixture : public ::testing::Test {
protected:
    void start(connection_limits limits) {
        ctx_ = std::make_unique<net::io_context>(1);
        guard_.emplace(net::make_work_guard(*ctx_));
        server_ = std::make_unique<server>(std::vector<net::io_context*>{ctx_.get()},
                                           tcp::endpoint(net::ip::make_address("127.0.0.1"), 0), handler_, limits);
        server_->start();
        port_ = server_->local_endpoint().port();
        thread_ = std::thread([this] { ctx_->run(); });
    }
    void TearDown() override {
        ctx_->stop();
        thread_.join();
        server_.reset();
    }

    // A blocking client socket whose reads give up after `timeout`.
    std::unique_ptr<tcp::socket> open(std::chrono::milliseconds timeout = 3000ms) {
        auto s = std::make_unique<tcp::socket>(client_ctx_);
        s->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
        timeval tv{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
        ::setsockopt(s->native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        return s;
    }
    static void write(tcp::socket& s, const std::string& text) { net::write(s, net::buffer(text)); }
    // Everything until the peer closes or the read times out; `closed` tells which.
    static std::string read_some(tcp::socket& s, bool* closed = nullptr) {
        char buf[4096];
        beast::error_code ec;
        const auto n = s.read_some(net::buffer(buf), ec);
        if (closed) *closed = ec == net::error::eof || ec == net::error::connection_reset;
        return std::string(buf, ec ? 0 : n);
    }

    // Reads until `enough` bytes came, the peer closed or the read timed out.
    static std::string read_until(tcp::socket& s, std::size_t enough, bool* closed) {
        std::string all;
        *closed = false;
        while (all.size() < enough && !*closed) {
            const std::string more = read_some(s, closed);
            if (more.empty() && !*closed) break;
            all += more;
        }
        return all;
    }

    std::shared_ptr<keyed_handler> handler_ = std::make_shared<keyed_handler>();
    net::io_context client_ctx_;
    std::unique_ptr<net::io_context> ctx_;
    std::optional<net::executor_work_guard<net::io_context::executor_type>> guard_;
    std::unique_ptr<server> server_;
    std::thread thread_;
    unsigned short port_ = 0;
};

// Fault guarded: bodies were read into memory before the route and the
// credentials were looked at, so peers without a key could make the service
// hold 50 MiB each.
TEST_F(server_fixture, a_request_without_credentials_is_answered_before_its_body) {
    start({});
    auto s = open();
    write(*s, "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 52428800\r\n\r\n");
    const std::string answer = read_some(*s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 401", 0), 0u) << answer;
    EXPECT_EQ(handler_->bodies_read.load(), 0);
    // With the key, a body within the limit is read.
    auto ok = open();
    write(*ok, "POST /upload HTTP/1.1\r\nHost: x\r\napikey: k\r\nContent-Length: 5\r\n\r\nhello");
    EXPECT_NE(read_some(*ok).find("\r\n\r\n5"), std::string::npos);
}

// Fault guarded: a header or body that stopped arriving held its
// connection for minutes.
TEST_F(server_fixture, headers_and_bodies_that_stop_moving_are_cut_off) {
    connection_limits limits;
    limits.header_timeout = 300ms;
    limits.body_stall = 300ms;
    start(limits);
    const std::pair<const char*, std::string> cases[] = {
        {"half a header", "GET /x HTTP/1.1\r\nHost: x\r\nX-Slow: "},
        {"half a body", "POST /x HTTP/1.1\r\nHost: x\r\napikey: k\r\nContent-Length: 100\r\n\r\n0123456789"},
    };
    for (const auto& [name, text] : cases) {
        auto s = open();
        write(*s, text);
        const auto began = std::chrono::steady_clock::now();
        bool closed = false;
        read_some(*s, &closed);
        EXPECT_TRUE(closed) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - began, 2500ms) << name;
    }
}

// Fault guarded: one peer could take every connection slot, and nobody
// else got in.
TEST_F(server_fixture, one_address_cannot_take_every_connection) {
    connection_limits limits;
    limits.max_per_address = 4;
    start(limits);
    auto served = open();
    write(*served, "GET /x HTTP/1.1\r\nHost: x\r\napikey: k\r\n\r\n");
    ASSERT_EQ(read_some(*served).rfind("HTTP/1.1 200", 0), 0u);
    std::vector<std::unique_ptr<tcp::socket>> hogs;
    for (int i = 0; i < 3; ++i) hogs.push_back(open());
    std::this_thread::sleep_for(100ms);
    auto refused = open(1000ms);
    bool closed = false;
    read_some(*refused, &closed);
    EXPECT_TRUE(closed) << "a fifth connection from one address is closed at once";
    // The connection that was already open is still served.
    write(*served, "GET /x HTTP/1.1\r\nHost: x\r\napikey: k\r\n\r\n");
    EXPECT_EQ(read_some(*served).rfind("HTTP/1.1 200", 0), 0u);
    // A slot given back can be taken again.
    hogs.pop_back();
    std::this_thread::sleep_for(100ms);
    auto later = open();
    write(*later, "GET /x HTTP/1.1\r\nHost: x\r\napikey: k\r\n\r\n");
    EXPECT_EQ(read_some(*later).rfind("HTTP/1.1 200", 0), 0u);
}

TEST(open_file_limit, keeps_headroom_below_the_limit) {
    const std::size_t budget = connections_within_open_file_limit(1'000'000);
    rlimit lim{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &lim), 0);
    if (lim.rlim_cur != RLIM_INFINITY) EXPECT_LE(budget + 128, static_cast<std::size_t>(lim.rlim_cur));
    EXPECT_EQ(connections_within_open_file_limit(10), 10u);
}

// Stored files are sent a piece at a time after their header. A body that
// ends as promised leaves the connection ready for the next request; one
// whose source fails midway is cut off by closing, so the peer can tell it
// is incomplete and never takes it for the whole.
TEST_F(server_fixture, streamed_bodies_arrive_whole_or_visibly_cut) {
    start({});
    auto s = open();
    for (int round = 0; round < 2; ++round) {
        write(*s, "GET /pieces HTTP/1.1\r\nHost: x\r\napikey: k\r\n\r\n");
        bool closed = false;
        const std::string answer = read_until(*s, 1, &closed);
        std::string all = answer;
        while (all.find("abcdefghi") == std::string::npos && !closed) {
            const std::string more = read_some(*s, &closed);
            if (more.empty()) break;
            all += more;
        }
        EXPECT_EQ(all.rfind("HTTP/1.1 200", 0), 0u) << all;
        EXPECT_NE(all.find("Content-Length: 9\r\n"), std::string::npos) << all;
        EXPECT_EQ(all.substr(all.find("\r\n\r\n") + 4), "abcdefghi") << "round " << round;
        EXPECT_FALSE(closed) << "round " << round;
    }
    auto broken = open();
    write(*broken, "GET /broken HTTP/1.1\r\nHost: x\r\napikey: k\r\n\r\n");
    bool closed = false;
    const std::string cut = read_until(*broken, 1 << 20, &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(cut.substr(cut.find("\r\n\r\n") + 4), "abcdef");
}

} // namespace
} // namespace tovik::http
