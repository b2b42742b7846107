// The toolkit application: owns the web context, the windows, the plugins and
// the runtime, and runs the GTK main loop. Private to the framework (and its
// tests).
#pragma once

#include "../app.hpp"
#include "../core_commands.hpp"
#include "desktop.hpp"
#include "gtk_window.hpp"
#include "ipc.hpp"

#include <memory>
#include <vector>

namespace tovik::fw::gtk {

// One call as it arrived from a page, before the permission check: the
// command key exactly as sent ("plugin:fs|read_file", "get_api_config") and
// the call itself, whose `origin` is the calling page's address.
struct page_call {
    std::string key;
    invoke call;
};

class gtk_app final : public app {
public:
    gtk_app(context::app_context ctx, std::vector<std::unique_ptr<fw::plugin>> plugins, setup_hook setup,
           menu_event_handler menu_handler, invoke_handler on_invoke,
           std::function<bool(const std::string&)> confirm_responder = {}, desktop_services desktop = {},
           bool automation = false);
    ~gtk_app() override;

    result<void> run();

    const context::app_context& context() const override { return ctx_; }
    window* get_webview_window(std::string_view label) override;
    async_runtime& runtime() override { return runtime_; }
    void run_on_main(std::function<void()> fn) override;
    void exit() override;
    std::string config_dir() const override;
    std::string data_dir() const override;
    std::string cache_dir() const override;
    std::string local_data_dir() const override { return data_dir(); }
    std::string log_dir() const override { return data_dir() + "/logs"; }
    void run_page_callback(std::string_view window_label, std::uint32_t id, const nlohmann::json& payload) override;
    fw::plugin* plugin(std::string_view name) override;
    bool release_resource(std::uint32_t rid) override;
    fw::dialogs& dialogs() override { return *dialogs_; }
    fw::launcher& launcher() override { return *launcher_; }
    fw::notifier& notifier() override { return *notifier_; }
    fw::file_watcher& file_watcher() override { return *file_watcher_; }

    // Hands an allowed page call to the application's command handler;
    // false when it does not know the command.
    bool dispatch(invoke&& call);
    gtk_webview_window* window_impl(std::string_view label);
    gtk_webview_window* window_for_view(WebKitWebView* view);
    WebKitWebContext* web_context() const { return web_context_.get(); }

    // Checks a page call against the access tables and routes it to the
    // framework's own areas, a plugin or the application's commands.
    void handle_page_call(page_call&& call);
    event_hub& events() { return core_.events(); }

    // For tests that drive the running host: this start's invoke key, and
    // the plugins' names in the order they were registered.
    const std::string& invoke_key() const { return ipc_->invoke_key(); }
    std::vector<std::string> plugin_names() const;

private:
    void on_window_event(gtk_webview_window& win, window_event event);
    static gboolean run_setup(gpointer self);

    context::app_context ctx_;
    std::vector<std::unique_ptr<fw::plugin>> plugins_;
    setup_hook setup_;
    menu_event_handler menu_handler_;
    invoke_handler invoke_handler_;
    std::function<bool(const std::string&)> confirm_responder_;
    bool automation_ = false;
    // Before the runtime, so that they outlive the command tasks using them.
    std::shared_ptr<fw::dialogs> dialogs_;
    std::shared_ptr<fw::launcher> launcher_;
    std::shared_ptr<fw::notifier> notifier_;
    std::unique_ptr<fw::file_watcher> file_watcher_;
    async_runtime runtime_;
    g_object_ptr<WebKitWebContext> web_context_;
    g_object_ptr<WebKitUserContentManager> content_;
    std::unique_ptr<ipc_transport> ipc_;
    core_commands core_;
    std::vector<std::unique_ptr<gtk_webview_window>> windows_;
    bool quitting_ = false;
};

// The application currently running on this process, for tests that drive
// the real window; nullptr outside run().
gtk_app* running_app();

}  // namespace tovik::fw::gtk
