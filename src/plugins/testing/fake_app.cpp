#include "plugins/testing/fake_app.hpp"

#include "framework/gtk/desktop.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <filesystem>
#include <future>
#include <stdexcept>
#include <sys/stat.h>

namespace tovik::plugins::testing {

namespace {

class RefusingDialogs final : public fw::Dialogs {
public:
    void show_message(fw::MessageRequest, std::function<void(bool)> answered) override { answered(false); }
    void choose(fw::FileRequest, std::function<void(fw::PickedPaths)> chosen) override { chosen(std::nullopt); }
};

fw::Result<void> nothing_opens(const std::string&) { return fw::make_error("launch", "nothing opens in tests"); }

fw::Result<void> nothing_shows(const fw::Notification&) {
    return fw::make_error("notification", "desktop notifications are unavailable: tests");
}

}  // namespace

TempDir::TempDir() {
    GError* error = nullptr;
    gchar* made = g_dir_make_tmp("tovik-plugins-XXXXXX", &error);
    if (!made) throw std::runtime_error(error ? error->message : "no temporary folder");
    // The canonical form, so that expectations compare equal to what the
    // plugin reports whatever links lead to the temporary folder.
    path_ = std::filesystem::canonical(made).string();
    g_free(made);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

FakeApp::FakeApp(std::string root, context::AppContext ctx)
    : root_(std::move(root)),
      ctx_(std::move(ctx)),
      desktop_{std::make_shared<RefusingDialogs>(), std::make_shared<CallbackLauncher>(nothing_opens),
               std::make_shared<CallbackNotifier>(nothing_shows)},
      file_watcher_(fw::gtk::make_file_watcher()),
      runtime_(2) {
    if (ctx_.product_name.empty()) ctx_.product_name = "Tovik";
    if (ctx_.identifier.empty()) ctx_.identifier = "com.vaskoro.tovik";
    if (ctx_.package.version.empty()) ctx_.package.version = "0.1.3";
    if (ctx_.windows.empty()) {
        context::WindowConfig main;
        main.label = "main";
        ctx_.windows.push_back(main);
    }
}

FakeApp::~FakeApp() { runtime_.shutdown(); }

void FakeApp::use(fw::DesktopServices services) {
    if (services.dialogs) desktop_.dialogs = std::move(services.dialogs);
    if (services.launcher) desktop_.launcher = std::move(services.launcher);
    if (services.notifier) desktop_.notifier = std::move(services.notifier);
}

fw::Plugin& FakeApp::add(std::unique_ptr<fw::Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    plugins_.back()->on_start(*this);
    return *plugins_.back();
}

fw::Window* FakeApp::get_webview_window(std::string_view label) {
    for (auto* w : windows_)
        if (w->label() == label) return w;
    return nullptr;
}

void FakeApp::run_page_callback(std::string_view window, std::uint32_t id, const nlohmann::json& payload) {
    std::lock_guard lock(callbacks_mutex_);
    callbacks_.push_back({std::string(window), id, payload});
}

std::vector<FakeApp::PageCallback> FakeApp::page_callbacks() {
    std::lock_guard lock(callbacks_mutex_);
    return callbacks_;
}

fw::Plugin* FakeApp::plugin(std::string_view name) {
    for (auto& p : plugins_)
        if (p->name() == name) return p.get();
    return nullptr;
}

Outcome invoke(fw::App& app, fw::Plugin& plugin, Call call, std::chrono::seconds limit) {
    auto promise = std::make_shared<std::promise<fw::Reply>>();
    auto future = promise->get_future();
    fw::Invoke invoke;
    invoke.command = call.command;
    invoke.args = call.args;
    if (call.raw_body) {
        invoke.raw = true;
        invoke.raw_body = *call.raw_body;
    }
    invoke.headers = call.headers;
    invoke.window_label = "main";
    invoke.origin = "tovik://localhost";
    invoke.reply = fw::ReplyChannel([promise](fw::Reply reply) { promise->set_value(std::move(reply)); });
    Outcome outcome;
    outcome.handled = plugin.handle_command(app, std::move(invoke));
    if (!outcome.handled) return outcome;
    if (future.wait_for(limit) != std::future_status::ready) {
        outcome.ok = false;
        outcome.body = nlohmann::json("no reply within " + std::to_string(limit.count()) + " s").dump();
        return outcome;
    }
    fw::Reply reply = future.get();
    outcome.ok = reply.ok;
    outcome.content_type = reply.content_type;
    outcome.body = std::move(reply.body);
    return outcome;
}

std::string read_file(const std::string& path) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return "<missing>";
    std::string out(contents, length);
    g_free(contents);
    return out;
}

void write_file(const std::string& path, std::string_view content) {
    if (!g_file_set_contents(path.c_str(), content.data(), static_cast<gssize>(content.size()), nullptr))
        throw std::runtime_error("cannot write " + path);
}

void make_dirs(const std::string& path) { std::filesystem::create_directories(path); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string percent_encode(std::string_view text) {
    gchar* escaped = g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE);
    std::string out(escaped);
    g_free(escaped);
    return out;
}

}  // namespace tovik::plugins::testing
