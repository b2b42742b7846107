#include "gtk_app.hpp"
#include "downloads.hpp"

#include "compat.hpp"
#include "page_scheme.hpp"

#include "tovik/config.gen.hpp"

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

builder& builder::plugin(std::unique_ptr<fw::plugin> plug) {
    plugins_.push_back(std::move(plug));
    return *this;
}

builder& builder::setup(setup_hook hook) {
    setup_ = std::move(hook);
    return *this;
}

builder& builder::on_menu_event(menu_event_handler handler) {
    menu_handler_ = std::move(handler);
    return *this;
}

builder& builder::invoke_handler(fw::invoke_handler handler) {
    invoke_handler_ = std::move(handler);
    return *this;
}

builder& builder::allow_automation(bool allowed) {
    automation_ = allowed;
    return *this;
}

builder& builder::confirm_responder(std::function<bool(const std::string&)> responder) {
    confirm_responder_ = std::move(responder);
    return *this;
}

builder& builder::desktop(desktop_services services) {
    desktop_ = std::move(services);
    return *this;
}

std::vector<std::string> builder::plugin_names() const {
    std::vector<std::string> names;
    for (const auto& p : plugins_) names.emplace_back(p->name());
    return names;
}

result<void> builder::run(context::app_context ctx) {
    if (!gtk_init_check(nullptr, nullptr)) return make_error("toolkit", "cannot open the display");
    gtk::gtk_app host(std::move(ctx), std::move(plugins_), std::move(setup_), std::move(menu_handler_),
                    std::move(invoke_handler_), std::move(confirm_responder_), std::move(desktop_), automation_);
    return host.run();
}

namespace gtk {

namespace {
gtk_app* g_running = nullptr;

std::string app_dir(const gchar* base, const std::string& identifier) {
    return std::string(base) + "/" + identifier;
}
}  // namespace

gtk_app* running_app() { return g_running; }

gtk_app::gtk_app(context::app_context ctx, std::vector<std::unique_ptr<fw::plugin>> plugins, setup_hook setup,
               menu_event_handler menu_handler, invoke_handler on_invoke,
               std::function<bool(const std::string&)> confirm_responder, desktop_services desktop,
               bool automation)
    : ctx_(std::move(ctx)),
      plugins_(std::move(plugins)),
      setup_(std::move(setup)),
      menu_handler_(std::move(menu_handler)),
      invoke_handler_(std::move(on_invoke)),
      confirm_responder_(std::move(confirm_responder)),
      automation_(automation),
      dialogs_(desktop.dialogs ? std::move(desktop.dialogs) : std::shared_ptr<fw::dialogs>(make_dialogs())),
      launcher_(desktop.launcher ? std::move(desktop.launcher) : std::shared_ptr<fw::launcher>(make_launcher())),
      notifier_(desktop.notifier ? std::move(desktop.notifier) : std::shared_ptr<fw::notifier>(make_notifier())),
      file_watcher_(make_file_watcher()) {}

gtk_app::~gtk_app() {
    runtime_.shutdown();
    windows_.clear();
    if (g_running == this) g_running = nullptr;
}

std::string gtk_app::config_dir() const { return app_dir(g_get_user_config_dir(), ctx_.identifier); }
std::string gtk_app::data_dir() const { return app_dir(g_get_user_data_dir(), ctx_.identifier); }
std::string gtk_app::cache_dir() const { return app_dir(g_get_user_cache_dir(), ctx_.identifier); }

window* gtk_app::get_webview_window(std::string_view label) { return window_impl(label); }

gtk_webview_window* gtk_app::window_impl(std::string_view label) {
    for (auto& w : windows_) {
        if (w->alive() && w->label() == label && w->webview_count() == 1) return w.get();
    }
    return nullptr;
}

void gtk_app::run_on_main(std::function<void()> fn) {
    auto* boxed = new std::function<void()>(std::move(fn));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void gtk_app::exit() {
    if (quitting_) return;
    quitting_ = true;
    // Plugins see the windows one last time while they still exist.
    for (auto& w : windows_) {
        if (w->alive())
            for (auto& p : plugins_) p->on_window_event(*this, *w, window_event::close_requested);
    }
    gtk_main_quit();
}

void gtk_app::run_page_callback(std::string_view window_label, std::uint32_t id, const nlohmann::json& payload) {
    // The payload is JSON, which is also a valid script expression; nothing
    // else from outside enters the script.
    std::string script = "window." + std::string(config::bridge::k_internals) + "?.runCallback(" +
                         std::to_string(id) + ", " + payload.dump() + ");";
    run_on_main([this, label = std::string(window_label), script = std::move(script)] {
        if (window* w = get_webview_window(label)) (void)w->eval(script);
    });
}

plugin* gtk_app::plugin(std::string_view name) {
    for (auto& p : plugins_)
        if (p->name() == name) return p.get();
    return nullptr;
}

std::vector<std::string> gtk_app::plugin_names() const {
    std::vector<std::string> names;
    for (const auto& p : plugins_) names.emplace_back(p->name());
    return names;
}

gtk_webview_window* gtk_app::window_for_view(WebKitWebView* view) {
    for (auto& w : windows_)
        if (w->alive() && w->web_view() == view) return w.get();
    return nullptr;
}

void gtk_app::handle_page_call(page_call&& incoming) {
    invoke& call = incoming.call;
    const context::call_check check = context::check_call(ctx_.access, incoming.key, call.window_label,
                                                         call.window_label, call.origin, ctx_.page_origin());
    if (check.decision == context::call_check::route::refused) {
        call.reply.reject(check.refusal);
        return;
    }
    call.command = check.decision == context::call_check::route::plugin ? check.command : incoming.key;
    // Handlers take the call only when they know the command; the reply
    // channel is kept here for the "not found" answer.
    const reply_channel answer = call.reply;
    const std::string name = call.command;
    bool handled = false;
    if (check.decision == context::call_check::route::application) {
        handled = dispatch(std::move(call));
    } else if (core_commands::is_core_area(check.plugin)) {
        handled = core_.handle(*this, check.plugin, std::move(call));
    } else if (fw::plugin* p = plugin(check.plugin)) {
        handled = p->handle_command(*this, std::move(call));
    }
    if (!handled) answer.reject("Command " + name + " not found");
}

bool gtk_app::release_resource(std::uint32_t rid) {
    for (auto& p : plugins_)
        if (p->release_resource(*this, rid)) return true;
    return false;
}

bool gtk_app::dispatch(invoke&& call) {
    if (!invoke_handler_) return false;
    return invoke_handler_(*this, std::move(call));
}

void gtk_app::on_window_event(gtk_webview_window& win, window_event event) {
    for (auto& p : plugins_) p->on_window_event(*this, win, event);
    if (event == window_event::destroyed) {
        bool any_alive = false;
        for (auto& w : windows_) any_alive = any_alive || w->alive();
        if (!any_alive && !quitting_) {
            quitting_ = true;
            gtk_main_quit();
        }
    }
}

gboolean gtk_app::run_setup(gpointer self) {
    auto* host = static_cast<gtk_app*>(self);
    if (host->setup_) {
        result<void> res = host->setup_(*host);
        if (!res) fatal("Failed to setup app: error encountered during setup hook: " + res.error().message);
    }
    return G_SOURCE_REMOVE;
}

result<void> gtk_app::run() {
    g_running = this;
    for (const std::string& dir : {config_dir(), data_dir(), cache_dir()}) g_mkdir_with_parents(dir.c_str(), 0700);

    bool dark = !ctx_.windows.empty() && ctx_.windows.front().dark_theme;
    compat::prefer_dark_theme(dark);
    // The web view's own storage (local storage, IndexedDB, cookies, cache)
    // lives beside the application's folders, not inside them: the pages'
    // file-system scope covers the application folders and their children,
    // and must never reach the storage that holds the pages' own data.
    web_context_ = g_object_ptr<WebKitWebContext>(compat::new_persistent_web_context(
        app_dir(g_get_user_data_dir(), ctx_.identifier + ".webview"),
        app_dir(g_get_user_cache_dir(), ctx_.identifier + ".webview")));
    register_page_scheme(web_context_.get(), ctx_);
    // A download goes to the first plugin that takes it (the dialog plugin
    // asks where to save it); one that nobody takes is cancelled.
    watch_downloads(web_context_.get(), [this](const std::shared_ptr<download>& download) {
        for (auto& p : plugins_)
            if (p->on_download(*this, download)) return true;
        return false;
    });
    if (automation_) {
        compat::allow_automation(web_context_.get(), ctx_.product_name.c_str(), ctx_.package.version.c_str(),
                                 +[]() -> WebKitWebView* {
                                     gtk_app* host = running_app();
                                     gtk_webview_window* w = host ? host->window_impl("main") : nullptr;
                                     return w ? w->web_view() : nullptr;
                                 });
    }

    // Scripts every page gets before its own, in this order: marker and
    // internals, the bridge with this start's invoke key, the plugins' page
    // scripts, the page API scripts.
    content_ = g_object_ptr<WebKitUserContentManager>(webkit_user_content_manager_new());
    ipc_ = std::make_unique<ipc_transport>(*this, make_invoke_key());
    std::string bridge = ctx_.bridge_script;
    if (auto at = bridge.find("@INVOKE_KEY@"); at != std::string::npos)
        bridge.replace(at, std::string_view("@INVOKE_KEY@").size(), ipc_->invoke_key());
    // Only the application's own pages get them: a page of another origin
    // (a link that navigated the window away) has no bridge and never sees
    // the key.
    const std::string own = ctx_.page_origin();
    compat::add_document_start_script(content_.get(), ctx_.init_script, own);
    compat::add_document_start_script(content_.get(), bridge, own);
    for (auto& p : plugins_) {
        const std::string script = p->page_script();
        if (!script.empty()) compat::add_document_start_script(content_.get(), script, own);
    }
    compat::add_document_start_script(content_.get(), ctx_.plugin_scripts, own);
    compat::add_document_start_script(content_.get(), ctx_.page_api_scripts, own);
    ipc_->install(web_context_.get(), content_.get());

    for (auto& p : plugins_) p->on_start(*this);

    for (const context::window_config& config : ctx_.windows) {
        gtk_webview_window::callbacks hooks;
        hooks.menu_activated = [this](std::string_view id) {
            if (menu_handler_) menu_handler_(*this, id);
        };
        hooks.window_event = [this](gtk_webview_window& w, window_event event) { on_window_event(w, event); };
        hooks.quit_requested = [this] { exit(); };
        hooks.confirm_responder = confirm_responder_;
        auto win =
            std::make_unique<gtk_webview_window>(config, ctx_.icon, web_context_.get(), content_.get(), automation_,
                                               std::move(hooks));
        if (!win->alive()) return make_error("window", "the window '" + config.label + "' could not be created");
        // Calls held back for a wrong invoke key end with their page.
        g_signal_connect(win->web_view(), "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             if (event == WEBKIT_LOAD_STARTED) static_cast<gtk_app*>(self)->ipc_->drop_held_requests();
                         }),
                         this);
        for (auto& p : plugins_) p->on_window_created(*this, *win);
        if (config.visible) (void)win->show();
        // "index.html" is the start page, which the root of the page origin
        // resolves to.
        std::string path = config.url == "index.html" ? "" : config.url;
        win->load_uri(ctx_.page_origin() + "/" + path);
        windows_.push_back(std::move(win));
    }

    // The setup hook runs once the event loop is up, as its first event.
    g_idle_add_full(G_PRIORITY_HIGH, run_setup, this, nullptr);

    // Termination requests quit the loop normally, so that plugins save their
    // state as they do when the window is closed.
    auto on_signal = +[](gpointer self) -> gboolean {
        static_cast<gtk_app*>(self)->exit();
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
    ipc_.reset();
    g_running = nullptr;
    return {};
}

}  // namespace gtk
}  // namespace tovik::fw
