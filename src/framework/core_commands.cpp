/*
 * Answers the pages' calls to the framework's built-in commands and keeps the list of page
 * handlers waiting for events. The handle method picks a function by area; that function compares
 * the command name, does the work at once and answers through call.reply. A return of true means a
 * reply was sent, even a rejection, while false means nothing was sent and the caller still has to
 * answer. The path and app areas keep no state; the event area shares one mutex-guarded listener
 * list, which emit can also use from host code.
 */
#include "core_commands.hpp"

#include "screen.hpp"

#include "tovik/config.gen.hpp"

#include <glib.h>

#include <array>
#include <filesystem>

namespace tovik::fw {

namespace {

using nlohmann::json;

// The version of this framework layer, answered by the framework-version
// query.
constexpr std::string_view k_framework_version = "1.0.0";

// An argument of the wrong type counts as missing: {"path": 5} gives the fallback, just as {}
// does. Arguments that are not a JSON object also end up there, because find then returns end().
std::string arg_string(const invoke& call, const char* name, const std::string& fallback = {}) {
    auto it = call.args.find(name);
    return it != call.args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The folders a page may name for path resolution. Standard user folders
// come from the desktop's own settings.
std::string base_directory(app& host, std::string_view name) {
    // GLib returns null for a user folder that is not configured, and building a std::string from
    // null is undefined, so null becomes an empty string here.
    auto special = [](GUserDirectory dir) {
        const char* path = g_get_user_special_dir(dir);
        return std::string(path ? path : "");
    };
    if (name == "AppConfig") return host.config_dir();
    if (name == "AppData") return host.data_dir();
    if (name == "AppLocalData") return host.local_data_dir();
    if (name == "AppCache") return host.cache_dir();
    if (name == "AppLog") return host.log_dir();
    if (name == "Home") return g_get_home_dir();
    if (name == "Config") return g_get_user_config_dir();
    // Two names share one folder here, whereas the application's own AppData and AppLocalData are
    // asked for separately.
    if (name == "Data" || name == "LocalData") return g_get_user_data_dir();
    if (name == "Cache") return g_get_user_cache_dir();
    if (name == "Temp") return g_get_tmp_dir();
    if (name == "Desktop") return special(G_USER_DIRECTORY_DESKTOP);
    if (name == "Document") return special(G_USER_DIRECTORY_DOCUMENTS);
    if (name == "Download") return special(G_USER_DIRECTORY_DOWNLOAD);
    if (name == "Picture") return special(G_USER_DIRECTORY_PICTURES);
    if (name == "Audio") return special(G_USER_DIRECTORY_MUSIC);
    if (name == "Video") return special(G_USER_DIRECTORY_VIDEOS);
    if (name == "Public") return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    if (name == "Template") return special(G_USER_DIRECTORY_TEMPLATES);
    // An unknown name looks the same as an unconfigured folder: both come back empty, and
    // resolve_directory rejects both.
    return {};
}

}  // namespace

// Ids start at 1 and are handed out under the lock, so two threads cannot get the same one.
// Registering the same handler twice makes two entries, and emit then runs it twice.
std::uint32_t event_hub::add(std::string event, std::string window_label, std::uint32_t handler) {
    std::lock_guard lock(mutex_);
    const std::uint32_t id = next_id_++;
    listeners_.push_back({id, std::move(event), std::move(window_label), handler});
    return id;
}

// Both the id and the event name must match: if id 3 was registered for "saved", a removal of id 3
// for "opened" leaves it in place and returns false.
bool event_hub::remove(std::string_view event, std::uint32_t id) {
    std::lock_guard lock(mutex_);
    const auto before = listeners_.size();
    std::erase_if(listeners_, [&](const listener& l) { return l.id == id && l.event == event; });
    return listeners_.size() != before;
}

void event_hub::emit(app& host, std::string_view event, const json& payload, std::string_view target) {
    // Matches are copied under the lock and run after it is released. The mutex is not recursive,
    // so a callback that came back into add or remove on this thread would otherwise deadlock. The
    // price is that a listener removed after the copy can still be run once more.
    std::vector<listener> matching;
    {
        std::lock_guard lock(mutex_);
        // An empty target skips the window test; otherwise the label must match exactly, including
        // case.
        for (const auto& l : listeners_)
            if (l.event == event && (target.empty() || l.window_label == target)) matching.push_back(l);
    }
    for (const auto& l : matching)
        host.run_page_callback(l.window_label, l.handler, json{{"event", l.event}, {"id", l.id}, {"payload", payload}});
}

// Says whether a name is reserved for the framework, not whether it has commands: "image", "menu"
// and "tray" are accepted here, yet handle returns false for whatever is called in them.
bool core_commands::is_core_area(std::string_view area) {
    static constexpr std::array<std::string_view, 9> k_areas = {"app",  "event", "image",   "menu",  "path",
                                                              "resources", "tray", "webview", "window"};
    for (auto a : k_areas)
        if (a == area) return true;
    return false;
}

bool core_commands::handle(app& host, std::string_view area, invoke&& call) {
    if (area == "app") return app_command(host, call);
    if (area == "event") return event_command(host, call);
    if (area == "path") return path_command(host, call);
    if (area == "window") return window_command(host, call);
    if (area == "webview") return webview_command(host, call);
    // Closing is the one command in this area; other names fall through to the final return false.
    if (area == "resources" && call.command == "close") {
        auto rid = call.args.find("rid");
        // Negative numbers, fractions and strings are refused before get runs, so the conversion
        // below cannot throw on a wrong type.
        if (rid == call.args.end() || !rid->is_number_unsigned()) {
            call.reply.reject("invalid args `rid` for command `close`: a resource id is required");
        } else if (host.release_resource(rid->get<std::uint32_t>())) {
            call.reply.resolve(nullptr);
        } else {
            call.reply.reject("no open resource with id " + std::to_string(rid->get<std::uint32_t>()));
        }
        return true;
    }
    // Images, menus and tray icons cannot be created from pages here.
    return false;
}

bool core_commands::app_command(app& host, invoke& call) {
    const auto& pkg = host.context().package;
    const std::string& c = call.command;
    // "version" is the application's package version, while "framework_version" is the constant at
    // the top. The two listener commands are only acknowledged with null; nothing is registered
    // for them.
    if (c == "version") call.reply.resolve(pkg.version);
    else if (c == "name") call.reply.resolve(pkg.name);
    else if (c == "identifier") call.reply.resolve(host.context().identifier);
    else if (c == "framework_version") call.reply.resolve(std::string(k_framework_version));
    // bundle_type: not installed from a package.
    else if (c == "bundle_type" || c == "register_listener" || c == "remove_listener") call.reply.resolve(nullptr);
    else return false;
    return true;
}

bool core_commands::event_command(app& host, invoke& call) {
    const std::string& c = call.command;
    if (c == "listen") {
        const std::string event = arg_string(call, "event");
        auto handler = call.args.find("handler");
        // A handler is the number of a page callback, which emit later passes to run_page_callback
        // together with the window label stored here.
        if (event.empty() || handler == call.args.end() || !handler->is_number_unsigned()) {
            call.reply.reject("invalid args for command listen: `event` and `handler` are required");
            return true;
        }
        // The page gets the listener id back and must send it as `eventId`, with the same event
        // name, to unlisten.
        call.reply.resolve(events_.add(event, call.window_label, handler->get<std::uint32_t>()));
    } else if (c == "unlisten") {
        auto id = call.args.find("eventId");
        if (id == call.args.end() || !id->is_number_unsigned()) {
            call.reply.reject("invalid args for command unlisten: `eventId` is required");
            return true;
        }
        // The result of remove is ignored, so unlistening twice or with an unknown id still
        // succeeds.
        events_.remove(arg_string(call, "event"), id->get<std::uint32_t>());
        call.reply.resolve(nullptr);
    } else if (c == "emit" || c == "emit_to") {
        const std::string event = arg_string(call, "event");
        if (event.empty()) {
            call.reply.reject("invalid args for command " + c + ": `event` is required");
            return true;
        }
        std::string target;
        // The target may be a plain label or an object with a "label" field. When neither yields a
        // label, target stays empty, which emit takes as every window.
        if (c == "emit_to") {
            auto t = call.args.find("target");
            if (t != call.args.end() && t->is_string()) target = t->get<std::string>();
            else if (t != call.args.end() && t->is_object()) target = t->value("label", std::string());
        }
        // A missing payload is delivered as null. Calling value() on something other than an
        // object would throw, but a non-empty event already shows that args is an object.
        events_.emit(host, event, call.args.value("payload", json()), target);
        call.reply.resolve(nullptr);
    } else {
        return false;
    }
    return true;
}

bool core_commands::path_command(app& host, invoke& call) {
    namespace fs = std::filesystem;
    const std::string& c = call.command;
    // Entries that are not strings are skipped, and a missing or non-array `paths` gives an empty
    // list, for which join answers "".
    auto paths = [&] {
        std::vector<std::string> out;
        auto it = call.args.find("paths");
        if (it != call.args.end() && it->is_array())
            for (const auto& p : *it)
                if (p.is_string()) out.push_back(p.get<std::string>());
        return out;
    };
    const std::string path = arg_string(call, "path");
    if (c == "resolve_directory") {
        const std::string base = base_directory(host, arg_string(call, "directory"));
        if (base.empty()) {
            call.reply.reject("unknown base directory");
            return true;
        }
        // Normalising works on the text alone: the disk is not consulted, links are not followed
        // and the result need not exist. With base "/home/a", the path "x/../y" gives "/home/a/y".
        call.reply.resolve(path.empty() ? base : (fs::path(base) / path).lexically_normal().string());
    } else if (c == "join") {
        fs::path joined;
        // An absolute part discards everything before it: "a", "/b", "c" gives "/b/c".
        for (const auto& p : paths()) joined /= p;
        call.reply.resolve(joined.lexically_normal().string());
    } else if (c == "resolve") {
        // Starts from the process's current folder, so relative parts become absolute; with no
        // parts the answer is that folder.
        fs::path joined = fs::current_path();
        for (const auto& p : paths()) joined /= p;
        call.reply.resolve(joined.lexically_normal().string());
    } else if (c == "normalize") {
        call.reply.resolve(fs::path(path).lexically_normal().string());
    } else if (c == "dirname") {
        call.reply.resolve(fs::path(path).parent_path().string());
    } else if (c == "basename") {
        std::string name = fs::path(path).filename().string();
        const std::string ext = arg_string(call, "ext");
        // The suffix is cut literally, dot included only if the page sent it: "a.tar.gz" with
        // ".gz" gives "a.tar", with "gz" it gives "a.tar.".
        if (!ext.empty() && name.ends_with(ext)) name.resize(name.size() - ext.size());
        call.reply.resolve(name);
    } else if (c == "extname") {
        const std::string ext = fs::path(path).extension().string();
        // The dot is dropped, so "a.tar.gz" answers "gz". A name such as ".profile" has no
        // extension and answers an empty string; the check comes first because substr(1) on an
        // empty string throws.
        call.reply.resolve(ext.empty() ? ext : ext.substr(1));
    } else if (c == "is_absolute") {
        call.reply.resolve(fs::path(path).is_absolute());
    } else {
        return false;
    }
    return true;
}

bool core_commands::window_command(app& host, invoke& call) {
    const std::string& c = call.command;
    // Answered before the window lookup, so it works even when no window can be found.
    if (c == "get_all_windows") {
        call.reply.resolve(json::array({std::string(config::window::k_label)}));
        return true;
    }
    // Without a `label` argument the command acts on the calling page's own window. A failed
    // lookup is answered here, so even an unknown command then gets "window not found" instead of
    // returning false.
    window* w = host.get_webview_window(arg_string(call, "label", call.window_label));
    if (!w) {
        call.reply.reject("window not found");
        return true;
    }
    // Some answers below are constants rather than window state: minimized and always-on-top are
    // false, the focused-to-closable group is true, the title comes from the configuration and the
    // theme is "dark". Inner and outer queries share one value: the outer position and the inner
    // size.
    if (c == "scale_factor") call.reply.resolve(screen_scale_factor());
    else if (c == "inner_position" || c == "outer_position") {
        const position p = w->outer_position();
        call.reply.resolve(json{{"x", p.x}, {"y", p.y}});
    } else if (c == "inner_size" || c == "outer_size") {
        const size s = w->inner_size();
        call.reply.resolve(json{{"width", s.width}, {"height", s.height}});
    } else if (c == "is_fullscreen") call.reply.resolve(w->is_fullscreen());
    else if (c == "is_maximized") call.reply.resolve(w->is_maximized());
    else if (c == "is_minimized" || c == "is_always_on_top") call.reply.resolve(false);
    else if (c == "is_focused" || c == "is_enabled" || c == "is_resizable" || c == "is_maximizable" ||
             c == "is_minimizable" || c == "is_closable")
        call.reply.resolve(true);
    else if (c == "is_decorated") call.reply.resolve(w->is_decorated());
    else if (c == "is_visible") call.reply.resolve(w->is_visible());
    else if (c == "title") call.reply.resolve(std::string(config::window::k_title));
    else if (c == "theme") call.reply.resolve("dark");
    else if (c == "minimize") {
        w->minimize();
        call.reply.resolve(nullptr);
    } else if (c == "maximize") {
        w->set_maximized(true);
        call.reply.resolve(nullptr);
    } else if (c == "toggle_maximize" || c == "internal_toggle_maximize") {
        w->set_maximized(!w->is_maximized());
        call.reply.resolve(nullptr);
    } else if (c == "close") {
        w->close();
        call.reply.resolve(nullptr);
    } else if (c == "start_dragging") {
        w->start_dragging();
        call.reply.resolve(nullptr);
    } else if (c == "current_monitor" || c == "primary_monitor" || c == "monitor_from_point" ||
               c == "available_monitors" || c == "cursor_position") {
        // The list query gets an empty array, so a page can loop over it; the single-value queries
        // get null.
        call.reply.resolve(c == "available_monitors" ? json::array() : json());
    } else {
        return false;
    }
    return true;
}

// Unlike window_command, this ignores any label in the call and describes the configured main
// window. Its web view is reported at 0, 0 with the window's inner size.
bool core_commands::webview_command(app& host, invoke& call) {
    const std::string& c = call.command;
    const std::string label(config::window::k_label);
    if (c == "get_all_webviews") {
        call.reply.resolve(json::array({json{{"label", label}, {"windowLabel", label}}}));
    } else if (c == "webview_position") {
        call.reply.resolve(json{{"x", 0}, {"y", 0}});
    } else if (c == "webview_size") {
        window* w = host.get_webview_window(label);
        // A missing window is not an error here: the answer is a default size instead of a
        // rejection.
        const size s = w ? w->inner_size() : size{};
        call.reply.resolve(json{{"width", s.width}, {"height", s.height}});
    } else if (c == "internal_toggle_devtools") {
        // Developer tools are off in this build.
        call.reply.resolve(nullptr);
    } else {
        return false;
    }
    return true;
}

}  // namespace tovik::fw
