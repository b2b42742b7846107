// The host in a real window: start-up order and its failures, the embedded
// site in the web view, client-side navigation, menu zoom scripts and the
// window state kept between runs. Each case starts its own process with its
// own configuration and data folders, so no case sees another's state.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* k_window_title = "Tovik - Novel Planning & Writing Platform";

struct folders {
    fs::path root;
    folders() {
        char tmpl[] = "/tmp/tovik-host-test-XXXXXX";
        root = mkdtemp(tmpl);
    }
    ~folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::map<std::string, std::string> env() const {
        return {{"XDG_CONFIG_HOME", (root / "config").string()},
                {"XDG_DATA_HOME", (root / "data").string()},
                {"XDG_CACHE_HOME", (root / "cache").string()}};
    }
    fs::path state_file() const { return root / "config" / "com.vaskoro.tovik" / ".window-state.json"; }
};

struct process {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

process spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    process p;
    p.pid = fork();
    if (p.pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    p.out = out[0];
    p.err = err[0];
    return p;
}

struct outcome {
    int exit_code = -1;
    bool timed_out = false;
    std::string out;
    std::string err;
};

// Reads both pipes until the process ends or the time is up (then kills it).
outcome finish(process p, std::chrono::seconds limit) {
    outcome o;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            o.timed_out = true;
            kill(p.pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{out_open ? p.out : -1, POLLIN, 0}, {err_open ? p.err : -1, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(std::min<long>(left.count(), 500))) < 0) break;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) (i == 0 ? out_open : err_open) = false;
            else (i == 0 ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
        }
    }
    close(p.out);
    close(p.err);
    int status = 0;
    waitpid(p.pid, &status, 0);
    if (WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
    return o;
}

outcome run(const std::vector<std::string>& argv, const folders& dirs, int seconds = 90,
            std::map<std::string, std::string> extra_env = {}) {
    auto env = dirs.env();
    env.insert(extra_env.begin(), extra_env.end());
    return finish(spawn(argv, env), std::chrono::seconds(seconds));
}

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The visible top-level window with the configured title, waiting for it.
std::string wait_for_window(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        std::string id = shell(std::string("xdotool search --onlyvisible --name '^") + k_window_title + "$' 2>/dev/null | head -n 1");
        if (!id.empty()) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

struct geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

geometry geometry_of(const std::string& id) {
    geometry g;
    std::istringstream in(shell("xdotool getwindowgeometry --shell " + id));
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = line.substr(0, eq);
        const int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") g.x = v;
        if (k == "Y") g.y = v;
        if (k == "WIDTH") g.width = v;
        if (k == "HEIGHT") g.height = v;
    }
    return g;
}

int count_windows() {
    const std::string out = shell(std::string("xdotool search --name '^") + k_window_title + "$' 2>/dev/null | wc -l");
    return std::atoi(out.c_str());
}

TEST(HostStartup, OpensTheEmbeddedStartPageAndNavigatesOnTheClient) {
    folders dirs;
    outcome o = run({TOVIK_DRIVER_BIN, "probe"}, dirs, 90, {{"LANG", "es_ES.UTF-8"}});
    ASSERT_FALSE(o.timed_out) << o.err;
    ASSERT_EQ(o.exit_code, 0) << o.err;
    json r = json::parse(o.out, nullptr, false);
    ASSERT_TRUE(r.is_object()) << o.out << o.err;
    ASSERT_FALSE(r.contains("failure")) << r.dump(2);

    EXPECT_EQ(r["title"], k_window_title);
    EXPECT_TRUE(r["visible"].get<bool>());
    EXPECT_EQ(r["size"], json({1280, 840}));
    EXPECT_EQ(r["first"]["origin"], "tovik://localhost");
    EXPECT_TRUE(r["first"]["secure"].get<bool>()) << "pages must be a secure context";
    EXPECT_TRUE(r["first"]["dark"].get<bool>()) << "pages inside the host prefer the dark scheme";

    const json& nav = r["navigation"];
    // One document load, of the start page: the workspace was reached on
    // the client, without loading a new document.
    EXPECT_TRUE(nav["path"] == "/dashboard" || nav["path"] == "/login") << nav["path"];
    EXPECT_EQ(nav["documentLoads"], 1);
    EXPECT_EQ(nav["loadedUrl"], "tovik://localhost/");
    EXPECT_EQ(nav["storage"], "kept");

    for (const char* key : {"dashboardQuery", "dashboardSlash"}) {
        EXPECT_EQ(nav[key]["status"], 200) << key;
        EXPECT_EQ(nav[key]["type"], "text/html") << key;
        EXPECT_EQ(nav[key]["cors"], "tovik://localhost") << key;
        EXPECT_TRUE(nav[key]["html"].get<bool>()) << key;
    }
    EXPECT_EQ(nav["unknown"]["status"], 200);
    EXPECT_TRUE(nav["unknown"]["html"].get<bool>()) << "unknown addresses get the start page";
    EXPECT_EQ(nav["payload"]["type"], "text/plain");

    EXPECT_EQ(r["zoomAfterTwelveIn"], "2");
    EXPECT_EQ(r["zoomAfterSixOut"], "0.5");

    // The page bridge, from the application's own page in `main`.
    const json& b = r["bridge"];
    EXPECT_TRUE(b["marker"].get<bool>());
    EXPECT_EQ(b["label"], "main");
    EXPECT_EQ(b["platform"]["ok"]["os"], "linux");
    EXPECT_EQ(b["platform"]["ok"]["app_version"], "0.1.3");
    EXPECT_EQ(b["appInfo"]["ok"]["name"], "Tovik");
    EXPECT_EQ(b["appInfo"]["ok"]["description"], "Professional novel planning and writing platform");
    EXPECT_EQ(b["appInfoWithArgs"], b["appInfo"]) << "arguments to a command without any are ignored";
    EXPECT_EQ(b["apiConfig"]["ok"]["url"], "http://127.0.0.1:54321");
    EXPECT_EQ(b["apiConfig"]["ok"]["anon_key"].get<std::string>().size(), 46u);
    EXPECT_EQ(b["preferences"]["ok"], json({{"dark_mode", false}, {"language", "es"}, {"locale", "es"}}));
    EXPECT_EQ(b["setTitle"]["error"], "Command plugin:window|set_title not allowed by ACL");
    EXPECT_EQ(b["notGranted"]["error"], "Command nope not allowed by ACL");
    EXPECT_EQ(b["wrongCase"]["error"], "Command Get_api_config not allowed by ACL");
    EXPECT_EQ(b["missingArg"]["error"],
              "invalid args `url` for command `open_external_url`: command open_external_url missing required key url");
    EXPECT_NE(b["wrongType"]["error"].get<std::string>().find("invalid args `url`"), std::string::npos);
    EXPECT_EQ(b["scopeKey"]["error"], "Command scope-app-index not found");
    EXPECT_EQ(b["appVersion"]["ok"], "0.1.3");
    EXPECT_TRUE(b["concurrent"].get<bool>());
    // confirm() hands back the answer itself, a boolean, not a promise.
    EXPECT_EQ(b["confirmYes"], true);
    EXPECT_EQ(b["confirmNo"], false);
    EXPECT_EQ(b["forged"], json({{"pending", true}})) << "a call with another invoke key is never answered";
    EXPECT_NE(o.err.find("invoke key does not match"), std::string::npos) << o.err;

    // The key is only half of the check: with the right key, a call from our
    // page passes and the same call from a frame of another origin inside it
    // is refused. The web view's address names our page in both cases; only
    // the sending frame's origin tells them apart.
    EXPECT_EQ(r["frames"]["own"]["status"], "ok") << r["frames"].dump();
    EXPECT_EQ(r["frames"]["framed"]["status"], "error") << r["frames"].dump();
    EXPECT_EQ(r["frames"]["framed"]["body"], "\"Command get_api_config not allowed by ACL\"");

    // A page from another origin gets none of the host's scripts, so it never
    // holds the key; a call that has it anyway is refused.
    for (const char* global : {"internals", "marker", "channel", "api"})
        EXPECT_EQ(r["remote"][global], "undefined") << global;
    EXPECT_EQ(r["remote"]["withKey"]["status"], "error") << r["remote"].dump();
    EXPECT_EQ(r["remote"]["withKey"]["body"], "\"Command get_api_config not allowed by ACL\"");
}

TEST(HostMenu, FiveMenusWithTheirItemsAndTheirActions) {
    folders dirs;
    outcome o = run({TOVIK_DRIVER_BIN, "menu"}, dirs);
    ASSERT_EQ(o.exit_code, 0) << o.err;
    json r = json::parse(o.out, nullptr, false);
    ASSERT_TRUE(r.is_object()) << o.out << o.err;
    ASSERT_FALSE(r.contains("failure")) << r.dump(2);

    auto item = [](const char* label, const char* accel = "") { return json{{"label", label}, {"accel", accel}}; };
    const json expected = json::array({
        json{{"label", "File"},
             {"items", json::array({item("Open Dashboard"), item("Projects"), item("Settings"), "-",
                                    item("New Project"), "-", item("_Exit")})}},
        json{{"label", "Edit"},
             {"items", json::array({item("Undo", "Ctrl+Z"), item("Redo", "Ctrl+Y"), "-", item("Cu_t", "Ctrl+X"),
                                    item("_Copy", "Ctrl+C"), item("_Paste", "Ctrl+V"),
                                    item("Select _All", "Ctrl+A")})}},
        json{{"label", "View"},
             {"items", json::array({item("Reload"), "-", item("_Minimize", "Ctrl+M"), item("Ma_ximize")})}},
        json{{"label", "Window"},
             {"items", json::array({item("_Minimize", "Ctrl+M"), "-", item("Zoom In"), item("Zoom Out"),
                                    item("Actual Size")})}},
        json{{"label", "Help"}, {"items", json::array({item("_About"), "-", item("Documentation"),
                                                        item("Release Notes")})}},
    });
    EXPECT_EQ(r["menus"], expected) << r["menus"].dump(1);

    // Two Zoom In choices; Select All (a standard item) runs no page script.
    // The page script writes String(1.1 + 0.1); the engine keeps the CSS
    // value with six significant digits, so it reads back as "1.2".
    EXPECT_EQ(r["zoomAfterTwoIn"], "1.2");
    EXPECT_EQ(r["aboutTitle"], "About Tovik");
    EXPECT_EQ(r["aboutText"],
              "Name: Tovik\nVersion: 0.1.3\nAuthors: Vasko Rovik\nWebsite: https://tovik.app\n\n"
              "Professional novel planning and writing platform");
    EXPECT_TRUE(r["newProjectNavigated"].get<bool>());
    // A full page load: the stored name is there and the zoom is back at 1.
    EXPECT_EQ(r["afterNewProject"], json({"Untitled Project", ""}));
}

TEST(HostMenu, CtrlMMinimizesTheWindow) {
    folders dirs;
    process p = spawn({TOVIK_HOST_BIN}, dirs.env());
    const std::string id = wait_for_window(30);
    ASSERT_FALSE(id.empty()) << "the window did not appear";
    shell("xdotool windowactivate --sync " + id);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    shell("xdotool windowfocus --sync " + id + " key --clearmodifiers ctrl+m");
    std::string state;
    for (int i = 0; i < 30; ++i) {
        state = shell("xprop -id " + id + " WM_STATE");
        if (state.find("Iconic") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(state.find("Iconic"), std::string::npos) << state;
    kill(p.pid, SIGTERM);
    finish(p, std::chrono::seconds(30));
}

TEST(HostStartup, FailingContextEndsWithOneLineAndCode101) {
    folders dirs;
    const int before = count_windows();
    outcome o = run({TOVIK_DRIVER_BIN, "context-fails"}, dirs, 30);
    EXPECT_EQ(o.exit_code, 101);
    EXPECT_TRUE(o.out.empty()) << o.out;
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find("application context failed during its creation"), std::string::npos) << o.err;
    EXPECT_EQ(count_windows(), before) << "no window may open";
    EXPECT_FALSE(fs::exists(dirs.root / "config")) << "nothing is written to disk";
}

TEST(HostStartup, MenuThatCannotBeSetStopsStartUp) {
    folders dirs;
    outcome o = run({TOVIK_DRIVER_BIN, "menu-fails"}, dirs, 60);
    EXPECT_FALSE(o.timed_out) << "the window must not stay open without its menu";
    EXPECT_EQ(o.exit_code, 101);
    EXPECT_EQ(o.err.rfind("Failed to setup app: error encountered during setup hook: test: the menu bar was refused", 0), 0u)
        << o.err;
}

TEST(HostWindowState, FirstStartUsesTheConfigurationThenRestoresTheLastGeometry) {
    folders dirs;
    // First start: no saved state, the configured size.
    process first = spawn({TOVIK_HOST_BIN}, dirs.env());
    const std::string id = wait_for_window(30);
    ASSERT_FALSE(id.empty()) << "the window did not appear";
    geometry g1 = geometry_of(id);
    EXPECT_EQ(g1.width, 1280);
    EXPECT_EQ(g1.height, 840);

    // The user resizes and moves it, then quits.
    shell("xdotool windowsize --sync " + id + " 1000 700");
    shell("xdotool windowmove --sync " + id + " 140 90");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    geometry moved = geometry_of(id);
    ASSERT_EQ(moved.width, 1000);
    ASSERT_EQ(moved.height, 700);
    kill(first.pid, SIGTERM);
    outcome o1 = finish(first, std::chrono::seconds(30));
    ASSERT_EQ(o1.exit_code, 0) << o1.err;
    ASSERT_TRUE(fs::exists(dirs.state_file()));
    std::ifstream in(dirs.state_file());
    json saved = json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.contains("main")) << saved.dump();
    EXPECT_EQ(saved["main"]["width"], 1000);
    EXPECT_EQ(saved["main"]["height"], 700);

    // Next start: the same place and size, and visible.
    process second = spawn({TOVIK_HOST_BIN}, dirs.env());
    const std::string id2 = wait_for_window(30);
    ASSERT_FALSE(id2.empty()) << "the window did not appear on the second start";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    geometry g2 = geometry_of(id2);
    EXPECT_EQ(g2.width, moved.width);
    EXPECT_EQ(g2.height, moved.height);
    EXPECT_EQ(g2.x, moved.x);
    EXPECT_EQ(g2.y, moved.y);
    kill(second.pid, SIGTERM);
    outcome o2 = finish(second, std::chrono::seconds(30));
    EXPECT_EQ(o2.exit_code, 0) << o2.err;
}

TEST(HostWindowState, SavedHiddenStateStillShowsTheWindow) {
    folders dirs;
    fs::create_directories(dirs.state_file().parent_path());
    std::ofstream(dirs.state_file())
        << R"({"main":{"width":1100,"height":720,"x":50,"y":40,"visible":false,"maximized":false,"decorated":true,"fullscreen":false}})";
    process p = spawn({TOVIK_HOST_BIN}, dirs.env());
    const std::string id = wait_for_window(30);
    EXPECT_FALSE(id.empty()) << "the window must be visible after setup whatever the saved state says";
    if (!id.empty()) {
        geometry g = geometry_of(id);
        EXPECT_EQ(g.width, 1100);
        EXPECT_EQ(g.height, 720);
    }
    kill(p.pid, SIGTERM);
    finish(p, std::chrono::seconds(30));
}

}  // namespace

namespace {

json run_scenario(const char* scenario, int seconds = 120) {
    folders dirs;
    outcome o = run({TOVIK_DRIVER_BIN, scenario}, dirs, seconds);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 0) << o.err;
    json r = json::parse(o.out, nullptr, false);
    EXPECT_TRUE(r.is_object()) << o.out << o.err;
    if (!r.is_object()) return json::object();
    EXPECT_FALSE(r.contains("failure")) << r.dump(2);
    return r;
}

}  // namespace

// Every text item reaches its own action: a swapped pair of ids in the menu
// table or the action table shows up as the wrong page, zoom or address.
TEST(HostMenu, EachTextItemRunsItsOwnAction) {
    const json r = run_scenario("actions");
    EXPECT_EQ(r["dashboard"], "tovik://localhost/dashboard");
    EXPECT_EQ(r["projects"], "tovik://localhost/dashboard/projects");
    EXPECT_EQ(r["settings"], "tovik://localhost/dashboard/settings");
    EXPECT_EQ(r["zoomOut"], "0.9");
    EXPECT_EQ(r["zoomIn"], "1");
    EXPECT_EQ(r["zoomInAgain"], "1.1");
    EXPECT_EQ(r["actualSize"], "1");
    EXPECT_EQ(r["zoomBeforeReload"], "1.1");
    // Reload loads the page again, and the zoom starts again at 1.
    EXPECT_EQ(r["reload"], json({"reload", ""}));

    // Documentation and Release Notes open the product site in the default
    // browser; the window stays where it was.
    EXPECT_EQ(r["docsStayed"], true);
    EXPECT_EQ(r["changelogStayed"], true);
    const json& recorded = r["recorded"];
    ASSERT_TRUE(recorded.is_object()) << r.dump(2);
    const json& opened = recorded["opened"];
    ASSERT_GE(opened.size(), 3u) << opened.dump();
    EXPECT_EQ(opened[0], "https://tovik.app/docs");
    EXPECT_EQ(opened[1], "https://tovik.app/changelog");

    // open_external_url goes through the shell plugin (here its recorder),
    // and so does its refusal of other schemes.
    EXPECT_EQ(r["calls"]["open"], json({{"ok", nullptr}}));
    EXPECT_EQ(opened[2], "https://example.com/guide");
    EXPECT_EQ(opened.size(), 3u) << "nothing but the three addresses was opened: " << opened.dump();
    EXPECT_NE(r["calls"]["refused"]["error"].get<std::string>().find("only http, https, mailto and tel"),
              std::string::npos);

    // show_notification through the dispatcher, and the page's Notification
    // replacement, both reach the notification plugin; alert() its message
    // box through the dialog plugin.
    EXPECT_EQ(r["calls"]["notification"], json({{"ok", nullptr}}));
    EXPECT_EQ(recorded["notified"], json({"Saved|Chapter 3", "Export|Your book is ready"}));
    EXPECT_EQ(recorded["messages"], json({"Backup finished"}));
}

TEST(HostStartup, ContextThreadPluginOrderAndIcon) {
    const json r = run_scenario("startup", 60);
    EXPECT_EQ(r["contextThread"]["name"], "tovikfw-context");
    EXPECT_EQ(r["contextThread"]["stack"], 8u * 1024u * 1024u);
    EXPECT_EQ(r["contextThread"]["main"], false);
    EXPECT_EQ(r["plugins"], json({"fs", "dialog", "shell", "notification", "window-state", "updater", "sql", "process"}));
    EXPECT_EQ(r["icon"], json({32, 32, true}));
}

TEST(HostWindow, CarriesTheProductIconForTheDesktop) {
    folders dirs;
    process p = spawn({TOVIK_HOST_BIN}, dirs.env());
    const std::string id = wait_for_window(30);
    ASSERT_FALSE(id.empty()) << "the window did not appear";
    // xprop draws the icon it finds: one row of characters per pixel row,
    // shaded by opacity.
    const std::string icon = shell("xprop -id " + id + " _NET_WM_ICON");
    EXPECT_NE(icon.find("Icon (32 x 32):"), std::string::npos) << icon.substr(0, 200);
    // Not an empty picture: many pixels of the logo are drawn.
    int drawn = 0;
    for (const char* shade : {"\u2592", "\u2593", "\u2588"})
        for (auto at = icon.find(shade); at != std::string::npos; at = icon.find(shade, at + 1)) ++drawn;
    EXPECT_GT(drawn, 100) << icon;
    kill(p.pid, SIGTERM);
    finish(p, std::chrono::seconds(30));
}

TEST(HostEdit, UndoAndRedoKeysWorkInPlainFields) {
    const json r = run_scenario("undo", 90);
    EXPECT_EQ(r["typed"], "abc");
    EXPECT_EQ(r["afterUndo"], "") << "Ctrl+Z undoes the typing";
    EXPECT_EQ(r["afterRedo"], "abc") << "Ctrl+Y redoes it";
    EXPECT_EQ(r["ownAfterUndo"], "abc") << "a page that handles Ctrl+Z itself keeps the key";
}
