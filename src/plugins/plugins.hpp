// The host's plugins, registered in this order at start-up: file system,
// dialog, shell, notification, window state, updater.
#pragma once

#include "framework/app.hpp"

#include <memory>

namespace tovik::plugins {

std::unique_ptr<fw::Plugin> make_fs_plugin();
std::unique_ptr<fw::Plugin> make_dialog_plugin();
std::unique_ptr<fw::Plugin> make_shell_plugin();
std::unique_ptr<fw::Plugin> make_notification_plugin();
std::unique_ptr<fw::Plugin> make_window_state_plugin();
std::unique_ptr<fw::Plugin> make_updater_plugin();

}  // namespace tovik::plugins
