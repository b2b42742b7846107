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

class refusing_dialogs final : public fw::dialogs {
public:
    void show_message(fw::message_request, std::function<void(bool)> answered) override { answered(false); }
    void choose(fw::file_request, std::function<void(fw::picked_paths)> chosen) override { chosen(std::nullopt); }
};

fw::result<void> nothing_opens(const std::string&) { return fw::make_error("launch", "nothing opens in tests"); }

fw::result<void> nothing_shows(const fw::notification&) {
    return fw::make_error("notification", "desktop notifications are unavailable: tests");
}

}  // namespace

temp_dir::temp_dir() {
    GError* err = nullptr;
    gchar* made = g_dir_make_tmp("tovik-plugins-XXXXXX", &err);
    if (!made) throw std::runtime_error(err ? err->message : "no temporary folder");
    // The canonical form, so that expectations compare equal to what the
    // plugin reports whatever links lead to the temporary folder.
    path_ = std::filesystem::canonical(made).string();
    g_free(made);
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

fake_app::fake_app(std::string root, context::app_context ctx)
    : root_(std::move(root)),
      ctx_(std::move(ctx)),
      desktop_{std::make_shared<refusing_dialogs>(), std::make_shared<callback_launcher>(nothing_opens),
               std::make_shared<callback_notifier>(nothing_shows)},
      file_watcher_(fw::gtk::make_file_watcher()),
      runtime_(2) {
    if (ctx_.product_name.empty()) ctx_.product_name = "Tovik";
    if (ctx_.identifier.empty()) ctx_.identifier = "com.vaskoro.tovik";
    if (ctx_.package.version.empty()) ctx_.package.version = "0.1.3";
    if (ctx_.windows.empty()) {
        context::window_config main;
        main.label = "main";
        ctx_.windows.push_back(main);
    }
}

fake_app::~fake_app() { runtime_.shutdown(); }

void fake_app::use(fw::desktop_services services) {
    if (services.dialogs) desktop_.dialogs = std::move(services.dialogs);
    if (services.launcher) desktop_.launcher = std::move(services.launcher);
    if (services.notifier) desktop_.notifier = std::move(services.notifier);
}

fw::plugin& fake_app::add(std::unique_ptr<fw::plugin> plug) {
    plugins_.push_back(std::move(plug));
    plugins_.back()->on_start(*this);
    return *plugins_.back();
}

fw::window* fake_app::get_webview_window(std::string_view label) {
    for (auto* w : windows_)
        if (w->label() == label) return w;
    return nullptr;
}

void fake_app::run_page_callback(std::string_view win, std::uint32_t id, const nlohmann::json& payload) {
    std::lock_guard lock(callbacks_mutex_);
    callbacks_.push_back({std::string(win), id, payload});
}

std::vector<fake_app::page_callback> fake_app::page_callbacks() {
    std::lock_guard lock(callbacks_mutex_);
    return callbacks_;
}

fw::plugin* fake_app::plugin(std::string_view name) {
    for (auto& p : plugins_)
        if (p->name() == name) return p.get();
    return nullptr;
}

outcome invoke(fw::app& host, fw::plugin& plug, call sent, std::chrono::seconds limit) {
    auto promise = std::make_shared<std::promise<fw::reply>>();
    auto future = promise->get_future();
    fw::invoke call_in;
    call_in.command = sent.command;
    call_in.args = sent.args;
    if (sent.raw_body) {
        call_in.raw = true;
        call_in.raw_body = *sent.raw_body;
    }
    call_in.headers = sent.headers;
    call_in.window_label = "main";
    call_in.origin = "tovik://localhost";
    call_in.reply = fw::reply_channel([promise](fw::reply answer) { promise->set_value(std::move(answer)); });
    outcome got;
    got.handled = plug.handle_command(host, std::move(call_in));
    if (!got.handled) return got;
    if (future.wait_for(limit) != std::future_status::ready) {
        got.ok = false;
        got.body = nlohmann::json("no reply within " + std::to_string(limit.count()) + " s").dump();
        return got;
    }
    fw::reply answer = future.get();
    got.ok = answer.ok;
    got.content_type = answer.content_type;
    got.body = std::move(answer.body);
    return got;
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
