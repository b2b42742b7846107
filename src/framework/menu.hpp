// A toolkit-neutral description of the application menu bar. The host builds
// one of these and hands it to the window, which renders it natively; every
// activation of a text item reaches the application's menu listener with the
// item's id.
#pragma once

#include <string>
#include <vector>

namespace tovik::fw {

// Items whose behaviour the framework itself supplies.
enum class PredefinedItem {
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
struct AboutMetadata {
    std::string name;
    std::string version;
    std::string authors;
    std::string comments;
    std::string website;
    std::string website_label;
    std::string copyright;
};

struct MenuItem {
    enum class Kind { text, separator, predefined };
    Kind kind = Kind::text;
    std::string id;
    std::string text;
    // Shown beside the item ("Ctrl+N"). Only installed as a real key binding
    // when `accelerator_active` is set, so that keys the page relies on keep
    // reaching the page.
    std::string accelerator;
    bool accelerator_active = false;
    bool enabled = true;
    PredefinedItem predefined = PredefinedItem::about;
    AboutMetadata about;

    static MenuItem separator() {
        MenuItem item;
        item.kind = Kind::separator;
        return item;
    }
};

struct Submenu {
    std::string text;
    std::vector<MenuItem> items;
};

struct MenuBar {
    std::vector<Submenu> menus;
};

}  // namespace tovik::fw
