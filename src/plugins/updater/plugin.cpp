// Checks for, verifies and installs signed updates.
#include "plugins/updater/plugin.hpp"

#include "plugins/updater/minisign.hpp"
#include "plugins/plugins.hpp"
#include "plugins/updater/http.hpp"
#include "plugins/updater/semver.hpp"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

#include <stdlib.h>
#include <unistd.h>

namespace tovik::plugins::updater {

namespace {

using nlohmann::json;

// A manifest is a small JSON document; a package is a program tree. Both
// limits are far above real sizes and only stop a hostile server.
constexpr std::uint64_t k_max_manifest_bytes = 1 << 20;
constexpr std::uint64_t k_max_package_bytes = 1ull << 30;

// The offer that check stores and download_and_install later copies. The version is kept as the
// manifest's text and the signature as base64 of a .minisig file, so both are parsed again at
// install time.
struct pending_update {
    std::uint32_t rid = 0;
    std::string version;
    std::string url;
    std::string signature;
};

// The page passes its progress channel either as the bare callback id or in
// the serialised channel form "__CHANNEL__:<id>".
std::optional<std::uint32_t> channel_id(const json& value) {
    // This test comes before the signed one because is_number_integer is also true for unsigned
    // values; a number above INT64_MAX would otherwise be read as a negative one.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= UINT32_MAX) return static_cast<std::uint32_t>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= 0 && v <= static_cast<std::int64_t>(UINT32_MAX)) return static_cast<std::uint32_t>(v);
        return std::nullopt;
    }
    if (value.is_string()) {
        constexpr std::string_view k_prefix = "__CHANNEL__:";
        const std::string& s = value.get_ref<const std::string&>();
        // rfind with position 0 matches only at the start of the string, so the prefix further in
        // does not count.
        if (s.rfind(k_prefix, 0) != 0) return std::nullopt;
        std::uint32_t id = 0;
        const char* begin = s.data() + k_prefix.size();
        const char* end = s.data() + s.size();
        auto [ptr, ec] = std::from_chars(begin, end, id);
        // The whole rest must be one number that fits 32 bits: "__CHANNEL__:7" gives 7, while
        // "__CHANNEL__:", "__CHANNEL__:7x" and "__CHANNEL__:-1" are refused.
        if (ec != std::errc{} || ptr != end || begin == end) return std::nullopt;
        return id;
    }
    return std::nullopt;
}

// A missing key and a value of another type both come back as an empty string, so callers need
// only one test for empty.
std::string text_or_empty(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A temporary file that is removed when the download is done with, whatever
// happened.
class temp_file {
public:
    // mkstemp creates the file and replaces the X's in the buffer, so afterwards templ holds the
    // real name. The descriptor is closed at once because the later steps work by path. If
    // creation fails, path_ stays empty, which the caller must test before use.
    temp_file() {
        std::error_code ec;
        std::string dir = std::filesystem::temp_directory_path(ec).string();
        if (ec || dir.empty()) dir = "/tmp";
        std::string templ = dir + "/tovik-update-XXXXXX";
        int fd = ::mkstemp(templ.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = templ;
        }
    }
    ~temp_file() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // A copy would own the same path, and whichever object died first would unlink the file under
    // the other.
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Each command runs as a spawned task that returns its result through the call's reply. check
// leaves an offer in pending_, and download_and_install consumes it; the rid ties the two
// together. The tasks keep a pointer to the plugin and a reference to the host, so both must
// outlive them.
class updater_plugin final : public fw::plugin {
public:
    explicit updater_plugin(options opts) : options_(std::move(opts)) {}

    std::string_view name() const override { return "updater"; }

    // Only raises the flag that request_options passes to the HTTP calls as their cancel pointer;
    // it does not wait for running tasks.
    void on_exit(fw::app&) override { stopping_ = true; }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        if (call.command == "check") {
            host.runtime().spawn([this, &host, reply = call.reply] { reply.send(check(host)); });
            return true;
        }
        if (call.command == "download_and_install") {
            // The whole call moves into the task because its arguments and window label are still
            // needed there, whereas check needs only the reply.
            host.runtime().spawn([this, &host, call = std::move(call)] {
                call.reply.send(download_and_install(host, call.args, call.window_label));
            });
            return true;
        }
        // Nothing has been moved out of the call on this path, so it is still intact for the
        // caller.
        return false;
    }

private:
    // Replies with null when there is nothing newer, otherwise with a description of the offer.
    // The error returns come before any change to pending_, so a failed check leaves an earlier
    // offer installable.
    fw::result<json> check(fw::app& host) {
        const auto& ctx = host.context();
        const std::string& endpoint = ctx.updater.endpoint;
        if (endpoint.empty()) return fw::make_error("config", "No update endpoint is configured");
        if (!is_https_url(endpoint))
            return fw::make_error("config", "The update endpoint must be an https address: " + endpoint);

        auto current = parse_version(ctx.package.version);
        if (!current) return fw::make_error("config", "The program's own version is not a semantic version");

        auto body = https_get(endpoint, request_options(k_max_manifest_bytes));
        if (!body) return body.error();
        // With exceptions turned off, malformed input yields a discarded value instead of a throw,
        // which the next line tests together with the top-level type.
        json manifest = json::parse(body.value(), nullptr, false);
        if (manifest.is_discarded() || !manifest.is_object())
            return fw::make_error("manifest", "The update manifest from " + endpoint + " is not valid JSON");

        const std::string version_text = text_or_empty(manifest, "version");
        auto offered = parse_version(version_text);
        if (!offered)
            return fw::make_error("manifest", "The update manifest's version is not a semantic version: \"" +
                                                  version_text + "\"");
        // An equal version counts as not newer. The earlier offer is dropped too, so its rid can
        // no longer be installed.
        if (compare(*offered, *current) <= 0) {
            std::lock_guard lock(mutex_);
            pending_.reset();
            return json(nullptr);
        }

        // The package for this platform; a manifest for a single platform
        // may give url and signature at its top level instead.
        std::string url, signature;
        if (auto p = manifest.find("platforms"); p != manifest.end() && p->is_object()) {
            if (auto e = p->find(options_.platform); e != p->end() && e->is_object()) {
                url = text_or_empty(*e, "url");
                signature = text_or_empty(*e, "signature");
            }
        }
        // The top level is used only if the platform entry gave neither value. An entry with a url
        // but no signature is not completed from the top level; it ends in the error below.
        if (url.empty() && signature.empty()) {
            url = text_or_empty(manifest, "url");
            signature = text_or_empty(manifest, "signature");
        }
        if (url.empty() || signature.empty())
            return fw::make_error("manifest", "The update manifest offers no package for " + options_.platform);
        if (!is_https_url(url))
            return fw::make_error("manifest", "The update package address must be an https address: " + url);

        pending_update update{0, version_text, url, signature};
        {
            std::lock_guard lock(mutex_);
            // The first offer gets rid 1, and each later one replaces its predecessor under a new
            // number, so a page still holding the old rid is refused. The local copy keeps the
            // number for the answer once the lock is released.
            update.rid = ++last_rid_;
            pending_ = update;
        }
        // The date and notes become null unless they are strings, while rawJson carries the
        // manifest as received.
        json answer = {
            {"rid", update.rid},
            {"currentVersion", ctx.package.version},
            {"version", version_text},
            {"date", manifest.contains("pub_date") && manifest["pub_date"].is_string() ? manifest["pub_date"] : json()},
            {"body", manifest.contains("notes") && manifest["notes"].is_string() ? manifest["notes"] : json()},
            {"rawJson", manifest},
        };
        return answer;
    }

    // Works in a fixed order: check arguments and key, claim the pending offer, download to a
    // temporary file, verify it, install it. A failure at any step returns an error and leaves
    // pending_ in place, so the same rid can be tried again.
    fw::result<json> download_and_install(fw::app& host, const json& args, const std::string& win) {
        std::optional<std::uint32_t> channel;
        // A missing or null onEvent means no progress reports; anything else must name a valid
        // channel.
        if (args.is_object() && args.contains("onEvent") && !args["onEvent"].is_null()) {
            channel = channel_id(args["onEvent"]);
            if (!channel) return fw::make_error("args", "onEvent is not a progress channel");
        }

        // Without a key nothing can be verified, and an unverified package is
        // never installed.
        const auto& ctx = host.context();
        if (ctx.updater.pubkey.empty())
            return fw::make_error("config",
                                  "Updates cannot be verified: no update-signing public key is configured");
        auto key = minisign::parse_public_key(ctx.updater.pubkey);
        if (!key) return key.error();

        pending_update update;
        {
            std::lock_guard lock(mutex_);
            if (!pending_) return fw::make_error("state", "No update is pending; check for updates first");
            // The rid is optional, and without it the current offer is taken. The comparison is
            // between JSON values, so the string "3" does not match the number 3.
            if (args.is_object() && args.contains("rid") && args["rid"] != json(pending_->rid))
                return fw::make_error("state", "The update to install is no longer the one on offer");
            if (installing_) return fw::make_error("state", "An update is already being installed");
            // Testing and setting installing_ under one lock keeps two calls from both getting
            // through. The copy means a check that replaces pending_ during the download cannot
            // change what is being installed.
            update = *pending_;
            installing_ = true;
        }
        // Clears installing_ on every return from here on. It is declared outside the locked block
        // because its destructor takes the same non-recursive mutex. Being declared before the
        // temporary file, it is destroyed after it, so the file is gone before another install may
        // start.
        struct done {
            updater_plugin* self;
            ~done() {
                std::lock_guard lock(self->mutex_);
                self->installing_ = false;
            }
        } done{this};

        // Applies check's rule again to the copied offer, so an equal or older version stops here
        // before anything is downloaded.
        auto current = parse_version(ctx.package.version);
        auto offered = parse_version(update.version);
        if (!current || !offered || compare(*offered, *current) <= 0)
            return fw::make_error("state", "Version " + update.version + " is not newer than " + ctx.package.version);

        // Parsing first means a malformed signature is reported without a download.
        auto sig = minisign::parse_signature(update.signature);
        if (!sig) return sig.error();

        temp_file package;
        if (package.path().empty()) return fw::make_error("io", "A temporary file for the download cannot be created");

        // Events are dropped when the page gave no channel, so the code below can send them
        // unconditionally.
        auto send = [&](const json& event) {
            if (channel) host.run_page_callback(win, *channel, event);
        };
        download_events events;
        // A length that is not known is reported as a null contentLength.
        events.started = [&](std::optional<std::uint64_t> length) {
            send({{"event", "Started"}, {"data", {{"contentLength", length ? json(*length) : json()}}}});
        };
        events.progress = [&](std::uint64_t chunk) {
            send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}});
        };
        if (auto r = https_download(update.url, package.path(), request_options(k_max_package_bytes), events); !r)
            return r.error();
        // This marks the end of the download only. Verification and installation are still to
        // come, so the page must take the outcome from the command's reply.
        send({{"event", "Finished"}});

        // Checks the bytes as they lie on disk, at the same path that install_package is given
        // next. This must stay ahead of the installation.
        if (auto r = minisign::verify_file(key.value(), sig.value(), package.path()); !r) return r.error();

        auto program = install_package(options_.layout, update.version, package.path());
        if (!program) return program.error();
        set_installed_program(program.value());
        {
            std::lock_guard lock(mutex_);
            // After a success the offer is used up; another call gets the "No update is pending"
            // error until a check finds one.
            pending_.reset();
        }
        return json(nullptr);
    }

    http_options request_options(std::uint64_t max_bytes) const {
        http_options o;
        o.ca_file = options_.ca_file;
        o.max_bytes = max_bytes;
        // Points at the plugin's own flag, so the returned options must not be used after the
        // plugin is gone.
        o.cancel = &stopping_;
        return o;
    }

    options options_;
    std::atomic<bool> stopping_{false};
    // Guards pending_, last_rid_ and installing_. It is held only for short state changes, not
    // during network or disk work; stopping_ is atomic and needs no lock.
    std::mutex mutex_;
    std::optional<pending_update> pending_;
    std::uint32_t last_rid_ = 0;
    bool installing_ = false;
};

}  // namespace

// Chosen at compile time and looked up as a key under the manifest's "platforms". If the manifest
// has no such entry, check falls back to the top-level url and signature.
std::string options::default_platform() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#elif defined(__arm__)
    return "linux-armv7";
#else
    return "linux-unknown";
#endif
}

std::unique_ptr<fw::plugin> make_plugin(options opts) {
    return std::make_unique<updater_plugin>(std::move(opts));
}

}  // namespace tovik::plugins::updater

namespace tovik::plugins {

std::unique_ptr<fw::plugin> make_updater_plugin() { return updater::make_plugin(updater::options{}); }

}  // namespace tovik::plugins
