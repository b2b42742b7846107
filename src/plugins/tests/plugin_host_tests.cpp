// The plugins inside the real host: a page of the embedded site calls them
// through the bridge, past the permission check, with the scope compiled
// into the access tables, and a confirmation dialog is answered on screen.
// Needs a display (run under Xvfb); the application's folders lie in a
// temporary home.
#include "plugins/testing/fake_app.hpp"
#include "framework/gtk/gtk_app.hpp"
#include "lib/app_lib.hpp"
#include "tests/page_script.hpp"

#include "tovik/context/embedded_site.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tovik::testing;

const char* calls_js = R"JS(
const i = window.__TOVIK_INTERNALS__;
const settle = (p) => p.then(
  (v) => ({ ok: v instanceof ArrayBuffer ? Array.from(new Uint8Array(v)) : v }),
  (e) => ({ error: String(e) }));
const call = (cmd, args, options) => settle(i.invoke(cmd, args, options));
const inData = { baseDir: "AppData" };
return {
  writeText: await call("plugin:fs|write_text_file", { path: "e2e.json", data: "{\"a\":1}", options: inData }),
  readText: await call("plugin:fs|read_text_file", { path: "e2e.json", options: inData }),
  writeRaw: await call("plugin:fs|write_file", new Uint8Array([0, 255, 7]),
    { headers: { path: "raw.bin", options: encodeURIComponent(JSON.stringify(inData)) } }),
  readRaw: await call("plugin:fs|read_file", { path: "raw.bin", options: inData }),
  readDir: await call("plugin:fs|read_dir", { path: "", options: inData }),
  escape: await call("plugin:fs|write_text_file", { path: "../escape.txt", data: "x", options: inData }),
  deep: await call("plugin:fs|mkdir", { path: "a/b", options: { baseDir: "AppData", recursive: true } }),
  scopeKey: await call("plugin:fs|scope-app-index", {}),
  shellRefused: await call("plugin:shell|open", { path: "javascript:alert(1)" }),
  shellExecute: await call("plugin:shell|execute", { program: "sh" }),
  stateFile: await call("plugin:window-state|filename", {}),
  permission: await call("plugin:notification|is_permission_granted", {}),
  badDialog: await call("plugin:dialog|message", {}),
};
)JS";

struct scenario {
    tovik::fw::app* app = nullptr;
    json report = json::object();

    void start(tovik::fw::app& a) {
        app = &a;
        poll_until("document.readyState === 'complete' && window.__TOVIK_INTERNALS__", 20000, [this](bool ok) {
            if (!ok) return finish("the page did not load");
            eval_async(calls_js, [this](json calls) {
                report["calls"] = calls;
                confirm();
            });
        });
    }

    // A page's confirmation: a dialog on top of `main`, answered here, and
    // the page hears true only after the answer.
    void confirm() {
        eval_async("window.__answer = 'pending'; window.__TOVIK_INTERNALS__.invoke('plugin:dialog|confirm', "
                   "{ message: 'Delete 3 files?' }).then((v) => { window.__answer = v; }); return true;",
                   [this](json) { find_dialog(50); });
    }

    void find_dialog(int tries) {
        GtkMessageDialog* dialog = nullptr;
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
                dialog = GTK_MESSAGE_DIALOG(item->data);
        g_list_free(toplevels);
        if (!dialog) {
            if (tries == 0) return finish("no confirmation dialog appeared");
            return later(100, [this, tries] { find_dialog(tries - 1); });
        }
        auto* main = tovik::fw::gtk::running_app()->window_impl("main");
        report["transientForMain"] = gtk_window_get_transient_for(GTK_WINDOW(dialog)) == main->gtk_window();
        eval_async("return window.__answer;", [this, dialog](json before) {
            report["answerBefore"] = before;
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
            poll_until("window.__answer === true", 5000, [this](bool answered) {
                report["answeredTrue"] = answered;
                finish("");
            });
        });
    }

    void finish(const std::string& failure) {
        if (!failure.empty()) report["failure"] = failure;
        app->exit();
    }
};

TEST(PluginsInTheHost, PageCallsReachThePluginsWithinTheirLimits) {
    tovik::plugins::testing::temp_dir home;
    g_setenv("XDG_DATA_HOME", (home / "data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (home / "config").c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", (home / "cache").c_str(), TRUE);
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);

    scenario scene;
    tovik::app::startup_hooks hooks;
    hooks.after_setup = [&scene](tovik::fw::app& host) { scene.start(host); };
    tovik::app::run_with(tovik::context::k_tovik_embedded_site, std::move(hooks));

    const json& r = scene.report;
    if (g_getenv("TOVIK_TEST_VERBOSE")) std::printf("%s\n", r.dump(2).c_str());
    ASSERT_FALSE(r.contains("failure")) << r.dump(2);
    const json& c = r["calls"];
    const std::string data = home / "data/com.vaskoro.tovik";
    EXPECT_EQ(c["writeText"], json({{"ok", nullptr}})) << c.dump(2);
    EXPECT_EQ(c["readText"], json({{"ok", "{\"a\":1}"}}));
    EXPECT_EQ(tovik::plugins::testing::read_file(data + "/e2e.json"), "{\"a\":1}");
    EXPECT_EQ(c["writeRaw"], json({{"ok", nullptr}})) << c.dump(2);
    EXPECT_EQ(c["readRaw"], json({{"ok", {0, 255, 7}}}));
    ASSERT_TRUE(c["readDir"]["ok"].is_array()) << c.dump(2);
    EXPECT_EQ(c["escape"]["error"].get<std::string>().rfind("forbidden path: ", 0), 0u) << c.dump(2);
    EXPECT_FALSE(tovik::plugins::testing::exists(home / "data/escape.txt"));
    EXPECT_EQ(c["deep"]["error"].get<std::string>().rfind("forbidden path: ", 0), 0u) << c.dump(2);
    EXPECT_EQ(c["scopeKey"], json({{"error", "Command scope-app-index not found"}}));
    EXPECT_TRUE(c["shellRefused"].contains("error"));
    EXPECT_EQ(c["shellExecute"], json({{"error", "Command plugin:shell|execute not allowed by ACL"}}));
    EXPECT_EQ(c["stateFile"], json({{"ok", ".window-state.json"}}));
    EXPECT_EQ(c["permission"], json({{"ok", true}}));
    EXPECT_TRUE(c["badDialog"].contains("error"));
    EXPECT_EQ(r["transientForMain"], true);
    EXPECT_EQ(r["answerBefore"], "pending");
    EXPECT_EQ(r["answeredTrue"], true);
}

}  // namespace
