// Test driver: runs the host's real start-up (real framework, plugins, menu
// and embedded site) with one scenario's hooks, and prints what the page and
// the window showed as one JSON object on standard output.
//
//   tovik-host-driver probe          load the start page and report
//   tovik-host-driver context-fails  the context builder throws
//   tovik-host-driver menu-fails     the menu bar cannot be set
#include "framework/gtk/gtk_app.hpp"
#include "lib/app_lib.hpp"
#include "page_script.hpp"

#include "tovik/context/embedded_site.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace tovik::testing;

// Runs one call through the page's bridge and reports how it settled.
const char* settle_js = R"JS(
const internals = window.__TOVIK_INTERNALS__;
const settle = (p, ms = 3000) => Promise.race([
  p.then((value) => ({ ok: value }), (error) => ({ error: String(error) })),
  new Promise((resolve) => setTimeout(() => resolve({ pending: true }), ms)),
]);
const call = (cmd, args) => settle(internals.invoke(cmd, args));
)JS";

struct Probe {
    tovik::fw::App* app = nullptr;
    json report = json::object();

    void finish() {
        std::printf("%s\n", report.dump().c_str());
        std::fflush(stdout);
        app->exit();
    }

    void fail(const std::string& why) {
        report["failure"] = why;
        finish();
    }

    void start(tovik::fw::App& a) {
        app = &a;
        auto* window = tovik::fw::gtk::running_app()->window_impl("main");
        report["title"] = gtk_window_get_title(window->gtk_window());
        report["visible"] = window->is_visible();
        poll_until("document.readyState === 'complete' && document.querySelector('main')", 20000, [this](bool ok) {
            if (!ok) return fail("start page did not load");
            after_load();
        });
    }

    void after_load() {
        auto* window = tovik::fw::gtk::running_app()->window_impl("main");
        // The size the window was given, read once the page is up.
        int width = 0, height = 0;
        gtk_window_get_size(window->gtk_window(), &width, &height);
        report["size"] = {width, height};
        eval_json(
            "({path: location.pathname, origin: location.origin, secure: isSecureContext, "
            "dark: matchMedia('(prefers-color-scheme: dark)').matches})",
            [this](json first) {
                report["first"] = first;
                // Inside the host the start page may already have moved on to
                // the dashboard by itself; otherwise follow its link.
                eval_json("(() => { if (location.pathname === '/') { const a = document.querySelector('#open-dashboard');"
                          " if (a) { a.click(); return 'clicked'; } } return 'none'; })()",
                          [this](json) {
                              // The dashboard, or the sign-in page its gate
                              // sends a signed-out visitor on to.
                              poll_until("location.pathname !== '/' && document.readyState === 'complete'",
                                         20000, [this](bool ok) {
                                             if (!ok) return fail("did not leave the start page");
                                             after_navigation();
                                         });
                          });
            });
    }

    void after_navigation() {
        eval_async(
            "const nav = performance.getEntriesByType('navigation');"
            "const get = async (p) => { const r = await fetch(p); const t = await r.text();"
            "  return {status: r.status, type: r.headers.get('content-type'),"
            "          cors: r.headers.get('access-control-allow-origin'), length: t.length,"
            "          dashboard: t.includes('/dashboard'), html: t.trimStart().toLowerCase().startsWith('<!doctype html')}; };"
            "localStorage.setItem('tovik.driver', 'kept');"
            "await new Promise((r) => setTimeout(r, 300));"
            "return {path: location.pathname, documentLoads: nav.length, loadedUrl: nav.length ? nav[0].name : '',"
            "  storage: localStorage.getItem('tovik.driver'),"
            "  dashboardQuery: await get('/dashboard?x=1#y'), dashboardSlash: await get('/dashboard/'),"
            "  unknown: await get('/no/such/page'), payload: await get('/index.txt')};",
            [this](json info) {
                report["navigation"] = info;
                zoom_steps();
            });
    }

    void bridge_calls() {
        eval_async(std::string(settle_js) + R"JS(
const many = await Promise.all(Array.from({ length: 20 }, () => internals.invoke("get_api_config")));
const forged = await settle(fetch("tovik-ipc://localhost/get_api_config", {
  method: "POST", body: "{}", headers: { "Content-Type": "application/json", "Tovik-Invoke-Key": "not-the-key",
  "Tovik-Callback": "1", "Tovik-Error": "2" } }), 1500);
return {
  marker: window.isTovik === true,
  label: internals.metadata.currentWindow.label,
  platform: await call("get_platform_info"),
  appInfo: await call("get_app_info"),
  appInfoWithArgs: await call("get_app_info", { ignored: true }),
  apiConfig: await call("get_api_config"),
  preferences: await call("get_system_preferences"),
  setTitle: await call("plugin:window|set_title", { title: "x" }),
  notGranted: await call("nope"),
  wrongCase: await call("Get_api_config"),
  missingArg: await call("open_external_url", {}),
  wrongType: await call("open_external_url", { url: 42 }),
  scopeKey: await call("plugin:fs|scope-app-index"),
  appVersion: await call("plugin:app|version"),
  concurrent: many.length === 20 && many.every((c) => c.url && c.anon_key),
  confirmYes: confirm("Keep going?"),
  confirmNo: confirm("Delete the chapter?"),
  forged,
};
)JS",
                   [this](json bridge) {
                       report["bridge"] = bridge;
                       remote_page();
                   });
    }

    // A page from another origin gets the bridge but no grant.
    void remote_page() {
        webkit_web_view_load_html(main_view(), "<html><body><main>remote</main></body></html>",
                                  "https://remote.example/");
        poll_until("location.href === 'https://remote.example/' && document.readyState === 'complete'", 20000,
                   [this](bool ok) {
                       if (!ok) return fail("remote page did not load");
                       eval_async(std::string(settle_js) +
                                      "return { apiConfig: await call('get_api_config'),"
                                      " readFile: await call('plugin:fs|read_file', { path: '/etc/passwd' }) };",
                                  [this](json remote) {
                                      report["remote"] = remote;
                                      finish();
                                  });
                   });
    }

    // The menu handler evaluates its scripts in order; read the zoom after
    // each batch.
    void zoom_steps() {
        for (int i = 0; i < 12; ++i) tovik::app::handle_menu_event(*app, "zoom-in");
        eval_json("document.documentElement.style.zoom", [this](json in) {
            report["zoomAfterTwelveIn"] = in;
            tovik::app::handle_menu_event(*app, "zoom-reset");
            for (int i = 0; i < 6; ++i) tovik::app::handle_menu_event(*app, "zoom-out");
            tovik::app::handle_menu_event(*app, "zoom-i");  // not an id: nothing happens
            eval_json("document.documentElement.style.zoom", [this](json out) {
                report["zoomAfterSixOut"] = out;
                bridge_calls();
            });
        });
    }
};

// The menu bar as the window shows it, and what choosing its items does.
struct MenuProbe {
    tovik::fw::App* app = nullptr;
    json report = json::object();

    static std::string label_of(GtkWidget* item) {
        const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
        return text ? text : "";
    }

    static std::string accel_of(GtkWidget* item) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
        if (!GTK_IS_ACCEL_LABEL(child)) return "";
        guint key = 0;
        GdkModifierType mods{};
        gtk_accel_label_get_accel(GTK_ACCEL_LABEL(child), &key, &mods);
        if (!key) return "";
        gchar* name = gtk_accelerator_get_label(key, mods);
        std::string out = name ? name : "";
        g_free(name);
        return out;
    }

    GtkWidget* find_item(const std::string& menu, const std::string& label) {
        GtkWidget* bar = tovik::fw::gtk::running_app()->window_impl("main")->menu_bar();
        GList* tops = gtk_container_get_children(GTK_CONTAINER(bar));
        GtkWidget* found = nullptr;
        for (GList* t = tops; t && !found; t = t->next) {
            if (label_of(GTK_WIDGET(t->data)) != menu) continue;
            GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t->data));
            GList* items = gtk_container_get_children(GTK_CONTAINER(sub));
            for (GList* i = items; i && !found; i = i->next)
                if (!GTK_IS_SEPARATOR_MENU_ITEM(i->data) && label_of(GTK_WIDGET(i->data)) == label)
                    found = GTK_WIDGET(i->data);
            g_list_free(items);
        }
        g_list_free(tops);
        return found;
    }

    void start(tovik::fw::App& a) {
        app = &a;
        GtkWidget* bar = tovik::fw::gtk::running_app()->window_impl("main")->menu_bar();
        json menus = json::array();
        GList* tops = gtk_container_get_children(GTK_CONTAINER(bar));
        for (GList* t = tops; t; t = t->next) {
            json items = json::array();
            GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t->data));
            GList* children = gtk_container_get_children(GTK_CONTAINER(sub));
            for (GList* i = children; i; i = i->next) {
                if (GTK_IS_SEPARATOR_MENU_ITEM(i->data)) items.push_back("-");
                else items.push_back(json{{"label", label_of(GTK_WIDGET(i->data))}, {"accel", accel_of(GTK_WIDGET(i->data))}});
            }
            g_list_free(children);
            menus.push_back(json{{"label", label_of(GTK_WIDGET(t->data))}, {"items", items}});
        }
        g_list_free(tops);
        report["menus"] = menus;

        poll_until("document.readyState === 'complete' && document.querySelector('main')", 20000, [this](bool ok) {
            if (!ok) return fail("start page did not load");
            // Choosing items the way a person does: activating the widgets.
            gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Window", "Zoom In")));
            gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Window", "Zoom In")));
            gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Edit", "Select _All")));
            eval_json("document.documentElement.style.zoom", [this](json zoom) {
                report["zoomAfterTwoIn"] = zoom;
                gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Help", "_About")));
                later(300, [this] { read_about(); });
            });
        });
    }

    void read_about() {
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* t = toplevels; t; t = t->next) {
            if (!GTK_IS_MESSAGE_DIALOG(t->data)) continue;
            report["aboutTitle"] = gtk_window_get_title(GTK_WINDOW(t->data));
            gchar* text = nullptr;
            g_object_get(t->data, "text", &text, nullptr);
            report["aboutText"] = text ? text : "";
            g_free(text);
            gtk_widget_destroy(GTK_WIDGET(t->data));
        }
        g_list_free(toplevels);
        // "New Project" stores the pending name and opens the projects page.
        gtk_menu_item_activate(GTK_MENU_ITEM(find_item("File", "New Project")));
        // A full load of the projects page (whose sign-in gate may move on).
        poll_until("performance.getEntriesByType('navigation')[0]?.name === 'tovik://localhost/dashboard/projects'"
                   " && document.readyState === 'complete'", 20000,
                   [this](bool ok) {
                       report["newProjectNavigated"] = ok;
                       eval_json("[localStorage.getItem('tovik.pendingProjectName'), document.documentElement.style.zoom]",
                                 [this](json after) {
                                     report["afterNewProject"] = after;
                                     std::printf("%s\n", report.dump().c_str());
                                     std::fflush(stdout);
                                     app->exit();
                                 });
                   });
    }

    void fail(const std::string& why) {
        report["failure"] = why;
        std::printf("%s\n", report.dump().c_str());
        std::fflush(stdout);
        app->exit();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "probe";
    tovik::app::StartupHooks hooks;
    Probe probe;
    MenuProbe menu_probe;
    if (scenario == "context-fails") {
        hooks.build_context = [](const tovik::context::EmbeddedFileTable&) -> tovik::context::AppContext {
            throw std::runtime_error("test: no context");
        };
    } else if (scenario == "menu-fails") {
        hooks.install_menu = [](tovik::fw::App&, tovik::fw::Window&) -> tovik::fw::Result<void> {
            return tovik::fw::make_error("menu", "test: the menu bar was refused");
        };
    } else if (scenario == "probe") {
        hooks.after_setup = [&probe](tovik::fw::App& app) { probe.start(app); };
        // Stands in for the person answering: yes to one question, no to
        // every other.
        hooks.confirm_responder = [](const std::string& message) { return message == "Keep going?"; };
    } else if (scenario == "menu") {
        hooks.after_setup = [&menu_probe](tovik::fw::App& app) { menu_probe.start(app); };
    } else {
        std::fprintf(stderr, "unknown scenario '%s'\n", scenario.c_str());
        return 2;
    }
    tovik::app::run_with(tovik::context::tovik_embedded_site, std::move(hooks));
    return 0;
}
