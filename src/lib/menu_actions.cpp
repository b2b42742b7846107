#include "menu_actions.hpp"

#include "app_lib.hpp"

#include "tovik/config.gen.hpp"

#include <nlohmann/json.hpp>

namespace tovik::app {

namespace {

std::string navigate(std::string_view path) {
    // A JSON string is a valid double-quoted script literal with the usual
    // escapes.
    return "window.location.assign(" + nlohmann::json(std::string(path)).dump() + ");";
}

std::string open_help(std::string_view site_origin, std::string_view path) {
    // The origin is a build-time constant, but it is still written as a
    // single-quoted literal that cannot be broken out of.
    std::string url = std::string(site_origin) + std::string(path);
    std::string literal;
    for (char c : url) {
        if (c == '\'' || c == '\\') literal += '\\';
        literal += c;
    }
    return "window.__tovik_openUrl?.('" + literal + "');";
}

}  // namespace

std::optional<std::string> menu_action_script(std::string_view id, std::string_view site_origin) {
    if (id == "open-dashboard") return navigate("/dashboard");
    if (id == "open-projects") return navigate("/dashboard/projects");
    if (id == "open-settings") return navigate("/dashboard/settings");
    if (id == "new-project")
        return "localStorage.setItem('tovik.pendingProjectName', 'Untitled Project'); "
               "window.location.assign('/dashboard/projects');";
    if (id == "reload-window") return "window.location.reload();";
    if (id == "zoom-in")
        return "document.documentElement.style.zoom = String(Math.min(parseFloat(document.documentElement.style.zoom "
               "|| '1') + 0.1, 2));";
    if (id == "zoom-out")
        return "document.documentElement.style.zoom = String(Math.max(parseFloat(document.documentElement.style.zoom "
               "|| '1') - 0.1, 0.5));";
    if (id == "zoom-reset") return "document.documentElement.style.zoom = '1';";
    if (id == "open-docs") return open_help(site_origin, "/docs");
    if (id == "open-changelog") return open_help(site_origin, "/changelog");
    return std::nullopt;
}

void handle_menu_event(fw::App& app, std::string_view id) {
    fw::Window* main = app.get_webview_window("main");
    if (!main) return;
    std::optional<std::string> script = menu_action_script(id, config::website);
    if (!script) return;
    (void)main->eval(*script);  // fire and forget; failures stay silent
}

}  // namespace tovik::app
