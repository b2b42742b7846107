// The one stand-in for the running application that plugin tests use: real
// command runtime, the application's folders under a temporary root, no
// windows unless a test adds one, and "main thread" work run at once on the
// calling thread.
#pragma once

#include "framework/app.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tovik::plugins::testing {

// A fresh temporary folder, removed with everything in it at the end.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// A launcher and a notifier that hand each call to the test's function.
class callback_launcher final : public fw::launcher {
public:
    using fn = std::function<fw::result<void>(const std::string& uri)>;
    explicit callback_launcher(fn callback) : fn_(std::move(callback)) {}
    fw::result<void> open_uri(const std::string& uri) override { return fn_(uri); }

private:
    fn fn_;
};

class callback_notifier final : public fw::notifier {
public:
    using fn = std::function<fw::result<void>(const fw::notification&)>;
    explicit callback_notifier(fn callback) : fn_(std::move(callback)) {}
    fw::result<void> notify(const fw::notification& note) override { return fn_(note); }

private:
    fn fn_;
};

// Desktop services in tests: nothing opens, nothing is shown, every dialog
// is refused or cancelled, unless the test says otherwise with `use`. File
// watches are the system's own, reporting when the test iterates GLib's
// main context.
class fake_app final : public fw::app {
public:
    // The application's folders go below `root`. A context without windows
    // gets the window `main`; one without a version gets "0.1.3".
    explicit fake_app(std::string root, context::app_context ctx = {});
    ~fake_app() override;

    fw::plugin& add(std::unique_ptr<fw::plugin> plug);

    const context::app_context& context() const override { return ctx_; }
    context::app_context& mutable_context() { return ctx_; }
    fw::window* get_webview_window(std::string_view label) override;
    // A window the app reports as holding one web view (not owned).
    void add_window(fw::window* win) { windows_.push_back(win); }
    fw::async_runtime& runtime() override { return runtime_; }
    void run_on_main(std::function<void()> callback) override { callback(); }
    void exit() override { exited_ = true; }
    bool exited() const { return exited_; }
    void run_page_callback(std::string_view win, std::uint32_t id, const nlohmann::json& payload) override;
    struct page_callback {
        std::string window;
        std::uint32_t id;
        nlohmann::json payload;
    };
    std::vector<page_callback> page_callbacks();
    fw::plugin* plugin(std::string_view name) override;
    bool release_resource(std::uint32_t rid) override {
        for (auto& p : plugins_)
            if (p->release_resource(*this, rid)) return true;
        return false;
    }
    std::string config_dir() const override { return root_ + "/config/com.vaskoro.tovik"; }
    std::string data_dir() const override { return root_ + "/data/com.vaskoro.tovik"; }
    std::string cache_dir() const override { return root_ + "/cache/com.vaskoro.tovik"; }
    std::string local_data_dir() const override { return data_dir(); }
    std::string log_dir() const override { return data_dir() + "/logs"; }
    fw::dialogs& dialogs() override { return *desktop_.dialogs; }
    fw::launcher& launcher() override { return *desktop_.launcher; }
    fw::notifier& notifier() override { return *desktop_.notifier; }
    fw::file_watcher& file_watcher() override { return *file_watcher_; }
    // Replaces the services the test gives; the others stay.
    void use(fw::desktop_services services);

private:
    std::string root_;
    context::app_context ctx_;
    std::vector<fw::window*> windows_;
    std::atomic<bool> exited_ = false;
    std::mutex callbacks_mutex_;
    std::vector<page_callback> callbacks_;
    fw::desktop_services desktop_;
    std::unique_ptr<fw::file_watcher> file_watcher_;
    // Declared before the runtime so that the runtime's workers are joined
    // before any plugin they may still be using goes away.
    std::vector<std::unique_ptr<fw::plugin>> plugins_;
    fw::async_runtime runtime_;
};

struct call {
    call(std::string c, nlohmann::json a = nlohmann::json::object()) : command(std::move(c)), args(std::move(a)) {}
    call(std::string c, std::string body, std::map<std::string, std::string> h)
        : command(std::move(c)), raw_body(std::move(body)), headers(std::move(h)) {}

    std::string command;
    nlohmann::json args = nlohmann::json::object();
    // Set for a raw call: the body and the headers that go with it.
    std::optional<std::string> raw_body;
    std::map<std::string, std::string> headers;
};

// What the page would receive; handled is false when the plugin does not
// know the command.
struct outcome {
    bool handled = false;
    bool ok = false;
    std::string content_type;
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body); }
    // The text of a failure.
    std::string error() const { return ok ? std::string() : nlohmann::json::parse(body).get<std::string>(); }
};

// Sends the call as the page in window "main" would and waits (at most
// `limit`) for its reply.
outcome invoke(fw::app& host, fw::plugin& plug, call sent, std::chrono::seconds limit = std::chrono::seconds(10));

std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view content);
void make_dirs(const std::string& path);
bool exists(const std::string& path);
std::string percent_encode(std::string_view text);

}  // namespace tovik::plugins::testing
