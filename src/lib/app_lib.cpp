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
constexpr std::size_t context_thread_stack = std::size_t{8} * 1024 * 1024;
constexpr const char* context_thread_name = "tovikfw-context";

struct ContextJob {
    const context::EmbeddedFileTable* assets;
    const StartupHooks* hooks;
    std::optional<context::AppContext> result;
    std::string failure;
};

void* build_context_thread(void* arg) {
    auto* job = static_cast<ContextJob*>(arg);
    pthread_setname_np(pthread_self(), context_thread_name);
    try {
        job->result = job->hooks->build_context(*job->assets);
    } catch (const std::exception& e) {
        job->failure = e.what();
    } catch (...) {
        job->failure = "unknown failure";
    }
    return nullptr;
}

context::AppContext build_context_on_worker(const context::EmbeddedFileTable& assets, const StartupHooks& hooks) {
    ContextJob job{&assets, &hooks, std::nullopt, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, context_thread_stack);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, build_context_thread, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) fw::fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
    pthread_join(thread, nullptr);
    if (!job.result) {
        std::fprintf(stderr, "The generated TovikFW application context failed during its creation: %s\n",
                     job.failure.c_str());
        std::fflush(stderr);
        std::_Exit(101);
    }
    return std::move(*job.result);
}

fw::Result<void> setup_with(fw::App& app,
                            const std::function<fw::Result<void>(fw::App&, fw::Window&)>& install_menu) {
    fw::Window* main = app.get_webview_window("main");
    if (!main) fw::fatal("main window not found");
    (void)main->show();  // a window that cannot be shown is not fatal
    return install_menu(app, *main);
}

}  // namespace

void run() { run_with(context::tovik_embedded_site, {}); }

void run_with(const context::EmbeddedFileTable& assets, StartupHooks hooks) {
    fw::Builder builder;
    builder.plugin(plugins::make_fs_plugin())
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

    builder
        .setup([&hooks](fw::App& app) -> fw::Result<void> {
            fw::Result<void> result = setup_with(app, hooks.install_menu ? hooks.install_menu : install_app_menu);
            if (result && hooks.after_setup) hooks.after_setup(app);
            return result;
        })
        .on_menu_event([](fw::App& app, std::string_view id) { handle_menu_event(app, id); })
        .invoke_handler([](fw::App& app, fw::Invoke&& call) { return dispatch_command(app, std::move(call)); });
    if (hooks.confirm_responder) builder.confirm_responder(hooks.confirm_responder);
    if (hooks.automation) builder.allow_automation(true);

    context::AppContext ctx = build_context_on_worker(assets, hooks);

    fw::Result<void> result = builder.run(std::move(ctx));
    if (!result) fw::fatal("error while running the TovikFW desktop application: " + result.error().message);
    if (plugins::restart_requested()) plugins::restart_now();
    if (auto code = plugins::requested_exit_code(); code && *code != 0) std::exit(*code);
}

fw::Result<void> setup_main_window(fw::App& app) { return setup_with(app, install_app_menu); }

}  // namespace tovik::app
