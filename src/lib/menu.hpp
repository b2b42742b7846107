#pragma once

#include "framework/menu.hpp"

#include "tovik/context/app_context.hpp"

namespace tovik::app {

// The application's menu bar: File, Edit, View, Window, Help.
fw::MenuBar build_app_menu(const context::AppContext& ctx);

}  // namespace tovik::app
