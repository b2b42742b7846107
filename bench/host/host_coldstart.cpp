// The host's cold start, measured as itself: the real start-up (plugins,
// context thread, toolkit, web context, window, menu bar and the embedded
// site) runs unchanged, and the only addition is a watcher on the main
// window's web view, attached from the hook that runs after the setup hook.
// The window starts loading its page before the event loop runs, and the
// setup hook is the loop's first event, so the load cannot finish unwatched.
//
// For the break-down of the start-up it also marks when main() begins and
// when the context is built; the context hook calls the very builder the
// program uses, only between two clock readings.
//
//   tovik-bench-host-coldstart
#include "load_probe.hpp"

#include "framework/gtk/gtk_app.hpp"
#include "lib/app_lib.hpp"

#include "tovik/context/embedded_site.hpp"

#include <memory>

int main() {
    tovik::bench::mark("main");
    bool ok = false;
    std::unique_ptr<tovik::bench::LoadProbe> probe;
    tovik::app::startup_hooks hooks;
    hooks.build_context = [](const tovik::context::embedded_file_table& assets) {
        tovik::bench::mark("context_start");
        tovik::context::app_context built = tovik::context::build_app_context(assets);
        tovik::bench::mark("context_done");
        return built;
    };
    hooks.after_setup = [&](tovik::fw::app& app) {
        tovik::bench::mark("setup_done");
        probe = std::make_unique<tovik::bench::LoadProbe>([&ok, &app](bool loaded) {
            ok = loaded;
            app.exit();
        });
        auto* gtk_app = tovik::fw::gtk::running_app();
        auto* window = gtk_app ? gtk_app->window_impl("main") : nullptr;
        if (!window || !window->web_view()) {
            std::printf("failed=the main window has no web view\n");
            std::fflush(stdout);
            app.exit();
            return;
        }
        probe->watch(window->web_view());
    };
    tovik::app::run_with(tovik::context::k_tovik_embedded_site, std::move(hooks));
    return ok ? 0 : 1;
}
