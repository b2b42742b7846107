// The application's menu bar and its actions, both read from one table.
#pragma once

#include "framework/menu.hpp"

#include "tovik/context/app_context.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tovik::app {

// The application's menu bar: File, Edit, View, Window, Help.
fw::menu_bar build_app_menu(const context::app_context& ctx);

// The page script for a menu item id, or nothing for an id that is not one
// of the text items (ids compare byte for byte).
std::optional<std::string> menu_action_script(std::string_view id, std::string_view site_origin);

}  // namespace tovik::app
