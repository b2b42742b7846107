#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tovik::app {

// The results of the application's commands that only read constants and
// the environment; objects are written with their keys in sorted order.
nlohmann::json app_info();
nlohmann::json platform_info();
nlohmann::json api_config();
// From the LANG value (nullptr when unset).
nlohmann::json system_preferences(const char* lang);

}  // namespace tovik::app
