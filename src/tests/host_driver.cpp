// Test driver: runs the host's real start-up (real framework, plugins, menu
// and embedded site) with one scenario's hooks, and prints what the page and
// the window showed as one JSON object on standard output.
//
//   tovik-host-driver probe          load the start page and report
//   tovik-host-driver context-fails  the context builder throws
//   tovik-host-driver menu-fails     the menu bar cannot be set
//   tovik-host-driver menu           the menu bar and a few of its items
//   tovik-host-driver actions        every text item's action, the commands
//                                    and page replacements that use plugins
//   tovik-host-driver startup        the context thread, plugin order, icon
//   tovik-host-driver undo           undo and redo keys in plain fields
#include "framework/gtk/gtk_app.hpp"
#include "lib/app_lib.hpp"
#include "page_script.hpp"

#include "tovik/context/embedded_site.hpp"

#include <gdk/gdkx.h>
#include <nlohmann/json.hpp>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>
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

// Prints what a scenario saw as one JSON line and ends the program.
void report_and_exit(tovik::fw::app& host, const json& report) {
    std::printf("%s\n", report.dump().c_str());
    std::fflush(stdout);
    host.exit();
}

struct probe {
    tovik::fw::app* app = nullptr;
    json report = json::object();

    void finish() { report_and_exit(*app, report); }

    void fail(const std::string& why) {
        report["failure"] = why;
        finish();
    }

    void start(tovik::fw::app& a) {
        app = &a;
        auto* win = tovik::fw::gtk::running_app()->window_impl("main");
        report["title"] = gtk_window_get_title(win->gtk_window());
        report["visible"] = win->is_visible();
        poll_until("document.readyState === 'complete' && document.querySelector('main')", 20000, [this](bool ok) {
            if (!ok) return fail("start page did not load");
            after_load();
        });
    }

    void after_load() {
        auto* win = tovik::fw::gtk::running_app()->window_impl("main");
        // The size the window was given, read once the page is up.
        int width = 0, height = 0;
        gtk_window_get_size(win->gtk_window(), &width, &height);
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
                       frame_origin();
                   });
    }

    // A call that carries the right key but comes from a frame of another
    // origin inside our page: the check reads the sending frame's origin,
    // not the address the web view shows.
    void frame_origin() {
        eval_async(key_js() + R"JS(
const own = await eval(post);
const frame = document.createElement("iframe");
frame.src = "data:text/html," + encodeURIComponent(`<script>${post}.then((a) => parent.postMessage(a, "*"))<\/script>`);
const framed = await new Promise((resolve) => {
  addEventListener("message", (event) => resolve(event.data), { once: true });
  setTimeout(() => resolve({ timeout: true }), 5000);
  document.body.appendChild(frame);
});
frame.remove();
return { own, framed };
)JS",
                   [this](json frames) {
                       report["frames"] = frames;
                       remote_page();
                   });
    }

    // A page from another origin gets no bridge at all, and a call made
    // with the key (which it could not have read) is refused anyway.
    void remote_page() {
        webkit_web_view_load_html(main_view(), "<html><body><main>remote</main></body></html>",
                                  "https://remote.example/");
        poll_until("location.href === 'https://remote.example/' && document.readyState === 'complete'", 20000,
                   [this](bool ok) {
                       if (!ok) return fail("remote page did not load");
                       eval_async(key_js() + R"JS(
return { internals: typeof window.__TOVIK_INTERNALS__, marker: typeof window.isTovik,
         channel: typeof window.__TOVIK_IPC__, api: typeof window.__TOVIK__, withKey: await eval(post) };
)JS",
                                  [this](json remote) {
                                      report["remote"] = remote;
                                      finish();
                                  });
                   });
    }

    // `post`: the text of a script that calls get_api_config straight
    // through the IPC scheme with this start's key, and yields the reply's
    // status header and body.
    static std::string key_js() {
        const std::string key = json(tovik::fw::gtk::running_app()->invoke_key()).dump();
        return "const key = " + key + ";" + R"JS(
const post = `fetch("tovik-ipc://localhost/get_api_config", { method: "POST", body: "{}",
  headers: { "Content-Type": "application/json", "Tovik-Invoke-Key": ${JSON.stringify(key)},
             "Tovik-Callback": "1", "Tovik-Error": "2" } })
  .then((r) => r.text().then((body) => ({ status: r.headers.get("Tovik-Response"), body })),
        (e) => ({ failed: String(e) }))`;
)JS";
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

// What the stand-in plugins of a scenario saw: addresses the shell plugin
// would have opened, notifications it would have shown, message boxes. The
// shell and notification senders run on command tasks, hence the lock.
struct recorded {
    std::mutex mutex;
    std::vector<std::string> opened;
    std::vector<std::string> notified;  // "title|body"
    std::vector<std::string> messages;

    void add(std::vector<std::string>& list, std::string entry) {
        std::lock_guard lock(mutex);
        list.push_back(std::move(entry));
    }
    json snapshot() {
        std::lock_guard lock(mutex);
        return json{{"opened", opened}, {"notified", notified}, {"messages", messages}};
    }
};

class recording_dialogs final : public tovik::fw::dialogs {
public:
    explicit recording_dialogs(recorded& seen) : recorded_(seen) {}
    void show_message(tovik::fw::message_request request, std::function<void(bool)> answered) override {
        recorded_.add(recorded_.messages, request.message);
        answered(true);
    }
    void choose(tovik::fw::file_request, std::function<void(tovik::fw::picked_paths)> chosen) override {
        chosen(std::nullopt);
    }

private:
    recorded& recorded_;
};

class recording_launcher final : public tovik::fw::launcher {
public:
    explicit recording_launcher(recorded& seen) : recorded_(seen) {}
    tovik::fw::result<void> open_uri(const std::string& uri) override {
        recorded_.add(recorded_.opened, uri);
        return {};
    }

private:
    recorded& recorded_;
};

class recording_notifier final : public tovik::fw::notifier {
public:
    explicit recording_notifier(recorded& seen) : recorded_(seen) {}
    tovik::fw::result<void> notify(const tovik::fw::notification& n) override {
        recorded_.add(recorded_.notified, n.title + "|" + n.body);
        return {};
    }

private:
    recorded& recorded_;
};

tovik::fw::desktop_services recording_desktop(recorded& seen) {
    return {std::make_shared<recording_dialogs>(seen), std::make_shared<recording_launcher>(seen),
            std::make_shared<recording_notifier>(seen)};
}

std::string menu_label(GtkWidget* item) {
    const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    return text ? text : "";
}

GtkWidget* find_menu_item(const std::string& menu, const std::string& label) {
    GtkWidget* bar = tovik::fw::gtk::running_app()->window_impl("main")->menu_bar();
    GList* tops = gtk_container_get_children(GTK_CONTAINER(bar));
    GtkWidget* found = nullptr;
    for (GList* t = tops; t && !found; t = t->next) {
        if (menu_label(GTK_WIDGET(t->data)) != menu) continue;
        GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t->data));
        GList* items = gtk_container_get_children(GTK_CONTAINER(sub));
        for (GList* i = items; i && !found; i = i->next)
            if (!GTK_IS_SEPARATOR_MENU_ITEM(i->data) && menu_label(GTK_WIDGET(i->data)) == label)
                found = GTK_WIDGET(i->data);
        g_list_free(items);
    }
    g_list_free(tops);
    return found;
}

void choose(const std::string& menu, const std::string& label) {
    if (GtkWidget* item = find_menu_item(menu, label)) gtk_menu_item_activate(GTK_MENU_ITEM(item));
}

// Each text item of the menu bar, chosen the way a person does, reaching its
// own action; then the application's commands and the page replacements
// that go through the plugins.
struct actions_probe {
    tovik::fw::app* app = nullptr;
    recorded* log = nullptr;
    json report = json::object();
    // The steps run one after another; each ends by calling next().
    std::vector<std::function<void()>> steps;
    std::size_t at = 0;

    void next() {
        if (at < steps.size()) return steps[at++]();
        report["recorded"] = log->snapshot();
        report_and_exit(*app, report);
    }

    // Waits until the page has stopped moving (the workspace's gate sends a
    // signed-out visitor on to the sign-in page) for a second; a document
    // load in between ends the wait early, so it starts again.
    void settle() {
        steps.emplace_back([this] { settle_then([this] { next(); }); });
    }
    void settle_then(std::function<void()> then) {
        eval_async(R"JS(
if (location.origin !== "tovik://localhost" || document.readyState !== "complete") return false;
let last = location.href;
let since = performance.now();
while (performance.now() - since < 1000) {
  await new Promise((r) => setTimeout(r, 100));
  if (location.href !== last) { last = location.href; since = performance.now(); }
}
return true;
)JS",
                   [this, then](json ok) {
                       if (ok == true) return then();
                       later(200, [this, then] { settle_then(then); });
                   });
    }

    // Chooses a navigation item and reports the document it loaded.
    void navigation(const std::string& menu, const std::string& label, const std::string& key) {
        settle();
        steps.emplace_back([=, this] {
            eval_json("window.__probeMark = true", [=, this](json) {
                choose(menu, label);
                poll_until("!window.__probeMark && document.readyState === 'complete'", 20000, [=, this](bool ok) {
                    eval_json("performance.getEntriesByType('navigation')[0]?.name ?? ''", [=, this](json url) {
                        report[key] = ok ? url : json("no new document");
                        next();
                    });
                });
            });
        });
    }

    // Chooses an item and reports the page's zoom afterwards.
    void zoom(const std::string& label, const std::string& key) {
        steps.emplace_back([=, this] {
            choose("Window", label);
            eval_json("document.documentElement.style.zoom", [=, this](json zoom) {
                report[key] = zoom;
                next();
            });
        });
    }

    // Chooses a Help item; the page must stay where it is.
    void help(const std::string& label, const std::string& key) {
        settle();
        steps.emplace_back([=, this] {
            eval_json("location.href", [=, this](json before) {
                choose("Help", label);
                later(800, [=, this] {
                    eval_json("location.href", [=, this](json after) {
                        report[key] = after == before;
                        next();
                    });
                });
            });
        });
    }

    void start(tovik::fw::app& a, recorded& r) {
        app = &a;
        log = &r;
        navigation("File", "Open Dashboard", "dashboard");
        navigation("File", "Projects", "projects");
        navigation("File", "Settings", "settings");
        // From 1: out, in, in, then back to 1. A swapped pair of ids shows.
        zoom("Zoom Out", "zoomOut");
        zoom("Zoom In", "zoomIn");
        zoom("Zoom In", "zoomInAgain");
        zoom("Actual Size", "actualSize");
        zoom("Zoom In", "zoomBeforeReload");
        settle();
        steps.emplace_back([=, this] {
            eval_json("window.__probeMark = true", [=, this](json) {
                choose("View", "Reload");
                poll_until("!window.__probeMark && document.readyState === 'complete'", 20000, [=, this](bool ok) {
                    eval_json("[performance.getEntriesByType('navigation')[0]?.type ?? '',"
                              " document.documentElement.style.zoom]",
                              [=, this](json after) {
                        report["reload"] = ok ? after : json("no new document");
                        next();
                    });
                });
            });
        });
        // The Help items hand their address to the page's opener, which the
        // web application defines once its root layout is up.
        steps.emplace_back([=, this] {
            poll_until("typeof window.__tovik_openUrl === 'function'", 20000, [this](bool ok) {
                if (!ok) return fail("the page did not define its link opener");
                next();
            });
        });
        help("Documentation", "docsStayed");
        help("Release Notes", "changelogStayed");
        steps.emplace_back([=, this] {
            eval_async(std::string(settle_js) + R"JS(
const notification = await call("show_notification", { title: "Saved", body: "Chapter 3" });
const open = await call("open_external_url", { url: "https://example.com/guide" });
const refused = await call("open_external_url", { url: "file:///etc/passwd" });
alert("Backup finished");
new Notification("Export", { body: "Your book is ready" });
await new Promise((r) => setTimeout(r, 800));
return { notification, open, refused };
)JS",
                       [=, this](json calls) {
                           report["calls"] = calls;
                           next();
                       });
        });
        next();
    }

    void fail(const std::string& why) {
        report["failure"] = why;
        at = steps.size();
        next();
    }
};

// Start-up as it happened: the context builder's thread and the plugins in
// the order the application registered them.
struct startup_probe {
    json report = json::object();

    tovik::context::app_context build(const tovik::context::embedded_file_table& table) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        pthread_attr_t attr;
        std::size_t stack = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstacksize(&attr, &stack);
            pthread_attr_destroy(&attr);
        }
        report["contextThread"] = {{"name", name}, {"stack", stack}, {"main", getpid() == gettid()}};
        return tovik::context::build_app_context(table);
    }

    void start(tovik::fw::app& host) {
        auto* running = tovik::fw::gtk::running_app();
        report["plugins"] = running->plugin_names();
        GdkPixbuf* icon = gtk_window_get_icon(running->window_impl("main")->gtk_window());
        report["icon"] = icon ? json{gdk_pixbuf_get_width(icon), gdk_pixbuf_get_height(icon),
                                     gdk_pixbuf_get_has_alpha(icon) != FALSE}
                              : json();
        report_and_exit(host, report);
    }
};

// Undo and redo from the keyboard in plain fields, typed by a real keyboard
// (xdotool) into the focused window; a field that handles Ctrl+Z itself
// keeps its text.
struct undo_probe {
    tovik::fw::app* app = nullptr;
    json report = json::object();
    std::string window_id;

    // Runs xdotool and continues when it has finished, without blocking the
    // event loop the page needs to receive the keys.
    void xdotool(const std::string& args, std::function<void()> then) {
        gchar** argv = nullptr;
        const std::string command = "xdotool " + args;
        GPid pid = 0;
        if (!g_shell_parse_argv(command.c_str(), nullptr, &argv, nullptr) ||
            !g_spawn_async(nullptr, argv, nullptr,
                           static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                           nullptr, &pid, nullptr)) {
            g_strfreev(argv);
            return fail("xdotool could not run");
        }
        g_strfreev(argv);
        g_child_watch_add(
            pid,
            +[](GPid child, gint, gpointer data) {
                g_spawn_close_pid(child);
                std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(data));
                later(300, *f);
            },
            new std::function<void()>(std::move(then)));
    }

    void read(const std::string& field, const std::string& key, std::function<void()> then) {
        eval_json("document.getElementById('" + field + "').value", [=, this](json value) {
            report[key] = value;
            then();
        });
    }

    void start(tovik::fw::app& a) {
        app = &a;
        GtkWindow* win = tovik::fw::gtk::running_app()->window_impl("main")->gtk_window();
        window_id = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(win))));
        // A page of its own, so that no navigation of the application's pages
        // gets in the way of the typing.
        webkit_web_view_load_html(main_view(), "<html><body><main>fields</main></body></html>", "about:blank");
        poll_until("document.readyState === 'complete' && document.querySelector('main')", 20000, [this](bool ok) {
            if (!ok) return fail("the page with the fields did not load");
            eval_json(R"JS((() => {
  for (const id of ["plain", "own"]) {
    const input = document.createElement("input");
    input.id = id;
    document.body.prepend(input);
  }
  // An editor with its own history: it takes Ctrl+Z for itself.
  document.getElementById("own").addEventListener("keydown", (event) => {
    if (event.ctrlKey && event.key.toLowerCase() === "z") event.preventDefault();
  });
  document.getElementById("plain").focus();
  return true;
})())JS",
                      [this](json) { type_in_plain(); });
        });
    }

    void type_in_plain() {
        xdotool("windowactivate --sync " + window_id + " type --delay 60 abc", [this] {
            read("plain", "typed", [this] {
                xdotool("key --clearmodifiers ctrl+z", [this] {
                    read("plain", "afterUndo", [this] {
                        xdotool("key --clearmodifiers ctrl+y", [this] {
                            read("plain", "afterRedo", [this] { type_in_own(); });
                        });
                    });
                });
            });
        });
    }

    void type_in_own() {
        eval_json("document.getElementById('own').focus(), true", [this](json) {
            xdotool("type --delay 60 abc", [this] {
                xdotool("key --clearmodifiers ctrl+z", [this] {
                    read("own", "ownAfterUndo", [this] { done(); });
                });
            });
        });
    }

    void done() { report_and_exit(*app, report); }

    void fail(const std::string& why) {
        report["failure"] = why;
        done();
    }
};

// The menu bar as the window shows it, and what choosing its items does.
struct menu_probe {
    tovik::fw::app* app = nullptr;
    json report = json::object();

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

    void start(tovik::fw::app& a) {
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
                else items.push_back(json{{"label", menu_label(GTK_WIDGET(i->data))}, {"accel", accel_of(GTK_WIDGET(i->data))}});
            }
            g_list_free(children);
            menus.push_back(json{{"label", menu_label(GTK_WIDGET(t->data))}, {"items", items}});
        }
        g_list_free(tops);
        report["menus"] = menus;

        poll_until("document.readyState === 'complete' && document.querySelector('main')", 20000, [this](bool ok) {
            if (!ok) return fail("start page did not load");
            // Choosing items the way a person does: activating the widgets.
            gtk_menu_item_activate(GTK_MENU_ITEM(find_menu_item("Window", "Zoom In")));
            gtk_menu_item_activate(GTK_MENU_ITEM(find_menu_item("Window", "Zoom In")));
            gtk_menu_item_activate(GTK_MENU_ITEM(find_menu_item("Edit", "Select _All")));
            eval_json("document.documentElement.style.zoom", [this](json zoom) {
                report["zoomAfterTwoIn"] = zoom;
                gtk_menu_item_activate(GTK_MENU_ITEM(find_menu_item("Help", "_About")));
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
        gtk_menu_item_activate(GTK_MENU_ITEM(find_menu_item("File", "New Project")));
        // A full load of the projects page (whose sign-in gate may move on).
        poll_until("performance.getEntriesByType('navigation')[0]?.name === 'tovik://localhost/dashboard/projects'"
                   " && document.readyState === 'complete'", 20000,
                   [this](bool ok) {
                       report["newProjectNavigated"] = ok;
                       eval_json("[localStorage.getItem('tovik.pendingProjectName'), document.documentElement.style.zoom]",
                                 [this](json after) {
                                     report["afterNewProject"] = after;
                                     report_and_exit(*app, report);
                                 });
                   });
    }

    void fail(const std::string& why) {
        report["failure"] = why;
        report_and_exit(*app, report);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "probe";
    tovik::app::startup_hooks hooks;
    probe observed;
    menu_probe menu_seen;
    recorded seen;
    actions_probe actions;
    startup_probe startup;
    undo_probe undo;
    if (scenario == "context-fails") {
        hooks.build_context = [](const tovik::context::embedded_file_table&) -> tovik::context::app_context {
            throw std::runtime_error("test: no context");
        };
    } else if (scenario == "menu-fails") {
        hooks.install_menu = [](tovik::fw::app&, tovik::fw::window&) -> tovik::fw::result<void> {
            return tovik::fw::make_error("menu", "test: the menu bar was refused");
        };
    } else if (scenario == "probe") {
        hooks.after_setup = [&observed](tovik::fw::app& host) { observed.start(host); };
        // Stands in for the person answering: yes to one question, no to
        // every other.
        hooks.confirm_responder = [](const std::string& message) { return message == "Keep going?"; };
    } else if (scenario == "menu") {
        hooks.after_setup = [&menu_seen](tovik::fw::app& host) { menu_seen.start(host); };
    } else if (scenario == "actions") {
        hooks.desktop = recording_desktop(seen);
        hooks.after_setup = [&](tovik::fw::app& host) { actions.start(host, seen); };
    } else if (scenario == "startup") {
        hooks.build_context = [&startup](const tovik::context::embedded_file_table& table) { return startup.build(table); };
        hooks.after_setup = [&startup](tovik::fw::app& host) { startup.start(host); };
    } else if (scenario == "undo") {
        hooks.after_setup = [&undo](tovik::fw::app& host) { undo.start(host); };
    } else {
        std::fprintf(stderr, "unknown scenario '%s'\n", scenario.c_str());
        return 2;
    }
    tovik::app::run_with(tovik::context::k_tovik_embedded_site, std::move(hooks));
    return 0;
}
