#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovik::app {

// The page script for a menu item id, or nothing for an id that is not one
// of the ten text items (ids compare byte for byte).
std::optional<std::string> menu_action_script(std::string_view id, std::string_view site_origin);

}  // namespace tovik::app
