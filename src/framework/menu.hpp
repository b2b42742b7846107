// A toolkit-neutral description of the application menu bar. The host builds
// one of these and hands it to the window, which renders it natively; every
// activation of a text item reaches the application's menu listener with the
// item's id.
#pragma once

#include <string>
#include <vector>

namespace tovik::fw {

// Items whose behaviour the framework itself supplies.
enum class predefined_item {
    about,
    quit,
    undo,
    redo,
    cut,
    copy,
    paste,
    select_all,
    minimize,
    maximize,
};

// What the About item shows.
struct about_metadata {
    std::string name;
    std::string version;
    std::string authors;
    std::string comments;
    std::string website;
    std::string website_label;
    std::string copyright;
};

struct menu_item {
    enum class item_kind { text, separator, predefined };
    item_kind kind = item_kind::text;
    std::string id;
    std::string text;
    // Shown beside the item ("Ctrl+N"). Only installed as a real key binding
    // when `accelerator_active` is set, so that keys the page relies on keep
    // reaching the page.
    std::string accelerator;
    bool accelerator_active = false;
    bool enabled = true;
    predefined_item predefined = predefined_item::about;
    about_metadata about;

    static menu_item separator() {
        menu_item item;
        item.kind = item_kind::separator;
        return item;
    }
};

struct submenu {
    std::string text;
    std::vector<menu_item> items;
};

struct menu_bar {
    std::vector<submenu> menus;
};

}  // namespace tovik::fw
