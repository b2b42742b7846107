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
struct PageCall {
    std::string key;
    Invoke call;
};

class GtkApp final : public App {
public:
    GtkApp(context::AppContext ctx, std::vector<std::unique_ptr<Plugin>> plugins, SetupHook setup,
           MenuEventHandler menu_handler, InvokeHandler invoke_handler,
           std::function<bool(const std::string&)> confirm_responder = {}, DesktopServices desktop = {},
           bool automation = false);
    ~GtkApp() override;

    Result<void> run();

    const context::AppContext& context() const override { return ctx_; }
    Window* get_webview_window(std::string_view label) override;
    AsyncRuntime& runtime() override { return runtime_; }
    void run_on_main(std::function<void()> fn) override;
    void exit() override;
    std::string config_dir() const override;
    std::string data_dir() const override;
    std::string cache_dir() const override;
    std::string local_data_dir() const override { return data_dir(); }
    std::string log_dir() const override { return data_dir() + "/logs"; }
    void run_page_callback(std::string_view window_label, std::uint32_t id, const nlohmann::json& payload) override;
    Plugin* plugin(std::string_view name) override;
    bool release_resource(std::uint32_t rid) override;
    Dialogs& dialogs() override { return *dialogs_; }
    Launcher& launcher() override { return *launcher_; }
    Notifier& notifier() override { return *notifier_; }
    FileWatcher& file_watcher() override { return *file_watcher_; }

    // Hands an allowed page call to the application's command handler;
    // false when it does not know the command.
    bool dispatch(Invoke&& call);
    GtkWebviewWindow* window_impl(std::string_view label);
    GtkWebviewWindow* window_for_view(WebKitWebView* view);
    WebKitWebContext* web_context() const { return web_context_.get(); }

    // Checks a page call against the access tables and routes it to the
    // framework's own areas, a plugin or the application's commands.
    void handle_page_call(PageCall&& call);
    EventHub& events() { return core_.events(); }

    // For tests that drive the running host: this start's invoke key, and
    // the plugins' names in the order they were registered.
    const std::string& invoke_key() const { return ipc_->invoke_key(); }
    std::vector<std::string> plugin_names() const;

private:
    void on_window_event(GtkWebviewWindow& window, WindowEvent event);
    static gboolean run_setup(gpointer self);

    context::AppContext ctx_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    SetupHook setup_;
    MenuEventHandler menu_handler_;
    InvokeHandler invoke_handler_;
    std::function<bool(const std::string&)> confirm_responder_;
    bool automation_ = false;
    // Before the runtime, so that they outlive the command tasks using them.
    std::shared_ptr<Dialogs> dialogs_;
    std::shared_ptr<Launcher> launcher_;
    std::shared_ptr<Notifier> notifier_;
    std::unique_ptr<FileWatcher> file_watcher_;
    AsyncRuntime runtime_;
    GObjectPtr<WebKitWebContext> web_context_;
    GObjectPtr<WebKitUserContentManager> content_;
    std::unique_ptr<IpcTransport> ipc_;
    CoreCommands core_;
    std::vector<std::unique_ptr<GtkWebviewWindow>> windows_;
    bool quitting_ = false;
};

// The application currently running on this process, for tests that drive
// the real window; nullptr outside run().
GtkApp* running_app();

}  // namespace tovik::fw::gtk
