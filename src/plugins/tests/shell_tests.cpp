// The shell plugin opens only http, https, mailto and tel addresses, and
// never starts anything in these tests: the launcher only records.
#include "plugins/testing/fake_app.hpp"
#include "plugins/shell/plugin.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tovik::plugins;
using namespace tovik::plugins::testing;
using nlohmann::json;

struct UrlCase {
    const char* name;
    std::string url;
    bool opened;
};

TEST(ShellOpen, SchemeTable) {
    const UrlCase cases[] = {
        {"https", "https://tovik.app/docs", true},
        {"http", "http://example.com/a?b=c#d", true},
        {"mailto", "mailto:author@example.com", true},
        {"mailto with subject", "mailto:a@example.com?subject=Hello%20there", true},
        {"tel", "tel:+1-555-0100", true},
        {"javascript", "javascript:alert(1)", false},
        {"file", "file:///etc/passwd", false},
        {"data", "data:text/html,<script>alert(1)</script>", false},
        {"ftp", "ftp://example.com/file", false},
        {"scheme in capitals", "HTTP://example.com", false},
        {"mixed-case scheme", "Https://example.com", false},
        {"leading spaces", "  https://x", false},
        {"trailing space", "https://x ", false},
        {"empty", "", false},
        {"scheme alone", "https://", false},
        {"mailto without address", "mailto:", false},
        {"line break smuggling a second address", "https://x\nfile:///etc/passwd", false},
        {"tab", "https://x\t/y", false},
        {"NUL byte", std::string("https://x\0y", 11), false},
        {"scheme-relative", "//example.com", false},
        {"look-alike prefix", "https:evil", false},
        {"custom scheme", "tovik-ipc://localhost/x", false},
        {"too long", "https://x/" + std::string(70000, 'a'), false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> launched;
        CallbackLauncher launcher([&](const std::string& uri) -> tovik::fw::Result<void> {
            launched.push_back(uri);
            return {};
        });
        auto result = shell::open_with(c.url, launcher);
        EXPECT_EQ(result.ok(), c.opened) << c.name << ": " << (result.ok() ? "" : result.error().message);
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.name;
            EXPECT_EQ(launched[0], c.url) << c.name;  // handed over unchanged
        } else {
            EXPECT_TRUE(launched.empty()) << c.name;
            EXPECT_FALSE(result.error().message.empty()) << c.name;
        }
    }
}

TEST(ShellOpen, LauncherFailureIsTheReplyText) {
    TempDir root;
    FakeApp app(root.path());
    app.use({nullptr, std::make_shared<CallbackLauncher>([](const std::string&) -> tovik::fw::Result<void> {
                 return tovik::fw::make_error("launch", "no browser");
             }),
             nullptr});
    auto& plugin = app.add(shell::make_plugin());
    auto outcome = invoke(app, plugin, {"open", {{"path", "https://tovik.app"}}});
    ASSERT_TRUE(outcome.handled);
    EXPECT_EQ(outcome.error(), "no browser");
}

TEST(ShellPlugin, OnlyOpenExistsAndItNeverRunsAProgram) {
    TempDir root;
    FakeApp app(root.path());
    std::vector<std::string> launched;
    app.use({nullptr, std::make_shared<CallbackLauncher>([&](const std::string& uri) -> tovik::fw::Result<void> {
                 launched.push_back(uri);
                 return {};
             }),
             nullptr});
    auto& plugin = app.add(shell::make_plugin());
    auto opened = invoke(app, plugin, {"open", {{"path", "https://tovik.app"}}});
    ASSERT_TRUE(opened.ok) << opened.error();
    EXPECT_EQ(opened.json(), nullptr);

    EXPECT_FALSE(invoke(app, plugin, {"open", {{"path", "https://tovik.app"}, {"with", "firefox"}}}).ok);
    EXPECT_FALSE(invoke(app, plugin, {"open", {{"url", "https://tovik.app"}}}).ok);
    EXPECT_FALSE(invoke(app, plugin, {"open", {{"path", json::array({"https://tovik.app"})}}}).ok);
    for (const char* command : {"execute", "kill", "spawn", "stdin_write", "Open"})
        EXPECT_FALSE(invoke(app, plugin, {command, {{"program", "sh"}, {"path", "https://x"}}}).handled) << command;
    EXPECT_EQ(launched, std::vector<std::string>{"https://tovik.app"});
}

}  // namespace
