// The shell plugin opens only http, https, mailto and tel addresses, and
// never starts anything in these tests: the launcher only records.
#include "plugins/testing/fake_app.hpp"
#include "plugins/shell/plugin.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tovik::plugins;
using namespace tovik::plugins::testing;
using nlohmann::json;

struct url_case {
    const char* name;
    std::string url;
    bool opened;
};

TEST(ShellOpen, SchemeTable) {
    const url_case cases[] = {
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
        callback_launcher opener([&](const std::string& uri) -> tovik::fw::result<void> {
            launched.push_back(uri);
            return {};
        });
        auto res = shell::open_with(c.url, opener);
        EXPECT_EQ(res.ok(), c.opened) << c.name << ": " << (res.ok() ? "" : res.error().message);
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.name;
            EXPECT_EQ(launched[0], c.url) << c.name;  // handed over unchanged
        } else {
            EXPECT_TRUE(launched.empty()) << c.name;
            EXPECT_FALSE(res.error().message.empty()) << c.name;
        }
    }
}

TEST(ShellOpen, LauncherFailureIsTheReplyText) {
    temp_dir root;
    fake_app host(root.path());
    host.use({nullptr, std::make_shared<callback_launcher>([](const std::string&) -> tovik::fw::result<void> {
                 return tovik::fw::make_error("launch", "no browser");
             }),
             nullptr});
    auto& plug = host.add(shell::make_plugin());
    auto got = invoke(host, plug, {"open", {{"path", "https://tovik.app"}}});
    ASSERT_TRUE(got.handled);
    EXPECT_EQ(got.error(), "no browser");
}

TEST(ShellPlugin, OnlyOpenExistsAndItNeverRunsAProgram) {
    temp_dir root;
    fake_app host(root.path());
    std::vector<std::string> launched;
    host.use({nullptr, std::make_shared<callback_launcher>([&](const std::string& uri) -> tovik::fw::result<void> {
                 launched.push_back(uri);
                 return {};
             }),
             nullptr});
    auto& plug = host.add(shell::make_plugin());
    auto opened = invoke(host, plug, {"open", {{"path", "https://tovik.app"}}});
    ASSERT_TRUE(opened.ok) << opened.error();
    EXPECT_EQ(opened.json(), nullptr);

    EXPECT_FALSE(invoke(host, plug, {"open", {{"path", "https://tovik.app"}, {"with", "firefox"}}}).ok);
    EXPECT_FALSE(invoke(host, plug, {"open", {{"url", "https://tovik.app"}}}).ok);
    EXPECT_FALSE(invoke(host, plug, {"open", {{"path", json::array({"https://tovik.app"})}}}).ok);
    for (const char* command : {"execute", "kill", "spawn", "stdin_write", "Open"})
        EXPECT_FALSE(invoke(host, plug, {command, {{"program", "sh"}, {"path", "https://x"}}}).handled) << command;
    EXPECT_EQ(launched, std::vector<std::string>{"https://tovik.app"});
}

}  // namespace
