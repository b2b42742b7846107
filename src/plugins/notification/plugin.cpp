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
// Notifications are shown through the App's notifier (the desktop's
// notification service); the program keeps none of them, so there is nothing to list, cancel or group.
#include "plugins/notification/plugin.hpp"

#include "plugins/plugins.hpp"

#include <string_view>

namespace tovik::plugins {

namespace notification {

using nlohmann::json;

fw::result<notice> notice_from_args(const json& args) {
    if (!args.is_object()) return fw::make_error("argument", "a notification needs a title");
    const json* source = &args;
    if (auto options = args.find("options"); options != args.end() && options->is_object()) source = &*options;
    notice msg;
    auto title = source->find("title");
    if (title == source->end() || !title->is_string())
        return fw::make_error("argument", "a notification needs a title (text)");
    msg.title = title->get<std::string>();
    if (auto body = source->find("body"); body != source->end() && !body->is_null()) {
        if (!body->is_string()) return fw::make_error("argument", "the notification body must be text");
        msg.body = body->get<std::string>();
    }
    return msg;
}

namespace {

class notification_plugin final : public fw::plugin {
public:
    std::string_view name() const override { return "notification"; }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        const std::string& c = call.command;
        if (c == "notify" || c == "show") {
            auto msg = notice_from_args(call.args);
            if (!msg) {
                call.reply.reject(msg.error().message);
                return true;
            }
            send_later(host, std::move(call), {std::move(msg.value())});
        } else if (c == "batch") {
            std::vector<notice> notices;
            auto list = call.args.is_object() ? call.args.find("notifications") : call.args.end();
            if (!call.args.is_object() || list == call.args.end() || !list->is_array()) {
                call.reply.reject("invalid args `notifications` for command `batch`: expected a list");
                return true;
            }
            for (const auto& item : *list) {
                auto msg = notice_from_args(item);
                if (!msg) {
                    call.reply.reject(msg.error().message);
                    return true;
                }
                notices.push_back(std::move(msg.value()));
            }
            send_later(host, std::move(call), std::move(notices));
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
    static void send_later(fw::app& host, fw::invoke&& call, std::vector<notice> notices) {
        host.runtime().spawn([&host, reply = call.reply, notices = std::move(notices)] {
            for (const auto& n : notices) {
                auto sent = host.notifier().notify(n);
                if (!sent) return reply.reject(sent.error().message);
            }
            reply.resolve(nullptr);
        });
    }
};

}  // namespace

std::unique_ptr<fw::plugin> make_plugin() { return std::make_unique<notification_plugin>(); }

}  // namespace notification

std::unique_ptr<fw::plugin> make_notification_plugin() { return notification::make_plugin(); }

}  // namespace tovik::plugins
