// A stand-in App for driving plugins without a window, and small helpers.
#pragma once

#include "framework/app.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tovik::test {

// Makes a fresh folder under the system temp folder and removes it (with
// everything in it) when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct PageEvent {
    std::string window;
    std::uint32_t id;
    nlohmann::json payload;
};

class FakeApp final : public fw::App {
public:
    explicit FakeApp(std::string config_dir, context::AppContext ctx = {});
    ~FakeApp() override;

    const context::AppContext& context() const override { return ctx_; }
    fw::Window* get_webview_window(std::string_view) override { return nullptr; }
    fw::AsyncRuntime& runtime() override { return runtime_; }
    void run_on_main(std::function<void()> fn) override { fn(); }
    void exit() override { exited_ = true; }
    void run_page_callback(std::string_view window_label, std::uint32_t id,
                           const nlohmann::json& payload) override;
    fw::Plugin* plugin(std::string_view) override { return nullptr; }
    bool release_resource(std::uint32_t) override { return false; }
    std::string config_dir() const override { return dir_; }
    std::string data_dir() const override { return dir_; }
    std::string cache_dir() const override { return dir_; }
    std::string local_data_dir() const override { return dir_; }
    std::string log_dir() const override { return dir_; }

    context::AppContext& mutable_context() { return ctx_; }
    std::vector<PageEvent> events() const;
    bool exited() const { return exited_; }

private:
    context::AppContext ctx_;
    std::string dir_;
    fw::AsyncRuntime runtime_{2};
    mutable std::mutex mutex_;
    std::vector<PageEvent> events_;
    bool exited_ = false;
};

struct CallResult {
    bool handled = false;  // the plugin knew the command
    bool ok = false;
    nlohmann::json value;  // the JSON answer, or the error text as a JSON string
    std::string error() const { return value.is_string() ? value.get<std::string>() : value.dump(); }
};

// Calls `command` on the plugin as the page in window "main" would and waits
// (at most 60 s) for the reply.
CallResult call(fw::App& app, fw::Plugin& plugin, const std::string& command, nlohmann::json args = {});

// Runs a shell command; the test fails when it exits non-zero.
void run_or_fail(const std::string& command);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
std::string base64(const std::string& bytes);

}  // namespace tovik::test
