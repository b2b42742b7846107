// The capability of the window `main`: what the application's own pages may
// call. Everything not reached from this list is refused, so each entry says
// which page feature needs it.
#include "manifest.hpp"

namespace tovik::context::acl {

namespace {

capability build_main_capability() {
    capability c;
    c.identifier = "main-capability";
    c.windows = {"main"};
    // No web-view label: the window's single web view is reached through the
    // window label. Remote pages (a video frame inside rich text, a page the
    // view was navigated to) get nothing.
    c.local = true;
    c.permissions = {
        // The framework's page API: window facts, events, menus, paths, ...
        "core:default",
        // The desktop frame's own title-bar buttons and drag area. Setters
        // such as set_title stay refused.
        "core:window:allow-close",
        "core:window:allow-maximize",
        "core:window:allow-minimize",
        "core:window:allow-start-dragging",
        "core:window:allow-toggle-maximize",
        // The application's six commands (configuration, platform facts,
        // language, links, notifications).
        "default",
        // Open, save and message dialogs; confirmations.
        "dialog:default",
        // File access: the application's folders and their direct children,
        // for reading and writing. The plugin adds picked paths at run time.
        "fs:default",
        "fs:allow-app-read",
        "fs:allow-app-write",
        "fs:allow-appdata-read",
        "fs:allow-appdata-write",
        // The one file command the read and write groups leave out; the
        // file-system page API offers it beside stat.
        "fs:allow-size",
        "notification:default",
        // Links open with the system's default handler; nothing may spawn a
        // program.
        "shell:default",
        // The update notice checks and then downloads and installs in one
        // step, with signature verification; the separate download and
        // install commands are not needed and stay refused.
        "updater:allow-check",
        "updater:allow-download-and-install",
        "window-state:default",
        // The offline copy's local database.
        "sql:default",
        // Restarting after an installed update.
        "process:default",
    };
    return c;
}

}  // namespace

const capability& main_window_capability() {
    static const capability cap = build_main_capability();
    return cap;
}

}  // namespace tovik::context::acl
