// Constant-rate HTTP/1.1 load: requests are due at a fixed arrival rate
// (request i at start + i / rate), whatever the service answers, and each
// latency runs from the moment the request was due, not from when a
// connection was free to send it. A closed-loop tool such as wrk only sends
// when an answer came back, so a slow service slows the load and hides its
// own queueing; here a request that waited for a free connection counts
// its wait.
//
// Usage:
//   tovik-rate-load --rate 1000 --duration 30 --connections 64
//     [--method PATCH] [--header 'Name: value']... [--body-file F] URL
// URL is http://HOST:PORT/PATH (IPv4 address or name, no TLS). Prints the
// achieved rate, the answers that were not 2xx, failed connections, and
// p50/p90/p99/p99.9/max of the latency in milliseconds.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Nanos = std::int64_t;

Nanos now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Nanos{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void sleep_until_ns(Nanos when) {
  timespec ts{static_cast<time_t>(when / 1'000'000'000), static_cast<long>(when % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

struct Options {
  double rate = 1000;
  double duration_s = 30;
  int connections = 64;
  std::string method = "GET";
  std::vector<std::string> headers;
  std::string body;
  std::string host;
  std::string port = "80";
  std::string path = "/";
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "tovik-rate-load: %s\n"
               "usage: tovik-rate-load --rate N --duration SECONDS --connections N "
               "[--method M] [--header 'Name: value']... [--body-file FILE] http://HOST:PORT/PATH\n",
               why.c_str());
  std::exit(2);
}

double positive_number(std::string_view name, const char* text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
  if (ec != std::errc{} || *end != '\0' || !(value > 0)) usage(std::string(name) + " wants a positive number");
  return value;
}

Options parse(int argc, char** argv) {
  Options o;
  std::string url;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(std::string(a) + " wants a value");
      return argv[++i];
    };
    if (a == "--rate") o.rate = positive_number(a, value());
    else if (a == "--duration") o.duration_s = positive_number(a, value());
    else if (a == "--connections") o.connections = static_cast<int>(positive_number(a, value()));
    else if (a == "--method") o.method = value();
    else if (a == "--header") o.headers.emplace_back(value());
    else if (a == "--body-file") {
      std::ifstream in(value(), std::ios::binary);
      if (!in) usage("cannot read the body file");
      o.body.assign(std::istreambuf_iterator<char>(in), {});
    } else if (!a.starts_with("--") && url.empty()) url = a;
    else usage("unknown argument " + std::string(a));
  }
  if (!url.starts_with("http://")) usage("the address must start with http://");
  std::string rest = url.substr(7);
  auto slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) o.path = rest.substr(slash);
  auto colon = authority.rfind(':');
  o.host = authority.substr(0, colon);
  if (colon != std::string::npos) o.port = authority.substr(colon + 1);
  if (o.host.empty()) usage("the address has no host");
  for (const auto& h : o.headers) {
    if (h.find(':') == std::string::npos || h.find_first_of("\r\n") != std::string::npos)
      usage("a header is 'Name: value' on one line");
  }
  return o;
}

std::string build_request(const Options& o) {
  std::string r = o.method + " " + o.path + " HTTP/1.1\r\nHost: " + o.host + ":" + o.port + "\r\n";
  for (const auto& h : o.headers) r += h + "\r\n";
  if (!o.body.empty() || o.method == "POST" || o.method == "PATCH" || o.method == "PUT")
    r += "Content-Length: " + std::to_string(o.body.size()) + "\r\n";
  r += "\r\n";
  r += o.body;
  return r;
}

// One keep-alive connection; reopened after an error or a closing answer.
class Connection {
 public:
  explicit Connection(const addrinfo* address) : address_(address) { open_socket(); }
  ~Connection() { close_socket(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Sends the request and reads one answer; its status, or nothing when the
  // connection failed (the connection is then closed).
  std::optional<int> exchange(const std::string& request) {
    if (fd_ < 0 && !open_socket()) return std::nullopt;
    if (!send_all(request)) {
      // A kept-alive connection the server closed meanwhile: one new try.
      close_socket();
      if (!open_socket() || !send_all(request)) return fail();
    }
    auto status = read_answer();
    if (!status) return fail();
    return status;
  }

 private:
  std::optional<int> fail() {
    close_socket();
    return std::nullopt;
  }
  bool open_socket() {
    fd_ = socket(address_->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(fd_, address_->ai_addr, address_->ai_addrlen) != 0) {
      close_socket();
      return false;
    }
    buffer_.clear();
    return true;
  }
  void close_socket() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool send_all(std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool fill() {
    char chunk[65536];
    for (;;) {
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
  }
  std::optional<std::string> take_line() {
    for (;;) {
      auto end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return line;
      }
      if (!fill()) return std::nullopt;
    }
  }
  bool skip(size_t size) {
    while (buffer_.size() < size) {
      if (!fill()) return false;
    }
    buffer_.erase(0, size);
    return true;
  }
  static std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  std::optional<int> read_answer() {
    auto status_line = take_line();
    if (!status_line || !status_line->starts_with("HTTP/1.") || status_line->size() < 12) return std::nullopt;
    int status = std::atoi(status_line->c_str() + 9);
    std::optional<size_t> length;
    bool chunked = false;
    bool closing = status_line->starts_with("HTTP/1.0");
    for (;;) {
      auto line = take_line();
      if (!line) return std::nullopt;
      if (line->empty()) break;
      std::string header = lower(*line);
      auto colon = header.find(':');
      if (colon == std::string::npos) continue;
      std::string name = header.substr(0, colon);
      std::string value = header.substr(colon + 1);
      if (name == "content-length") length = std::strtoull(value.c_str(), nullptr, 10);
      else if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) chunked = true;
      else if (name == "connection") closing = value.find("close") != std::string::npos;
    }
    if (chunked) {
      for (;;) {
        auto size_line = take_line();
        if (!size_line) return std::nullopt;
        size_t size = std::strtoull(size_line->c_str(), nullptr, 16);
        if (size == 0) {
          // Trailers, up to the empty line.
          for (;;) {
            auto trailer = take_line();
            if (!trailer) return std::nullopt;
            if (trailer->empty()) break;
          }
          break;
        }
        if (!skip(size + 2)) return std::nullopt;
      }
    } else if (length) {
      if (!skip(*length)) return std::nullopt;
    } else if (status != 204 && status != 304 && !(status >= 100 && status < 200)) {
      // The body runs to the end of the connection.
      while (fill()) buffer_.clear();
      closing = true;
    }
    if (closing) close_socket();
    return status;
  }

  const addrinfo* address_;
  int fd_ = -1;
  std::string buffer_;
};

struct Tally {
  std::vector<Nanos> latencies;
  std::int64_t not_2xx = 0;
  std::int64_t failed = 0;
  std::int64_t late_sends = 0;  // sent more than 1 ms after they were due
  Nanos last_done = 0;
};

double percentile_ms(const std::vector<Nanos>& sorted, double p) {
  if (sorted.empty()) return 0;
  // Nearest rank: the smallest value with at least p of the values at or below it.
  auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return static_cast<double>(sorted[rank - 1]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* address = nullptr;
  if (int rc = getaddrinfo(o.host.c_str(), o.port.c_str(), &hints, &address); rc != 0) {
    usage(std::string("cannot resolve the host: ") + gai_strerror(rc));
  }
  const std::string request = build_request(o);
  const auto total = static_cast<std::int64_t>(o.rate * o.duration_s);
  const double interval_ns = 1e9 / o.rate;
  std::atomic<std::int64_t> next{0};
  std::vector<Tally> tallies(static_cast<size_t>(o.connections));
  // Every connection opens before the clock starts, so the first requests
  // do not pay for the handshakes.
  std::vector<std::unique_ptr<Connection>> connections;
  for (int i = 0; i < o.connections; ++i) connections.push_back(std::make_unique<Connection>(address));
  const Nanos start = now_ns() + 100'000'000;

  std::vector<std::thread> workers;
  for (int c = 0; c < o.connections; ++c) {
    workers.emplace_back([&, c] {
      Tally& t = tallies[static_cast<size_t>(c)];
      t.latencies.reserve(static_cast<size_t>(total / o.connections + 16));
      Connection& connection = *connections[static_cast<size_t>(c)];
      for (;;) {
        // Each free connection takes the next due request; when all are
        // busy the due ones wait, and that wait is part of their latency.
        std::int64_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= total) break;
        Nanos due = start + static_cast<Nanos>(static_cast<double>(i) * interval_ns);
        Nanos now = now_ns();
        if (now < due) sleep_until_ns(due);
        else if (now - due > 1'000'000) ++t.late_sends;
        auto status = connection.exchange(request);
        Nanos done = now_ns();
        if (!status) {
          ++t.failed;
          continue;
        }
        if (*status < 200 || *status >= 300) ++t.not_2xx;
        t.latencies.push_back(done - due);
        t.last_done = std::max(t.last_done, done);
      }
    });
  }
  for (auto& w : workers) w.join();
  freeaddrinfo(address);

  Tally all;
  for (auto& t : tallies) {
    all.latencies.insert(all.latencies.end(), t.latencies.begin(), t.latencies.end());
    all.not_2xx += t.not_2xx;
    all.failed += t.failed;
    all.late_sends += t.late_sends;
    all.last_done = std::max(all.last_done, t.last_done);
  }
  std::sort(all.latencies.begin(), all.latencies.end());
  const double elapsed_s = static_cast<double>(std::max(all.last_done - start, Nanos{1})) / 1e9;
  std::printf("target rate %.0f/s for %.0f s over %d connections\n", o.rate, o.duration_s, o.connections);
  std::printf("answered %zu of %lld, achieved %.1f/s, not 2xx %lld, failed %lld, sent late (>1 ms) %lld\n",
              all.latencies.size(), static_cast<long long>(total),
              static_cast<double>(all.latencies.size()) / elapsed_s, static_cast<long long>(all.not_2xx),
              static_cast<long long>(all.failed), static_cast<long long>(all.late_sends));
  std::printf("latency from due time (ms): p50 %.2f p90 %.2f p99 %.2f p99.9 %.2f max %.2f\n",
              percentile_ms(all.latencies, 50), percentile_ms(all.latencies, 90),
              percentile_ms(all.latencies, 99), percentile_ms(all.latencies, 99.9),
              percentile_ms(all.latencies, 100));
  return all.failed > 0 || all.not_2xx > 0 ? 1 : 0;
}
