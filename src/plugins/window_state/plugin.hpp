// Saves each window's size, position, maximized, visible, decorations and
// full-screen state to ".window-state.json" in the application's
// configuration folder, and restores it when the window is created again.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tovik::plugins::window_state {

inline constexpr std::string_view k_state_file_name = ".window-state.json";

// The parts of a window's state, as the pages name them in the flags of
// restore_state and save_window_state.
inline constexpr unsigned k_flag_size = 1;
inline constexpr unsigned k_flag_position = 2;
inline constexpr unsigned k_flag_maximized = 4;
inline constexpr unsigned k_flag_visible = 8;
inline constexpr unsigned k_flag_decorations = 16;
inline constexpr unsigned k_flag_fullscreen = 32;
inline constexpr unsigned k_all_flags = 63;

// The `flags` argument of a page command; all six when missing or not a
// whole number.
unsigned flags_from_args(const nlohmann::json& args);

struct entry {
    // Size and position of the window while it was last neither maximized
    // nor full screen, so that un-maximizing after a restore goes back there.
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool has_position = false;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;
};

// Window label → entry. Unreadable or malformed content gives an empty map:
// a damaged state file must never keep the window from opening.
std::map<std::string, entry> parse(std::string_view text);
std::string serialize(const std::map<std::string, entry>& states);

}  // namespace tovik::plugins::window_state
