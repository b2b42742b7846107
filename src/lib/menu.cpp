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
using Script = std::string (*)(std::string_view site_origin);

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

constexpr Script open_dashboard = [](std::string_view) { return navigate("/dashboard"); };
constexpr Script open_projects = [](std::string_view) { return navigate("/dashboard/projects"); };
constexpr Script open_settings = [](std::string_view) { return navigate("/dashboard/settings"); };
constexpr Script new_project = [](std::string_view) -> std::string {
    return "localStorage.setItem('tovik.pendingProjectName', 'Untitled Project'); "
           "window.location.assign('/dashboard/projects');";
};
constexpr Script reload = [](std::string_view) -> std::string { return "window.location.reload();"; };
constexpr Script zoom_in = [](std::string_view) -> std::string {
    return "document.documentElement.style.zoom = String(Math.min(parseFloat(document.documentElement.style.zoom "
           "|| '1') + 0.1, 2));";
};
constexpr Script zoom_out = [](std::string_view) -> std::string {
    return "document.documentElement.style.zoom = String(Math.max(parseFloat(document.documentElement.style.zoom "
           "|| '1') - 0.1, 0.5));";
};
constexpr Script zoom_reset = [](std::string_view) -> std::string {
    return "document.documentElement.style.zoom = '1';";
};
constexpr Script open_docs = [](std::string_view origin) { return open_help(origin, "/docs"); };
constexpr Script open_changelog = [](std::string_view origin) { return open_help(origin, "/changelog"); };

struct Row {
    std::string_view menu;
    fw::MenuItem::Kind kind;
    std::string_view id;
    std::string_view label;
    std::string_view accelerator;
    Script script;
    fw::PredefinedItem predefined;
};

constexpr Row text(std::string_view menu, std::string_view id, std::string_view label, Script script) {
    return {menu, fw::MenuItem::Kind::text, id, label, "", script, {}};
}
constexpr Row separator(std::string_view menu) { return {menu, fw::MenuItem::Kind::separator, "", "", "", nullptr, {}}; }
constexpr Row standard(std::string_view menu, fw::PredefinedItem which) {
    return {menu, fw::MenuItem::Kind::predefined, "", "", "", nullptr, which};
}

using P = fw::PredefinedItem;
constexpr std::array menu_table = {
    text("File", "open-dashboard", "Open Dashboard", open_dashboard),
    text("File", "open-projects", "Projects", open_projects),
    text("File", "open-settings", "Settings", open_settings),
    separator("File"),
    text("File", "new-project", "New Project", new_project),
    separator("File"),
    standard("File", P::quit),

    standard("Edit", P::undo),
    standard("Edit", P::redo),
    separator("Edit"),
    standard("Edit", P::cut),
    standard("Edit", P::copy),
    standard("Edit", P::paste),
    standard("Edit", P::select_all),

    text("View", "reload-window", "Reload", reload),
    separator("View"),
    standard("View", P::minimize),
    standard("View", P::maximize),

    standard("Window", P::minimize),
    separator("Window"),
    text("Window", "zoom-in", "Zoom In", zoom_in),
    text("Window", "zoom-out", "Zoom Out", zoom_out),
    text("Window", "zoom-reset", "Actual Size", zoom_reset),

    standard("Help", P::about),
    separator("Help"),
    text("Help", "open-docs", "Documentation", open_docs),
    text("Help", "open-changelog", "Release Notes", open_changelog),
};

}  // namespace

std::optional<std::string> menu_action_script(std::string_view id, std::string_view site_origin) {
    for (const Row& row : menu_table)
        if (row.kind == fw::MenuItem::Kind::text && row.id == id) return row.script(site_origin);
    return std::nullopt;
}

fw::MenuBar build_app_menu(const context::AppContext& ctx) {
    fw::MenuBar bar;
    for (const Row& row : menu_table) {
        if (bar.menus.empty() || bar.menus.back().text != row.menu) bar.menus.push_back({std::string(row.menu), {}});
        fw::MenuItem item;
        item.kind = row.kind;
        item.id = row.id;
        item.text = row.label;
        item.accelerator = row.accelerator;
        item.predefined = row.predefined;
        if (row.kind == fw::MenuItem::Kind::predefined && row.predefined == P::about) {
            item.about.name = ctx.package.name;
            item.about.version = ctx.package.version;
            item.about.authors = ctx.package.author;
            item.about.comments = std::string(config::app_info_description);
            item.about.website = std::string(config::website);
        }
        bar.menus.back().items.push_back(std::move(item));
    }
    return bar;
}

fw::Result<void> install_app_menu(fw::App& app, fw::Window& window) {
    return window.set_menu(build_app_menu(app.context()));
}

void handle_menu_event(fw::App& app, std::string_view id) {
    fw::Window* main = app.get_webview_window("main");
    if (!main) return;
    std::optional<std::string> script = menu_action_script(id, config::website);
    if (!script) return;
    (void)main->eval(*script);  // fire and forget; failures stay silent
}

}  // namespace tovik::app
