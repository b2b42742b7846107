// Host logic that needs no window: menu table and scripts, accelerator
// parsing, the window-state file, the command runtime.
#include "framework/gtk/gtk_window.hpp"
#include "framework/runtime.hpp"
#include "lib/commands.hpp"
#include "lib/menu.hpp"
#include "plugins/window_state/plugin.hpp"

#include "tovik/config.gen.hpp"
#include "tovik/context/app_context.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using tovik::app::menu_action_script;

struct script_case {
    const char* id;
    const char* script;
};

// The script text is compared character for character, so a changed quote or space in the action
// table fails here too. Only the two help items further down have the site in their script.
TEST(MenuActions, EachTextItemHasItsExactScript) {
    const std::string site(tovik::config::k_website);
    const script_case cases[] = {
        {"open-dashboard", "window.location.assign(\"/dashboard\");"},
        {"open-projects", "window.location.assign(\"/dashboard/projects\");"},
        {"open-settings", "window.location.assign(\"/dashboard/settings\");"},
        {"new-project",
         "localStorage.setItem('tovik.pendingProjectName', 'Untitled Project'); "
         "window.location.assign('/dashboard/projects');"},
        {"reload-window", "window.location.reload();"},
        {"zoom-in",
         "document.documentElement.style.zoom = String(Math.min(parseFloat(document.documentElement.style.zoom || "
         "'1') + 0.1, 2));"},
        {"zoom-out",
         "document.documentElement.style.zoom = String(Math.max(parseFloat(document.documentElement.style.zoom || "
         "'1') - 0.1, 0.5));"},
        {"zoom-reset", "document.documentElement.style.zoom = '1';"},
    };
    for (const auto& c : cases) {
        auto script = menu_action_script(c.id, site);
        // Stops the test before the dereference below, since reading an empty optional is
        // undefined behaviour.
        ASSERT_TRUE(script.has_value()) << c.id;
        EXPECT_EQ(*script, c.script) << c.id;
    }
    EXPECT_EQ(*menu_action_script("open-docs", "https://tovik.example"),
              "window.__tovik_openUrl?.('https://tovik.example/docs');");
    EXPECT_EQ(*menu_action_script("open-changelog", "https://tovik.example"),
              "window.__tovik_openUrl?.('https://tovik.example/changelog');");
}

TEST(MenuActions, UnknownAndNearMissIdsDoNothing) {
    // Matching is on the whole id and its case: one letter short, one too many, a capital or a
    // trailing space finds nothing. "about" and "quit" have no script either, as those entries are
    // predefined items.
    for (const char* id : {"zoom-i", "zoom-inn", "Zoom-in", "", "about", "quit", "open-dashboard ", "reload"}) {
        EXPECT_FALSE(menu_action_script(id, "https://tovik.example").has_value()) << "'" << id << "'";
    }
}

TEST(MenuActions, HelpOriginCannotBreakOutOfTheLiteral) {
    auto script = menu_action_script("open-docs", "https://x.example/');alert(1);//");
    ASSERT_TRUE(script);
    // The quote from the origin comes out as \', so the literal runs on to the final quote. The
    // three slashes are the origin's own "//" followed by "/docs".
    EXPECT_EQ(*script, "window.__tovik_openUrl?.('https://x.example/\\');alert(1);///docs');")
        << "a quote in the origin must stay inside the string";
}

TEST(MenuBar, FiveMenusInOrderWithTheirItems) {
    static const tovik::context::embedded_file_table empty{};
    auto ctx = tovik::context::build_app_context(empty);
    auto bar = tovik::app::build_app_menu(ctx);
    // Must be an ASSERT, because the code below indexes menus 0 to 4 without checking again.
    ASSERT_EQ(bar.menus.size(), 5u);
    const char* titles[] = {"File", "Edit", "View", "Window", "Help"};
    // Separators count as items: File's 7 are four text items, two separators and quit.
    const std::size_t counts[] = {7, 7, 4, 5, 4};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.menus[i].text, titles[i]);
        EXPECT_EQ(bar.menus[i].items.size(), counts[i]) << titles[i];
    }
    const auto& file = bar.menus[0].items;
    EXPECT_EQ(file[5].kind, tovik::fw::menu_item::item_kind::separator);
    EXPECT_EQ(file[6].kind, tovik::fw::menu_item::item_kind::predefined);
    EXPECT_EQ(file[6].predefined, tovik::fw::predefined_item::quit);

    // Text items carry no shortcut; every text id has a script and every
    // script id is on the menu.
    int text_items = 0;
    for (const auto& menu : bar.menus) {
        for (const auto& item : menu.items) {
            if (item.kind != tovik::fw::menu_item::item_kind::text) continue;
            ++text_items;
            EXPECT_TRUE(item.accelerator.empty()) << item.id;
            EXPECT_TRUE(menu_action_script(item.id, "https://x").has_value()) << item.id;
        }
    }
    // File has 4, View 1, Window 3 and Help 2. The total matches the ten ids checked in
    // EachTextItemHasItsExactScript, so an item added to the menu needs a row there and a new
    // total here.
    EXPECT_EQ(text_items, 10);

    const auto& about = bar.menus[4].items[0];
    EXPECT_EQ(about.predefined, tovik::fw::predefined_item::about);
    EXPECT_EQ(about.about.name, "Tovik");
    EXPECT_EQ(about.about.version, "0.1.3");
    EXPECT_EQ(about.about.comments, "Professional novel planning and writing platform");
}

// One LANG value with the two results expected from it. They can differ: "pt_BR.UTF-8" keeps the
// locale "pt", while the language falls back to "en".
struct lang_case {
    const char* lang;  // nullptr: LANG is not set
    const char* locale;
    const char* language;
};

// The locale is the text before "_", cut to two characters and lowered. The language is "es" when
// the locale is exactly "es" and "en" in the other rows. "C.UTF-8" has no "_", so its first two
// characters give "c.".
TEST(SystemPreferences, FollowLangStepByStep) {
    const lang_case cases[] = {
        {nullptr, "", "en"},
        {"", "", "en"},
        {"es_ES.UTF-8", "es", "es"},
        {"ES", "es", "es"},
        {"pt_BR.UTF-8", "pt", "en"},
        {"C.UTF-8", "c.", "en"},
        {"esperanto", "es", "es"},  // no "_": the whole text, cut to two characters
        {"x", "x", "en"},
        {"\xc3\x89S_x", "\xc3\xa9s", "en"},  // characters, not bytes: "ÉS" lowers to "és"
        {"\xff\xfe_bad", "", "en"},           // not valid Unicode counts as unset
    };
    for (const auto& c : cases) {
        auto prefs = tovik::app::system_preferences(c.lang);
        // A std::string must not be built from a null pointer, so the unset case gets a readable
        // name instead.
        const std::string name = c.lang ? c.lang : "(unset)";
        EXPECT_EQ(prefs["locale"], c.locale) << name;
        EXPECT_EQ(prefs["language"], c.language) << name;
        EXPECT_EQ(prefs["dark_mode"], false) << name;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix check.
        EXPECT_EQ(prefs.dump().rfind("{\"dark_mode\":", 0), 0u) << "keys are written in sorted order";
    }
}

TEST(ApplicationCommands, ResultsAreCompactWithSortedKeys) {
    // The expected text stops after the "arch" key because its value depends on the machine
    // running the test.
    EXPECT_EQ(tovik::app::platform_info().dump().find("{\"app_version\":\"0.1.3\",\"arch\":"), 0u);
    const std::string info = tovik::app::app_info().dump();
    EXPECT_LT(info.find("\"author\""), info.find("\"description\""));
    EXPECT_LT(info.find("\"version\""), info.find("\"website\""));
    EXPECT_EQ(tovik::app::api_config()["anon_key"].get<std::string>().size(), 46u);
}

// For refused texts, key and mods are placeholders that the test doesn't compare.
struct accel_case {
    const char* text;
    bool ok;
    guint key;
    unsigned mods;
};

// A plus sign can be both separator and key: "Ctrl++" is Control with plus, while "Ctrl+" has no
// key and is refused. Letters give the lower-case key value even with Shift, so
// "CmdOrCtrl+Shift+N" expects GDK_KEY_n. An unknown modifier or key name refuses the whole text.
TEST(Accelerators, ParseTable) {
    const accel_case cases[] = {
        {"Ctrl+M", true, GDK_KEY_m, GDK_CONTROL_MASK},
        {"CmdOrCtrl+Shift+N", true, GDK_KEY_n, GDK_CONTROL_MASK | GDK_SHIFT_MASK},
        {"Ctrl++", true, GDK_KEY_plus, GDK_CONTROL_MASK},
        {"Ctrl+=", true, GDK_KEY_equal, GDK_CONTROL_MASK},
        {"F11", true, GDK_KEY_F11, 0},
        {"Alt+f4", true, GDK_KEY_F4, GDK_MOD1_MASK},
        {"Hyper+X", false, 0, 0},
        {"Ctrl+", false, 0, 0},
        {"", false, 0, 0},
        {"Ctrl+NoSuchKey", false, 0, 0},
    };
    for (const auto& c : cases) {
        guint key = 0;
        GdkModifierType mods{};
        const bool ok = tovik::fw::gtk::parse_accelerator(c.text, key, mods);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok && c.ok) {
            EXPECT_EQ(key, c.key) << c.text;
            EXPECT_EQ(static_cast<unsigned>(mods), c.mods) << c.text;
        }
    }
}

namespace ws = tovik::plugins::window_state;

TEST(WindowStateFile, RoundTripKeepsEveryFlag) {
    std::map<std::string, ws::entry> states;
    ws::entry e;
    e.width = 1000;
    e.height = 700;
    e.x = -20;
    e.y = 35;
    e.has_position = true;
    e.maximized = true;
    e.visible = false;
    e.decorated = false;
    e.fullscreen = true;
    states["main"] = e;
    auto back = ws::parse(ws::serialize(states));
    // Checked first because operator[] below would quietly insert a default entry if "main" had
    // been lost.
    ASSERT_EQ(back.count("main"), 1u);
    const auto& r = back["main"];
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(r.height, 700);
    EXPECT_EQ(r.x, -20);
    EXPECT_EQ(r.y, 35);
    EXPECT_TRUE(r.has_position);
    EXPECT_TRUE(r.maximized);
    EXPECT_FALSE(r.visible);
    EXPECT_FALSE(r.decorated);
    EXPECT_TRUE(r.fullscreen);
}

TEST(WindowStateFile, DamagedContentNeverBlocksStartUp) {
    // Covers empty and cut-off text, a top level that is not an object, an entry that is not an
    // object, and bytes that are not UTF-8. The entry with 3 is dropped, not turned into a default
    // one.
    for (const char* text : {"", "{", "[]", "null", "{\"main\": 3}", "\xff\xfe"}) {
        EXPECT_TRUE(ws::parse(text).empty()) << text;
    }
    // Wrong types are ignored field by field; a missing position stays unset.
    auto states = ws::parse(R"({"main": {"width": "wide", "height": 600, "x": 5}})");
    ASSERT_EQ(states.count("main"), 1u);
    EXPECT_EQ(states["main"].width, 0);
    EXPECT_EQ(states["main"].height, 600);
    // The text has x but no y, and half a position does not count as one.
    EXPECT_FALSE(states["main"].has_position);
}

TEST(AsyncRuntime, RunsTasksOffTheCallingThreadAndSurvivesAThrowingOne) {
    tovik::fw::async_runtime runtime(2);
    std::atomic<int> done{0};
    const auto caller = std::this_thread::get_id();
    // Starts true and is only ever cleared, so one task on the calling thread is enough to fail
    // the check, whatever order the tasks run in.
    std::atomic<bool> off_thread{true};
    // Queued ahead of the counting tasks. An exception leaving a std::thread's function would end
    // the whole process, so the runtime has to catch it and keep working.
    runtime.spawn([] { throw std::runtime_error("boom"); });
    for (int i = 0; i < 20; ++i) {
        // Captures by reference, so the counters must outlive the tasks; they are atomic because
        // two workers may update them at once.
        runtime.spawn([&] {
            if (std::this_thread::get_id() == caller) off_thread = false;
            ++done;
        });
    }
    // Polls instead of sleeping for a fixed time: it leaves as soon as 20 tasks are done and gives
    // up after 500 waits of 5 ms, about 2.5 seconds.
    for (int i = 0; i < 500 && done < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(done, 20);
    EXPECT_TRUE(off_thread);
    runtime.shutdown();
    runtime.spawn([&] { ++done; });  // dropped after shutdown
    // Gives a wrongly accepted task time to run, which would raise the count to 21.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(done, 20);
}

}  // namespace
