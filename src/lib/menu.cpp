#include "menu.hpp"

#include "app_lib.hpp"

#include "tovik/config.gen.hpp"

namespace tovik::app {

namespace {

fw::MenuItem text_item(const char* text, const char* id) {
    fw::MenuItem item;
    item.kind = fw::MenuItem::Kind::text;
    item.text = text;
    item.id = id;
    return item;
}

// Standard items carry no label of their own: the framework gives them the
// desktop's usual label and shortcut.
fw::MenuItem predefined(fw::PredefinedItem which) {
    fw::MenuItem item;
    item.kind = fw::MenuItem::Kind::predefined;
    item.predefined = which;
    return item;
}

}  // namespace

fw::MenuBar build_app_menu(const context::AppContext& ctx) {
    using fw::PredefinedItem;
    fw::MenuItem about = predefined(PredefinedItem::about);
    about.about.name = ctx.package.name;
    about.about.version = ctx.package.version;
    about.about.authors = ctx.package.author;
    about.about.comments = std::string(config::app_info_description);
    about.about.website = std::string(config::website);

    fw::MenuBar bar;
    bar.menus = {
        {"File",
         {text_item("Open Dashboard", "open-dashboard"), text_item("Projects", "open-projects"),
          text_item("Settings", "open-settings"), fw::MenuItem::separator(), text_item("New Project", "new-project"),
          fw::MenuItem::separator(), predefined(PredefinedItem::quit)}},
        {"Edit",
         {predefined(PredefinedItem::undo), predefined(PredefinedItem::redo), fw::MenuItem::separator(),
          predefined(PredefinedItem::cut), predefined(PredefinedItem::copy), predefined(PredefinedItem::paste),
          predefined(PredefinedItem::select_all)}},
        {"View",
         {text_item("Reload", "reload-window"), fw::MenuItem::separator(), predefined(PredefinedItem::minimize),
          predefined(PredefinedItem::maximize)}},
        {"Window",
         {predefined(PredefinedItem::minimize), fw::MenuItem::separator(), text_item("Zoom In", "zoom-in"),
          text_item("Zoom Out", "zoom-out"), text_item("Actual Size", "zoom-reset")}},
        {"Help",
         {about, fw::MenuItem::separator(), text_item("Documentation", "open-docs"),
          text_item("Release Notes", "open-changelog")}},
    };
    return bar;
}

fw::Result<void> install_app_menu(fw::App& app, fw::Window& window) {
    return window.set_menu(build_app_menu(app.context()));
}

}  // namespace tovik::app
