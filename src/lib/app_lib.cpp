/*
 * Assembles the desktop host and runs its event loop. run_with registers the plugins and callbacks
 * on a builder, has the application context built on a separate thread, and then hands that
 * context to the builder's run. The setup callback shows the window `main` and installs the menu,
 * while menu events and page calls go to handlers defined elsewhere. Once the loop has ended, a
 * requested restart or exit code is acted on.
 */
#include "app_lib.hpp"

#include "plugins/plugins.hpp"
#include "plugins/process/plugin.hpp"
#include "tovik/context/embedded_site.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace tovik::app {

namespace {

// The context is built on its own thread with a large stack; the main thread
// waits for it, so host code never runs on both at once.
constexpr std::size_t k_context_thread_stack = std::size_t{8} * 1024 * 1024;
// Linux limits a thread name to 15 characters plus the terminating NUL. This one has exactly 15,
// so a longer name would make pthread_setname_np fail.
constexpr const char* k_context_thread_name = "tovikfw-context";

// Lives on the waiting caller's stack and is shared without a lock: the worker writes `result` or
// `failure`, and the caller reads them only after pthread_join.
struct context_job {
    const context::embedded_file_table* assets;
    const startup_hooks* hooks;
    std::optional<context::app_context> result;
    std::string failure;
};

void* build_context_thread(void* arg) {
    auto* job = static_cast<context_job*>(arg);
    pthread_setname_np(pthread_self(), k_context_thread_name);
    // An exception leaving a thread's start function would end the process through std::terminate,
    // so it is turned into text for the caller to print.
    try {
        job->result = job->hooks->build_context(*job->assets);
    } catch (const std::exception& e) {
        job->failure = e.what();
    } catch (...) {
        job->failure = "unknown failure";
    }
    return nullptr;
}

context::app_context build_context_on_worker(const context::embedded_file_table& assets, const startup_hooks& hooks) {
    context_job job{&assets, &hooks, std::nullopt, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, k_context_thread_stack);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, build_context_thread, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) fw::fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
    pthread_join(thread, nullptr);
    if (!job.result) {
        std::fprintf(stderr, "The generated TovikFW application context failed during its creation: %s\n",
                     job.failure.c_str());
        std::fflush(stderr);
        // _Exit skips atexit handlers and static destructors, so the message is flushed first.
        std::_Exit(101);
    }
    return std::move(*job.result);
}

fw::result<void> setup_with(fw::app& host,
                            const std::function<fw::result<void>(fw::app&, fw::window&)>& install_menu) {
    fw::window* main = host.get_webview_window("main");
    if (!main) fw::fatal("main window not found");
    (void)main->show();  // a window that cannot be shown is not fatal
    return install_menu(host, *main);
}

}  // namespace

void run() { run_with(context::k_tovik_embedded_site, {}); }

void run_with(const context::embedded_file_table& assets, startup_hooks hooks) {
    fw::builder setup;
    setup.plugin(plugins::make_fs_plugin())
        .plugin(plugins::make_dialog_plugin())
        .plugin(plugins::make_shell_plugin())
        .plugin(plugins::make_notification_plugin())
        .plugin(plugins::make_window_state_plugin())
        .plugin(plugins::make_updater_plugin())
        // The offline copy's database and the restart after an update; they
        // come after the six so that those keep their order.
        .plugin(plugins::make_sql_plugin())
        .plugin(plugins::make_process_plugin())
        .desktop(hooks.desktop);

    setup
        .setup([&hooks](fw::app& host) -> fw::result<void> {
            // An empty install_menu hook falls back to install_app_menu. Capturing `hooks` by
            // reference relies on the parameter outliving setup.run below.
            fw::result<void> res = setup_with(host, hooks.install_menu ? hooks.install_menu : install_app_menu);
            if (res && hooks.after_setup) hooks.after_setup(host);
            return res;
        })
        .on_menu_event([](fw::app& host, std::string_view id) { handle_menu_event(host, id); })
        .invoke_handler([](fw::app& host, fw::invoke&& call) { return dispatch_command(host, std::move(call)); });
    if (hooks.confirm_responder) setup.confirm_responder(hooks.confirm_responder);
    if (hooks.automation) setup.allow_automation(true);

    context::app_context ctx = build_context_on_worker(assets, hooks);

    fw::result<void> res = setup.run(std::move(ctx));
    if (!res) fw::fatal("error while running the TovikFW desktop application: " + res.error().message);
    // A restart takes precedence over an exit code. Without either, or with code 0, run_with
    // returns normally; code 3 would end the process with status 3.
    if (plugins::restart_requested()) plugins::restart_now();
    if (auto code = plugins::requested_exit_code(); code && *code != 0) std::exit(*code);
}

fw::result<void> setup_main_window(fw::app& host) { return setup_with(host, install_app_menu); }

}  // namespace tovik::app
