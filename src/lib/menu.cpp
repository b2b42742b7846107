// The application's menu bar and what its text items do, in one table.
//
// Each row is one entry of the bar, top to bottom within its menu, menus left
// to right: a text item with its id, label, shortcut and the page script its
// action evaluates in the window `main`; a separator; or one of the
// framework's standard items, which carry no label of their own and act by
// themselves. The bar and the menu-event handler both read this table, so an
// id can only ever reach the script on its own row.
#include "menu.hpp"

#include "app_lib.hpp"

#include "tovik/config.gen.hpp"

#include <nlohmann/json.hpp>

#include <array>

namespace tovik::app {

namespace {

// The actions' page scripts. None waits for anything or reports back: the
// handler evaluates them fire-and-forget.
using script_maker = std::string (*)(std::string_view site_origin);

std::string navigate(std::string_view path) {
    // A JSON string is a valid double-quoted script literal with the usual
    // escapes.
    return "window.location.assign(" + nlohmann::json(std::string(path)).dump() + ");";
}

std::string open_help(std::string_view site_origin, std::string_view path) {
    // The origin is a build-time constant, but it is still written as a
    // single-quoted literal that cannot be broken out of.
    std::string literal;
    for (char c : std::string(site_origin) + std::string(path)) {
        if (c == '\'' || c == '\\') literal += '\\';
        literal += c;
    }
    return "window.__tovik_openUrl?.('" + literal + "');";
}

constexpr script_maker k_open_dashboard = [](std::string_view) { return navigate("/dashboard"); };
constexpr script_maker k_open_projects = [](std::string_view) { return navigate("/dashboard/projects"); };
constexpr script_maker k_open_settings = [](std::string_view) { return navigate("/dashboard/settings"); };
constexpr script_maker k_new_project = [](std::string_view) -> std::string {
    return "localStorage.setItem('tovik.pendingProjectName', 'Untitled Project'); "
           "window.location.assign('/dashboard/projects');";
};
constexpr script_maker k_reload = [](std::string_view) -> std::string { return "window.location.reload();"; };
constexpr script_maker k_zoom_in = [](std::string_view) -> std::string {
    return "document.documentElement.style.zoom = String(Math.min(parseFloat(document.documentElement.style.zoom "
           "|| '1') + 0.1, 2));";
};
constexpr script_maker k_zoom_out = [](std::string_view) -> std::string {
    return "document.documentElement.style.zoom = String(Math.max(parseFloat(document.documentElement.style.zoom "
           "|| '1') - 0.1, 0.5));";
};
constexpr script_maker k_zoom_reset = [](std::string_view) -> std::string {
    return "document.documentElement.style.zoom = '1';";
};
constexpr script_maker k_open_docs = [](std::string_view origin) { return open_help(origin, "/docs"); };
constexpr script_maker k_open_changelog = [](std::string_view origin) { return open_help(origin, "/changelog"); };

struct row {
    std::string_view menu;
    fw::menu_item::item_kind kind;
    std::string_view id;
    std::string_view label;
    std::string_view accelerator;
    script_maker script;
    fw::predefined_item predefined;
};

constexpr row text(std::string_view menu, std::string_view id, std::string_view label, script_maker js) {
    return {menu, fw::menu_item::item_kind::text, id, label, "", js, {}};
}
constexpr row separator(std::string_view menu) { return {menu, fw::menu_item::item_kind::separator, "", "", "", nullptr, {}}; }
constexpr row standard(std::string_view menu, fw::predefined_item which) {
    return {menu, fw::menu_item::item_kind::predefined, "", "", "", nullptr, which};
}

using p = fw::predefined_item;
constexpr std::array k_menu_table = {
    text("File", "open-dashboard", "Open Dashboard", k_open_dashboard),
    text("File", "open-projects", "Projects", k_open_projects),
    text("File", "open-settings", "Settings", k_open_settings),
    separator("File"),
    text("File", "new-project", "New Project", k_new_project),
    separator("File"),
    standard("File", p::quit),

    standard("Edit", p::undo),
    standard("Edit", p::redo),
    separator("Edit"),
    standard("Edit", p::cut),
    standard("Edit", p::copy),
    standard("Edit", p::paste),
    standard("Edit", p::select_all),

    text("View", "reload-window", "Reload", k_reload),
    separator("View"),
    standard("View", p::minimize),
    standard("View", p::maximize),

    standard("Window", p::minimize),
    separator("Window"),
    text("Window", "zoom-in", "Zoom In", k_zoom_in),
    text("Window", "zoom-out", "Zoom Out", k_zoom_out),
    text("Window", "zoom-reset", "Actual Size", k_zoom_reset),

    standard("Help", p::about),
    separator("Help"),
    text("Help", "open-docs", "Documentation", k_open_docs),
    text("Help", "open-changelog", "Release Notes", k_open_changelog),
};

}  // namespace

std::optional<std::string> menu_action_script(std::string_view id, std::string_view site_origin) {
    for (const row& rec : k_menu_table)
        if (rec.kind == fw::menu_item::item_kind::text && rec.id == id) return rec.script(site_origin);
    return std::nullopt;
}

fw::menu_bar build_app_menu(const context::app_context& ctx) {
    fw::menu_bar bar;
    for (const row& rec : k_menu_table) {
        if (bar.menus.empty() || bar.menus.back().text != rec.menu) bar.menus.push_back({std::string(rec.menu), {}});
        fw::menu_item item;
        item.kind = rec.kind;
        item.id = rec.id;
        item.text = rec.label;
        item.accelerator = rec.accelerator;
        item.predefined = rec.predefined;
        if (rec.kind == fw::menu_item::item_kind::predefined && rec.predefined == p::about) {
            item.about.name = ctx.package.name;
            item.about.version = ctx.package.version;
            item.about.authors = ctx.package.author;
            item.about.comments = std::string(config::k_app_info_description);
            item.about.website = std::string(config::k_website);
        }
        bar.menus.back().items.push_back(std::move(item));
    }
    return bar;
}

fw::result<void> install_app_menu(fw::app& host, fw::window& win) {
    return win.set_menu(build_app_menu(host.context()));
}

void handle_menu_event(fw::app& host, std::string_view id) {
    fw::window* main = host.get_webview_window("main");
    if (!main) return;
    std::optional<std::string> js = menu_action_script(id, config::k_website);
    if (!js) return;
    (void)main->eval(*js);  // fire and forget; failures stay silent
}

}  // namespace tovik::app
