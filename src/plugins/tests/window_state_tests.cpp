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

class recording_window final : public fw::window {
public:
    const std::string& label() const override { return label_text; }
    int webview_count() const override { return 1; }
    fw::result<void> show() override {
        visible = true;
        return {};
    }
    bool is_visible() const override { return visible; }
    fw::result<void> set_menu(const fw::menu_bar&) override { return {}; }
    fw::result<void> eval(std::string_view) override { return {}; }
    fw::position outer_position() const override { return position; }
    fw::size inner_size() const override { return size; }
    void set_position(fw::position p) override { position = p; }
    void set_size(fw::size s) override { size = s; }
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

    std::string label_text = "main";
    fw::position position{10, 20};
    fw::size size{1280, 840};
    bool visible = true;
    bool maximized = false;
    bool fullscreen = false;
    bool decorated = true;
};

class WindowStateCommands : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<fake_app>(root_.path());
        make_dirs(app_->config_dir());
        write_file(app_->config_dir() + "/.window-state.json",
                   R"({"main":{"width":1000,"height":700,"x":0,"y":0,"maximized":true,"visible":true,)"
                   R"("decorated":true,"fullscreen":false}})");
        app_->add_window(&window_);
        plugin_ = &app_->add(make_window_state_plugin());
    }
    outcome call(std::string command, json args = json::object()) {
        return invoke(*app_, *plugin_, {std::move(command), std::move(args)});
    }

    temp_dir root_;
    std::unique_ptr<fake_app> app_;
    recording_window window_;
    fw::plugin* plugin_ = nullptr;
};

TEST_F(WindowStateCommands, FilenameIsTheStateFile) {
    EXPECT_EQ(call("filename").json(), ".window-state.json");
}

TEST_F(WindowStateCommands, RestoreAppliesOnlyTheFlaggedParts) {
    auto restored = call("restore_state", {{"label", "main"}, {"flags", window_state::k_flag_size}});
    ASSERT_TRUE(restored.ok) << restored.error();
    EXPECT_EQ(window_.size.width, 1000);
    EXPECT_EQ(window_.size.height, 700);
    EXPECT_FALSE(window_.maximized);  // not asked for

    ASSERT_TRUE(call("restore_state", {{"label", "main"}}).ok);  // no flags: all six
    EXPECT_TRUE(window_.maximized);

    EXPECT_FALSE(call("restore_state", {{"label", "other"}}).ok);
    EXPECT_FALSE(call("restore_state", json::object()).ok);
}

TEST_F(WindowStateCommands, SaveWritesTheWindowsStateNow) {
    window_.size = {1111, 777};
    window_.position = {0, 0};
    ASSERT_TRUE(call("save_window_state", {{"flags", 63}}).ok);
    auto saved = window_state::parse(read_file(app_->config_dir() + "/.window-state.json"));
    ASSERT_EQ(saved.count("main"), 1u);
    EXPECT_EQ(saved["main"].width, 1111);
    EXPECT_EQ(saved["main"].height, 777);
    EXPECT_FALSE(saved["main"].maximized);
}

TEST(WindowStateFlags, FromArguments) {
    EXPECT_EQ(window_state::flags_from_args(json::object()), window_state::k_all_flags);
    EXPECT_EQ(window_state::flags_from_args({{"flags", 5}}), 5u);
    EXPECT_EQ(window_state::flags_from_args({{"flags", 64 + 1}}), 1u);
    EXPECT_EQ(window_state::flags_from_args({{"flags", -1}}), window_state::k_all_flags);
    EXPECT_EQ(window_state::flags_from_args({{"flags", "all"}}), window_state::k_all_flags);
}

}  // namespace
