// Desktop notifications for the pages and for the application's own
// show_notification command. The sender is a parameter so that tests can
// watch what would be shown without a desktop.
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace tovik::plugins::notification {

struct Notice {
    std::string title;
    std::string body;
};

using Sender = std::function<fw::Result<void>(const Notice&)>;

// The desktop's notification service (org.freedesktop.Notifications on the
// session bus). Fails with a readable text when there is no bus or no
// service; never waits longer than a few seconds.
fw::Result<void> send_to_desktop(const Notice& notice);

// The notice of a "notify" or "show" call: {options: {title, body, ...}}
// as the page's Notification replacement sends it, or {title, body} at the
// top level. A title is required; the body may be missing.
fw::Result<Notice> notice_from_args(const nlohmann::json& args);

std::unique_ptr<fw::Plugin> make_plugin(Sender sender);

}  // namespace tovik::plugins::notification
