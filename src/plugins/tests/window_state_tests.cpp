// The window-state plugin's page commands, over a window that only records
// what is done to it.
#include "plugins/testing/fake_app.hpp"
#include "plugins/plugins.hpp"
#include "plugins/window_state/plugin.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tovik::plugins;
using namespace tovik::plugins::testing;
using nlohmann::json;
namespace fw = tovik::fw;

class RecordingWindow final : public fw::Window {
public:
    const std::string& label() const override { return label_; }
    int webview_count() const override { return 1; }
    fw::Result<void> show() override {
        visible = true;
        return {};
    }
    bool is_visible() const override { return visible; }
    fw::Result<void> set_menu(const fw::MenuBar&) override { return {}; }
    fw::Result<void> eval(std::string_view) override { return {}; }
    fw::Position outer_position() const override { return position; }
    fw::Size inner_size() const override { return size; }
    void set_position(fw::Position p) override { position = p; }
    void set_size(fw::Size s) override { size = s; }
    bool is_maximized() const override { return maximized; }
    void set_maximized(bool m) override { maximized = m; }
    bool is_fullscreen() const override { return fullscreen; }
    void set_fullscreen(bool f) override { fullscreen = f; }
    bool is_decorated() const override { return decorated; }
    void set_decorated(bool d) override { decorated = d; }
    void hide() override { visible = false; }
    void center() override {}
    void minimize() override {}
    void close() override {}
    void start_dragging() override {}

    std::string label_ = "main";
    fw::Position position{10, 20};
    fw::Size size{1280, 840};
    bool visible = true;
    bool maximized = false;
    bool fullscreen = false;
    bool decorated = true;
};

class WindowStateCommands : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<FakeApp>(root.path());
        make_dirs(app->config_dir());
        write_file(app->config_dir() + "/.window-state.json",
                   R"({"main":{"width":1000,"height":700,"x":0,"y":0,"maximized":true,"visible":true,)"
                   R"("decorated":true,"fullscreen":false}})");
        app->add_window(&window);
        plugin = &app->add(make_window_state_plugin());
    }
    Outcome call(std::string command, json args = json::object()) {
        return invoke(*app, *plugin, {std::move(command), std::move(args)});
    }

    TempDir root;
    std::unique_ptr<FakeApp> app;
    RecordingWindow window;
    fw::Plugin* plugin = nullptr;
};

TEST_F(WindowStateCommands, FilenameIsTheStateFile) {
    EXPECT_EQ(call("filename").json(), ".window-state.json");
}

TEST_F(WindowStateCommands, RestoreAppliesOnlyTheFlaggedParts) {
    auto restored = call("restore_state", {{"label", "main"}, {"flags", window_state::flag_size}});
    ASSERT_TRUE(restored.ok) << restored.error();
    EXPECT_EQ(window.size.width, 1000);
    EXPECT_EQ(window.size.height, 700);
    EXPECT_FALSE(window.maximized);  // not asked for

    ASSERT_TRUE(call("restore_state", {{"label", "main"}}).ok);  // no flags: all six
    EXPECT_TRUE(window.maximized);

    EXPECT_FALSE(call("restore_state", {{"label", "other"}}).ok);
    EXPECT_FALSE(call("restore_state", json::object()).ok);
}

TEST_F(WindowStateCommands, SaveWritesTheWindowsStateNow) {
    window.size = {1111, 777};
    window.position = {0, 0};
    ASSERT_TRUE(call("save_window_state", {{"flags", 63}}).ok);
    auto saved = window_state::parse(read_file(app->config_dir() + "/.window-state.json"));
    ASSERT_EQ(saved.count("main"), 1u);
    EXPECT_EQ(saved["main"].width, 1111);
    EXPECT_EQ(saved["main"].height, 777);
    EXPECT_FALSE(saved["main"].maximized);
}

TEST(WindowStateFlags, FromArguments) {
    EXPECT_EQ(window_state::flags_from_args(json::object()), window_state::all_flags);
    EXPECT_EQ(window_state::flags_from_args({{"flags", 5}}), 5u);
    EXPECT_EQ(window_state::flags_from_args({{"flags", 64 + 1}}), 1u);
    EXPECT_EQ(window_state::flags_from_args({{"flags", -1}}), window_state::all_flags);
    EXPECT_EQ(window_state::flags_from_args({{"flags", "all"}}), window_state::all_flags);
}

}  // namespace
