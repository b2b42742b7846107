// The updater's HTTPS client (libcurl). Only https addresses are fetched,
// redirects included, and the server certificate is always verified: against
// the system's trust store, or against the CA file a test gives.
#pragma once

#include "framework/result.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tovik::plugins::updater {

struct http_options {
    // Empty: the system trust store.
    std::string ca_file;
    // Bodies above this size are refused, so a hostile server cannot fill
    // the memory or the disk.
    std::uint64_t max_bytes = 0;
    // How long to wait for the connection, and how long a transfer may
    // stall without any byte arriving before it is given up.
    long connect_timeout_s = 30;
    long stall_timeout_s = 60;
    // Set when the program is ending: a running transfer stops at once
    // instead of holding up the runtime's shutdown.
    const std::atomic<bool>* cancel = nullptr;
};

// True for an absolute address whose scheme is https (any letter case).
bool is_https_url(const std::string& url);

// Fetches the address into memory. Errors name what failed: the address is
// not https, the server cannot be reached, the TLS check failed, the server
// answered a status outside 2xx, or the body is too large.
fw::result<std::string> https_get(const std::string& url, const http_options& options);

struct download_events {
    // Once, before the first chunk: the announced length, when the server
    // gave one.
    std::function<void(std::optional<std::uint64_t> content_length)> started;
    // For every chunk written to the file, in order.
    std::function<void(std::uint64_t chunk_length)> progress;
};

// Streams the address into the file at `path` (created or truncated).
fw::result<void> https_download(const std::string& url, const std::string& path, const http_options& options,
                                const download_events& events);

}  // namespace tovik::plugins::updater
