// The application context: everything the host runs with, fixed when the
// program is built. It is produced once per process by build_app_context on
// the start-up worker thread and then handed to the framework.
#pragma once

#include "tovik/context/access.hpp"
#include "tovik/context/embedded_files.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tovik::context {

struct package_info {
    std::string name;
    int version_major = 0;
    int version_minor = 0;
    int version_patch = 0;
    std::string version;
    std::string description;
    std::string author;
    std::string internal_name;
};

struct window_config {
    std::string label;
    // The start page, a path of the embedded table ("index.html").
    std::string url;
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool center = true;
    // The frame and the web view's preferred colour scheme are dark whatever
    // the desktop theme is.
    bool dark_theme = true;
    bool resizable = true;
    bool decorations = true;
    bool visible = true;
    bool focus = true;
    bool fullscreen = false;
    bool maximized = false;
    // Files dropped on the window are left to the page's own drop handling.
    bool drag_drop_enabled = false;
};

// The default window icon: square RGBA pixels, row by row, compiled into the
// program.
struct window_icon {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;
};

struct updater_config {
    std::string endpoint;
    std::string pubkey;
};

struct app_context {
    std::string product_name;
    std::string identifier;
    package_info package;
    std::vector<window_config> windows;
    window_icon icon;
    updater_config updater;
    // Scheme and host of the pages' own origin ("tovik://localhost").
    std::string page_scheme;
    std::string page_host;
    std::string page_origin() const { return page_scheme + "://" + page_host; }
    // Scripts injected into every page, in order: host marker and bridge
    // internals, the bridge itself (its "@INVOKE_KEY@" replaced by the host
    // at start), the plugins' page scripts, and the page API scripts.
    std::string init_script;
    std::string bridge_script;
    std::string plugin_scripts;
    std::string page_api_scripts;
    // Held by reference: the table is constant data compiled into the program.
    const embedded_file_table* assets = nullptr;
    // Which commands the pages may call, resolved when the program was built.
    // A default-constructed value grants nothing.
    access_tables access;
};

// Builds the context over the embedded table. Allocation failure is the only
// way this can fail; it throws and start-up ends the process.
app_context build_app_context(const embedded_file_table& assets);

}  // namespace tovik::context
