// Notifications: the page's arguments, the plugin's answers, and delivery to
// a notification service on a private session bus (a dbus-daemon started
// for the test, with a fake service in this process).
#include "framework/gtk/desktop.hpp"
#include "plugins/testing/fake_app.hpp"
#include "plugins/notification/plugin.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace {

using namespace tovik::plugins;
using namespace tovik::plugins::testing;
using nlohmann::json;

tovik::fw::result<void> show_notification(std::string title, std::string body) {
    return tovik::fw::gtk::make_notifier()->notify({std::move(title), std::move(body)});
}

TEST(NotificationArgs, Table) {
    struct test_case {
        const char* name;
        json args;
        bool ok;
        const char* title;
        const char* body;
    };
    const test_case cases[] = {
        {"page replacement shape", {{"options", {{"title", "Saved"}, {"body", "Chapter 3"}, {"icon", "x"}}}}, true,
         "Saved", "Chapter 3"},
        {"top-level shape", {{"title", "T"}, {"body", "B"}}, true, "T", "B"},
        {"no body", {{"options", {{"title", "T"}}}}, true, "T", ""},
        {"null body", {{"title", "T"}, {"body", nullptr}}, true, "T", ""},
        {"no title", {{"options", {{"body", "B"}}}}, false, "", ""},
        {"title not text", {{"title", 3}}, false, "", ""},
        {"body not text", {{"title", "T"}, {"body", json::array()}}, false, "", ""},
        {"not an object", json::array(), false, "", ""},
    };
    for (const auto& c : cases) {
        auto msg = notification::notice_from_args(c.args);
        ASSERT_EQ(msg.ok(), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(msg.value().title, c.title) << c.name;
        EXPECT_EQ(msg.value().body, c.body) << c.name;
    }
}

class NotificationPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<fake_app>(root_.path());
        app_->use({nullptr, nullptr,
                  std::make_shared<callback_notifier>([this](const notification::notice& n) -> tovik::fw::result<void> {
                      std::lock_guard lock(mutex_);
                      if (fail_)
                          return tovik::fw::make_error("notification", "desktop notifications are unavailable: test");
                      sent_.push_back(n);
                      return {};
                  })});
        plugin_ = &app_->add(notification::make_plugin());
    }
    outcome call(std::string command, json args = json::object()) {
        return invoke(*app_, *plugin_, {std::move(command), std::move(args)});
    }

    temp_dir root_;
    std::unique_ptr<fake_app> app_;
    tovik::fw::plugin* plugin_ = nullptr;
    std::mutex mutex_;
    std::vector<notification::notice> sent_;
    bool fail_ = false;
};

TEST_F(NotificationPluginTest, NotifyShowsTheTitleAndBody) {
    auto got = call("notify", {{"options", {{"title", "Backup"}, {"body", "Done"}}}});
    ASSERT_TRUE(got.ok) << got.error();
    EXPECT_EQ(got.json(), nullptr);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].title, "Backup");
    EXPECT_EQ(sent_[0].body, "Done");

    ASSERT_TRUE(call("batch", {{"notifications", {{{"title", "a"}}, {{"title", "b"}}}}}).ok);
    EXPECT_EQ(sent_.size(), 3u);
    EXPECT_FALSE(call("batch", {{"notifications", {{{"title", "c"}}, {{"body", "no title"}}}}}).ok);
    EXPECT_EQ(sent_.size(), 3u);  // nothing of a bad batch is shown
}

TEST_F(NotificationPluginTest, FailuresAreReplyTexts) {
    fail_ = true;
    auto got = call("notify", {{"options", {{"title", "x"}}}});
    ASSERT_TRUE(got.handled);
    EXPECT_EQ(got.error(), "desktop notifications are unavailable: test");
    EXPECT_FALSE(call("notify", {{"options", {{"body", "x"}}}}).ok);
}

TEST_F(NotificationPluginTest, PermissionAndBookkeepingCommands) {
    struct test_case {
        const char* command;
        json expected;
    };
    const test_case cases[] = {
        {"is_permission_granted", true},     {"request_permission", "granted"},
        {"permission_state", "granted"},     {"check_permissions", "granted"},
        {"get_active", json::array()},       {"get_pending", json::array()},
        {"list_channels", json::array()},    {"cancel", nullptr},
        {"remove_active", nullptr},          {"create_channel", nullptr},
        {"delete_channel", nullptr},         {"register_action_types", nullptr},
        {"register_listener", nullptr},
    };
    for (const auto& c : cases) {
        auto got = call(c.command);
        ASSERT_TRUE(got.ok) << c.command;
        EXPECT_EQ(got.json(), c.expected) << c.command;
    }
    EXPECT_FALSE(call("Notify").handled);
    EXPECT_TRUE(sent_.empty());
}

// A dbus-daemon of the test's own, so that nothing reaches the desktop of
// whoever runs the tests.
class private_bus {
public:
    private_bus() {
        const gchar* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
        gint out = -1;
        GError* err = nullptr;
        if (!g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), nullptr,
                                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                                      nullptr, &pid_, nullptr, &out, nullptr, &err)) {
            if (err) g_error_free(err);
            return;
        }
        std::string line;
        char c;
        while (::read(out, &c, 1) == 1 && c != '\n') line += c;
        ::close(out);
        address_ = line;
    }
    ~private_bus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            g_spawn_close_pid(pid_);
        }
    }
    const std::string& address() const { return address_; }

private:
    GPid pid_ = 0;
    std::string address_;
};

// org.freedesktop.Notifications on its own thread, recording what it is
// asked to show.
class fake_notification_service {
public:
    fake_notification_service(const std::string& address, bool markup) : markup_(markup) {
        thread_ = std::thread([this, address] { run(address); });
        std::unique_lock lock(mutex_);
        ready_cv_.wait(lock, [&] { return ready_; });
    }
    ~fake_notification_service() {
        g_main_context_invoke(context_, +[](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, loop_);
        thread_.join();
    }
    bool ok() const { return owned_; }
    std::vector<std::pair<std::string, std::string>> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void run(const std::string& address) {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "</interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable = {
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
                GDBusMethodInvocation* invocation, gpointer self_ptr) {
                auto* self = static_cast<fake_notification_service*>(self_ptr);
                if (g_str_equal(method, "GetCapabilities")) {
                    const gchar* caps_markup[] = {"body", "body-markup", nullptr};
                    const gchar* caps_plain[] = {"body", nullptr};
                    g_dbus_method_invocation_return_value(
                        invocation, g_variant_new("(^as)", self->markup_ ? caps_markup : caps_plain));
                    return;
                }
                const gchar* summary = nullptr;
                const gchar* body = nullptr;
                g_variant_get_child(params, 3, "&s", &summary);
                g_variant_get_child(params, 4, "&s", &body);
                {
                    std::lock_guard lock(self->mutex_);
                    self->received_.emplace_back(summary, body);
                }
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
            },
            nullptr, nullptr, {}};
        if (bus && info) {
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (owned) {
                owned_ = true;
                g_variant_unref(owned);
            }
        }
        {
            std::lock_guard lock(mutex_);
            ready_ = true;
        }
        ready_cv_.notify_all();
        g_main_loop_run(loop_);
        if (info) g_dbus_node_info_unref(info);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    bool markup_;
    bool owned_ = false;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable ready_cv_;
    bool ready_ = false;
    std::vector<std::pair<std::string, std::string>> received_;
};

TEST(DesktopNotification, ReachesTheServiceWithTitleAndBodyAsWritten) {
    private_bus bus;
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), TRUE);
    {
        fake_notification_service plain(bus.address(), /*markup=*/false);
        ASSERT_TRUE(plain.ok());
        auto shown = show_notification("Export", "5 < 6 & <b>done</b>");
        ASSERT_TRUE(shown.ok()) << shown.error().message;
        EXPECT_EQ(plain.received(), (std::vector<std::pair<std::string, std::string>>{{"Export", "5 < 6 & <b>done</b>"}}));
    }
    {
        // A service that reads markup gets the body escaped, so the user
        // sees the same characters.
        fake_notification_service markup(bus.address(), /*markup=*/true);
        ASSERT_TRUE(markup.ok());
        ASSERT_TRUE(show_notification("T", "a <b> & c").ok());
        EXPECT_EQ(markup.received(),
                  (std::vector<std::pair<std::string, std::string>>{{"T", "a &lt;b&gt; &amp; c"}}));
    }
}

TEST(DesktopNotification, NoServiceOrNoBusIsAClearErrorNotACrash) {
    private_bus bus;
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), TRUE);
    auto no_service = show_notification("T", "B");
    ASSERT_FALSE(no_service.ok());
    EXPECT_EQ(no_service.error().message.rfind("desktop notifications are unavailable: ", 0), 0u)
        << no_service.error().message;

    g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tovik-test-bus", TRUE);
    auto no_bus = show_notification("T", "B");
    ASSERT_FALSE(no_bus.ok());
    EXPECT_EQ(no_bus.error().message.rfind("desktop notifications are unavailable: ", 0), 0u);
}

}  // namespace
