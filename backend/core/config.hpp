// Settings of one running service, filled from the command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovik {

struct config {
    std::string host = "127.0.0.1";
    unsigned short port = 54321;
    std::filesystem::path data_dir;
    // PostgreSQL address; empty: SQLite in the data folder.
    std::string database_url;
    // A signing secret given by the operator; empty: kept by the service.
    std::filesystem::path jwt_secret_file;
    std::string publishable_key;
    bool require_email_confirmation = false;
    // Where confirmation links may send the browser back to, besides the
    // desktop host's own origin and loopback addresses.
    std::string site_url = "http://localhost:3000";
    int threads = 0; // 0: one per core
    std::int64_t access_token_seconds = 3600;
    int auth_attempts_per_minute = 60;
    // Peers (load balancers) whose X-Forwarded-For names the client; the
    // address they append is the one credential attempts are counted for.
    std::vector<std::string> trusted_proxies;
    // Storage allowance of an account whose profile sets no storage_limit.
    std::int64_t default_storage_limit = 34359738368; // 32 GiB
    // Memory for answers of table reads kept until the next write (0: none).
    std::size_t read_cache_bytes = 64 * 1024 * 1024;
};

} // namespace tovik
