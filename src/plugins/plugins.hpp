// The host's plugins, registered in this order at start-up: file system,
// dialog, shell, notification, window state, updater.
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tovik::plugins {

std::unique_ptr<fw::plugin> make_fs_plugin();
std::unique_ptr<fw::plugin> make_dialog_plugin();
std::unique_ptr<fw::plugin> make_shell_plugin();
std::unique_ptr<fw::plugin> make_notification_plugin();
std::unique_ptr<fw::plugin> make_window_state_plugin();
std::unique_ptr<fw::plugin> make_updater_plugin();
// The SQL service of the offline copy and the process service (restart,
// exit); registered after the six above.
std::unique_ptr<fw::plugin> make_sql_plugin();
std::unique_ptr<fw::plugin> make_process_plugin();

// "plugin:resources|close" for resources of the file-system plugin (open
// files and line readers). Fails when the application has no such resource.
fw::result<void> close_fs_resource(fw::app& host, std::uint32_t rid);

}  // namespace tovik::plugins
