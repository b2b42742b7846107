#include "plugins/updater/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace tovik::plugins::updater {

namespace {

// Progress events are merged up to this size: curl hands over chunks of at
// most 16 KiB, and one page callback per chunk would flood the page.
constexpr std::uint64_t k_progress_step = std::uint64_t{64} * 1024;

void global_init() {
    // curl_global_init is not thread-safe; the updater's tasks may run on
    // any runtime thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

fw::error http_error(std::string message) { return fw::make_error("network", std::move(message)); }

struct transfer {
    const http_options* options = nullptr;
    CURL* curl = nullptr;
    std::string* memory = nullptr;  // fetch into memory
    FILE* file = nullptr;           // or stream into a file
    const download_events* events = nullptr;
    std::uint64_t received = 0;
    std::uint64_t unreported = 0;
    bool started = false;
    bool too_large = false;
    bool write_failed = false;
    bool bad_status = false;
};

bool status_ok(long code) { return code >= 200 && code < 300; }

void report_started(transfer& t) {
    if (t.started) return;
    t.started = true;
    if (!t.events || !t.events->started) return;
    curl_off_t length = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.events->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
}

void flush_progress(transfer& t) {
    if (t.unreported == 0) return;
    if (t.events && t.events->progress) t.events->progress(t.unreported);
    t.unreported = 0;
}

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<transfer*>(user);
    const std::size_t n = size * count;
    long code = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
    // The body of an error answer is never kept or reported as progress.
    if (!status_ok(code)) {
        t.bad_status = true;
        return n;
    }
    if (t.options->max_bytes && t.received + n > t.options->max_bytes) {
        t.too_large = true;
        return 0;  // aborts the transfer
    }
    report_started(t);
    if (t.memory) {
        t.memory->append(data, n);
    } else if (std::fwrite(data, 1, n, t.file) != n) {
        t.write_failed = true;
        return 0;
    }
    t.received += n;
    t.unreported += n;
    if (t.unreported >= k_progress_step) flush_progress(t);
    return n;
}

int on_xfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<transfer*>(user);
    return t.options->cancel && t.options->cancel->load() ? 1 : 0;
}

fw::result<void> perform(const std::string& url, transfer& t) {
    if (!is_https_url(url)) return http_error("Refusing to fetch " + url + ": only https addresses are allowed");
    global_init();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return http_error("The HTTP client could not be started");
    t.curl = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // https only, also for every redirect the server answers with.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.options->ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, t.options->ca_file.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, t.options->connect_timeout_s);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, t.options->stall_timeout_s);
    // Signals cannot be used for timeouts on the runtime's worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "tovikdesktop-updater");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_data);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_xfer);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    if (t.too_large) return http_error("The download from " + url + " is larger than allowed");
    if (t.write_failed) return http_error("The download could not be written to disk");
    if (t.options->cancel && t.options->cancel->load()) return http_error("The download was cancelled");
    if (rc != CURLE_OK) {
        std::string detail = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        return http_error("Could not download " + url + ": " + detail);
    }
    if (t.bad_status || !status_ok(code))
        return http_error("The server answered " + url + " with HTTP status " + std::to_string(code));
    report_started(t);
    flush_progress(t);
    return {};
}

}  // namespace

bool is_https_url(const std::string& url) {
    constexpr std::string_view k_scheme = "https://";
    if (url.size() <= k_scheme.size()) return false;
    for (std::size_t i = 0; i < k_scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != k_scheme[i]) return false;
    return true;
}

fw::result<std::string> https_get(const std::string& url, const http_options& options) {
    std::string body;
    transfer t;
    t.options = &options;
    t.memory = &body;
    auto done = perform(url, t);
    if (!done) return done.error();
    return body;
}

fw::result<void> https_download(const std::string& url, const std::string& path, const http_options& options,
                                const download_events& events) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return http_error("The download file could not be created");
    transfer t;
    t.options = &options;
    t.file = file.get();
    t.events = &events;
    auto done = perform(url, t);
    if (!done) return done;
    if (std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0)
        return http_error("The download could not be written to disk");
    return {};
}

}  // namespace tovik::plugins::updater
