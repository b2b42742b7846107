// Desktop notifications with a title and a body.
//
// Page contract ("plugin:notification|<name>"):
//   notify, show          {options: {title, body?, ...}} or {title, body?} → null
//   batch                 {notifications: [options, ...]}                    → null
//   is_permission_granted                                                    → true
//   request_permission, permission_state, check_permissions                  → "granted"
//   get_active, get_pending, list_channels                                   → []
//   cancel, remove_active, create_channel, delete_channel,
//   register_action_types, register_listener                                 → null
// Notifications are shown through the desktop's notification service; the
// program keeps none of them, so there is nothing to list, cancel or group.
#include "plugins/notification/plugin.hpp"

#include "plugins/plugins.hpp"

#include "tovik/config.gen.hpp"

#include <gio/gio.h>

#include <string_view>

namespace tovik::plugins {

namespace notification {

namespace {

using nlohmann::json;

constexpr const char* bus_name = "org.freedesktop.Notifications";
constexpr const char* object_path = "/org/freedesktop/Notifications";
constexpr const char* interface_name = "org.freedesktop.Notifications";
// A missing or hung service must not hold a command task for long.
constexpr int call_timeout_ms = 5000;

std::string valid_utf8(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

fw::Error unavailable(GError* error) {
    std::string reason = "unknown error";
    if (error) {
        g_dbus_error_strip_remote_error(error);
        reason = valid_utf8(error->message);
        g_error_free(error);
    }
    return fw::make_error("notification", "desktop notifications are unavailable: " + reason);
}

// Whether the service reads the body as markup; when it does, the page's
// text must be escaped so that it shows exactly as written.
bool service_reads_markup(GDBusConnection* bus) {
    GVariant* reply = g_dbus_connection_call_sync(bus, bus_name, object_path, interface_name, "GetCapabilities",
                                                  nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
                                                  call_timeout_ms, nullptr, nullptr);
    if (!reply) return false;
    bool markup = false;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(as)", &iter);
    const gchar* capability = nullptr;
    while (g_variant_iter_next(iter, "&s", &capability)) markup = markup || g_str_equal(capability, "body-markup");
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return markup;
}

}  // namespace

fw::Result<void> send_to_desktop(const Notice& notice) {
    GError* error = nullptr;
    // A connection of its own rather than GLib's shared session bus: the
    // shared one ends the whole process when the bus goes away, which would
    // take the user's unsaved work with it. Notifications are rare enough
    // for the extra connection not to matter.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!address) return unavailable(error);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
    if (!bus) return unavailable(error);

    const std::string title = valid_utf8(notice.title);
    std::string body = valid_utf8(notice.body);
    if (service_reads_markup(bus)) {
        gchar* escaped = g_markup_escape_text(body.c_str(), -1);
        body = escaped;
        g_free(escaped);
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Lets the desktop show the application's name and icon with it.
    const std::string desktop_entry(config::identifier);
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(desktop_entry.c_str()));
    const std::string app_name(config::product_name);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, bus_name, object_path, interface_name, "Notify",
        g_variant_new("(susssasa{sv}i)", app_name.c_str(), 0u, "", title.c_str(), body.c_str(), &actions, &hints,
                      -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, &error);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) return unavailable(error);
    g_variant_unref(reply);
    return {};
}

fw::Result<Notice> notice_from_args(const json& args) {
    if (!args.is_object()) return fw::make_error("argument", "a notification needs a title");
    const json* source = &args;
    if (auto options = args.find("options"); options != args.end() && options->is_object()) source = &*options;
    Notice notice;
    auto title = source->find("title");
    if (title == source->end() || !title->is_string())
        return fw::make_error("argument", "a notification needs a title (text)");
    notice.title = title->get<std::string>();
    if (auto body = source->find("body"); body != source->end() && !body->is_null()) {
        if (!body->is_string()) return fw::make_error("argument", "the notification body must be text");
        notice.body = body->get<std::string>();
    }
    return notice;
}

namespace {

class NotificationPlugin final : public fw::Plugin {
public:
    explicit NotificationPlugin(Sender sender) : sender_(std::move(sender)) {}

    std::string_view name() const override { return "notification"; }

    bool handle_command(fw::App& app, fw::Invoke&& call) override {
        const std::string& c = call.command;
        if (c == "notify" || c == "show") {
            auto notice = notice_from_args(call.args);
            if (!notice) {
                call.reply.reject(notice.error().message);
                return true;
            }
            send_later(app, std::move(call), {std::move(notice.value())});
        } else if (c == "batch") {
            std::vector<Notice> notices;
            auto list = call.args.is_object() ? call.args.find("notifications") : call.args.end();
            if (!call.args.is_object() || list == call.args.end() || !list->is_array()) {
                call.reply.reject("invalid args `notifications` for command `batch`: expected a list");
                return true;
            }
            for (const auto& item : *list) {
                auto notice = notice_from_args(item);
                if (!notice) {
                    call.reply.reject(notice.error().message);
                    return true;
                }
                notices.push_back(std::move(notice.value()));
            }
            send_later(app, std::move(call), std::move(notices));
        } else if (c == "is_permission_granted") {
            // The desktop shows notifications without asking the user.
            call.reply.resolve(true);
        } else if (c == "request_permission" || c == "permission_state" || c == "check_permissions") {
            call.reply.resolve("granted");
        } else if (c == "get_active" || c == "get_pending" || c == "list_channels") {
            call.reply.resolve(json::array());
        } else if (c == "cancel" || c == "remove_active" || c == "create_channel" || c == "delete_channel" ||
                   c == "register_action_types" || c == "register_listener") {
            call.reply.resolve(nullptr);
        } else {
            return false;
        }
        return true;
    }

private:
    // Talking to the service blocks, so it happens in a command task.
    void send_later(fw::App& app, fw::Invoke&& call, std::vector<Notice> notices) {
        app.runtime().spawn([this, reply = call.reply, notices = std::move(notices)] {
            for (const auto& n : notices) {
                auto sent = sender_(n);
                if (!sent) return reply.reject(sent.error().message);
            }
            reply.resolve(nullptr);
        });
    }

    Sender sender_;
};

}  // namespace

std::unique_ptr<fw::Plugin> make_plugin(Sender sender) {
    return std::make_unique<NotificationPlugin>(std::move(sender));
}

}  // namespace notification

std::unique_ptr<fw::Plugin> make_notification_plugin() {
    return notification::make_plugin(notification::send_to_desktop);
}

fw::Result<void> show_notification(std::string_view title, std::string_view body) {
    return notification::send_to_desktop({std::string(title), std::string(body)});
}

}  // namespace tovik::plugins
