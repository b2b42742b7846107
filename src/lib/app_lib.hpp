// The host's start-up: what exists, in which order it comes into being, and
// how start-up fails.
#pragma once

#include "framework/app.hpp"

#include "tovik/context/app_context.hpp"

#include <functional>
#include <memory>
#include <string_view>

namespace tovik::app {

// The pieces of start-up that tests replace to reach its failure paths. The
// program itself always runs with the defaults.
struct startup_hooks {
    std::function<context::app_context(const context::embedded_file_table&)> build_context = context::build_app_context;
    std::function<fw::result<void>(fw::app&, fw::window&)> install_menu;
    // Called after the setup hook succeeded (tests drive the window from here).
    std::function<void(fw::app&)> after_setup;
    // Stand-ins for the desktop's dialogs, launcher and notifications, so
    // that tests can record what would be opened and answer dialogs; the
    // ones left empty are the desktop's own.
    fw::desktop_services desktop;
    // Lets WebKit's WebDriver drive the window (the automation test build).
    bool automation = false;
    // Answers the pages' confirmation dialogs instead of a person.
    std::function<bool(const std::string& message)> confirm_responder;
};

// Builds and runs the application; returns when its event loop has ended.
void run();
void run_with(const context::embedded_file_table& assets, startup_hooks hooks);

// The setup hook: finds `main`, shows it and installs the menu bar.
fw::result<void> setup_main_window(fw::app& host);

// The menu bar of the window (its items come from the menu module).
fw::result<void> install_app_menu(fw::app& host, fw::window& win);

// A chosen menu item's id; unknown ids do nothing.
void handle_menu_event(fw::app& host, std::string_view id);

// Starts one of the application's own commands as a task; false for any
// other name.
bool dispatch_command(fw::app& host, fw::invoke&& call);

}  // namespace tovik::app
