#include "gtk_app.hpp"

#include "compat.hpp"
#include "page_scheme.hpp"

#include <glib-unix.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <unistd.h>

namespace tovik::fw {

void fatal(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // _exit: no toolkit or static destructors may run on a half-started host.
    ::_exit(101);
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}

Builder& Builder::on_menu_event(MenuEventHandler handler) {
    menu_handler_ = std::move(handler);
    return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
    invoke_handler_ = std::move(handler);
    return *this;
}

std::vector<std::string> Builder::plugin_names() const {
    std::vector<std::string> names;
    for (const auto& p : plugins_) names.emplace_back(p->name());
    return names;
}

Result<void> Builder::run(context::AppContext ctx) {
    if (!gtk_init_check(nullptr, nullptr)) return make_error("toolkit", "cannot open the display");
    gtk::GtkApp app(std::move(ctx), std::move(plugins_), std::move(setup_), std::move(menu_handler_),
                    std::move(invoke_handler_));
    return app.run();
}

namespace gtk {

namespace {
GtkApp* g_running = nullptr;

std::string app_dir(const gchar* base, const std::string& identifier) {
    return std::string(base) + "/" + identifier;
}
}  // namespace

GtkApp* running_app() { return g_running; }

GtkApp::GtkApp(context::AppContext ctx, std::vector<std::unique_ptr<Plugin>> plugins, SetupHook setup,
               MenuEventHandler menu_handler, InvokeHandler invoke_handler)
    : ctx_(std::move(ctx)),
      plugins_(std::move(plugins)),
      setup_(std::move(setup)),
      menu_handler_(std::move(menu_handler)),
      invoke_handler_(std::move(invoke_handler)) {}

GtkApp::~GtkApp() {
    runtime_.shutdown();
    windows_.clear();
    if (g_running == this) g_running = nullptr;
}

std::string GtkApp::config_dir() const { return app_dir(g_get_user_config_dir(), ctx_.identifier); }
std::string GtkApp::data_dir() const { return app_dir(g_get_user_data_dir(), ctx_.identifier); }
std::string GtkApp::cache_dir() const { return app_dir(g_get_user_cache_dir(), ctx_.identifier); }

Window* GtkApp::get_webview_window(std::string_view label) { return window_impl(label); }

GtkWebviewWindow* GtkApp::window_impl(std::string_view label) {
    for (auto& w : windows_) {
        if (w->alive() && w->label() == label && w->webview_count() == 1) return w.get();
    }
    return nullptr;
}

void GtkApp::run_on_main(std::function<void()> fn) {
    auto* boxed = new std::function<void()>(std::move(fn));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void GtkApp::exit() {
    if (quitting_) return;
    quitting_ = true;
    // Plugins see the windows one last time while they still exist.
    for (auto& w : windows_) {
        if (w->alive())
            for (auto& p : plugins_) p->on_window_event(*this, *w, WindowEvent::close_requested);
    }
    gtk_main_quit();
}

bool GtkApp::dispatch(Invoke&& call) {
    if (!invoke_handler_) return false;
    return invoke_handler_(*this, std::move(call));
}

void GtkApp::on_window_event(GtkWebviewWindow& window, WindowEvent event) {
    for (auto& p : plugins_) p->on_window_event(*this, window, event);
    if (event == WindowEvent::destroyed) {
        bool any_alive = false;
        for (auto& w : windows_) any_alive = any_alive || w->alive();
        if (!any_alive && !quitting_) {
            quitting_ = true;
            gtk_main_quit();
        }
    }
}

gboolean GtkApp::run_setup(gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    if (app->setup_) {
        Result<void> result = app->setup_(*app);
        if (!result) fatal("Failed to setup app: error encountered during setup hook: " + result.error().message);
    }
    return G_SOURCE_REMOVE;
}

Result<void> GtkApp::run() {
    g_running = this;
    for (const std::string& dir : {config_dir(), data_dir(), cache_dir()}) g_mkdir_with_parents(dir.c_str(), 0700);

    bool dark = !ctx_.windows.empty() && ctx_.windows.front().dark_theme;
    compat::prefer_dark_theme(dark);
    web_context_ = GObjectPtr<WebKitWebContext>(
        compat::new_persistent_web_context(data_dir() + "/webview", cache_dir() + "/webview"));
    register_page_scheme(web_context_.get(), ctx_);

    for (auto& p : plugins_) p->on_start(*this);

    for (const context::WindowConfig& config : ctx_.windows) {
        GtkWebviewWindow::Callbacks callbacks;
        callbacks.menu_activated = [this](std::string_view id) {
            if (menu_handler_) menu_handler_(*this, id);
        };
        callbacks.window_event = [this](GtkWebviewWindow& w, WindowEvent event) { on_window_event(w, event); };
        callbacks.quit_requested = [this] { exit(); };
        auto window = std::make_unique<GtkWebviewWindow>(config, web_context_.get(), std::move(callbacks));
        if (!window->alive()) return make_error("window", "the window '" + config.label + "' could not be created");
        for (auto& p : plugins_) p->on_window_created(*this, *window);
        if (config.visible) (void)window->show();
        // "index.html" is the start page, which the root of the page origin
        // resolves to.
        std::string path = config.url == "index.html" ? "" : config.url;
        window->load_uri(ctx_.page_origin() + "/" + path);
        windows_.push_back(std::move(window));
    }

    // The setup hook runs once the event loop is up, as its first event.
    g_idle_add_full(G_PRIORITY_HIGH, run_setup, this, nullptr);

    // Termination requests quit the loop normally, so that plugins save their
    // state as they do when the window is closed.
    auto on_signal = +[](gpointer self) -> gboolean {
        static_cast<GtkApp*>(self)->exit();
        return G_SOURCE_CONTINUE;
    };
    guint sigterm = g_unix_signal_add(SIGTERM, on_signal, this);
    guint sigint = g_unix_signal_add(SIGINT, on_signal, this);

    gtk_main();

    g_source_remove(sigterm);
    g_source_remove(sigint);
    for (auto& p : plugins_) p->on_exit(*this);
    runtime_.shutdown();
    windows_.clear();
    g_running = nullptr;
    return {};
}

}  // namespace gtk
}  // namespace tovik::fw
