// Desktop notifications for the pages and for the application's own
// show_notification command.
#pragma once

#include "framework/app.hpp"
#include "framework/notifier.hpp"
#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace tovik::plugins::notification {

using notice = fw::notification;

// The notice of a "notify" or "show" call: {options: {title, body, ...}}
// as the page's Notification replacement sends it, or {title, body} at the
// top level. A title is required; the body may be missing.
fw::result<notice> notice_from_args(const nlohmann::json& args);

// Shows its notices through the App's notifier.
std::unique_ptr<fw::plugin> make_plugin();

}  // namespace tovik::plugins::notification
