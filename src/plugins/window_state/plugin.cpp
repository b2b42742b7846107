/*
 * Keeps window geometry and state across runs and lets pages ask for a restore or a save by
 * command. Start-up loads the file into states_, window creation and the restore command both go
 * through restore, and events and the save command both go through capture, followed by save where
 * the file must be current. Commands that touch windows or states_ are handed to the main loop and
 * reply from there, so the map needs no lock. Failed writes leave dirty_ set for another attempt
 * at exit.
 */
#include "plugins/window_state/plugin.hpp"

#include "framework/gtk/gobject.hpp"
#include "framework/screen.hpp"
#include "plugins/plugins.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace tovik::plugins {

namespace window_state {

// Never throws on malformed text. Each entry starts from its defaults and takes over only fields
// of the right type, so {"main": {"width": 800, "visible": "no"}} gives width 800, height 0 and
// visible true. Such an entry restores no size, since restore wants both dimensions above zero.
std::map<std::string, entry> parse(std::string_view text) {
    std::map<std::string, entry> states;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return states;
    for (auto& item : doc.items()) {
        // A plain reference, not a structured binding: the lambdas below
        // capture it.
        const std::string& label = item.key();
        const nlohmann::json& value = item.value();
        if (!value.is_object()) continue;
        entry e;
        auto int_of = [&](const char* key, int& out) {
            auto it = value.find(key);
            if (it != value.end() && it->is_number_integer()) {
                out = it->get<int>();
                return true;
            }
            return false;
        };
        auto bool_of = [&](const char* key, bool& out) {
            auto it = value.find(key);
            if (it != value.end() && it->is_boolean()) out = it->get<bool>();
        };
        int_of("width", e.width);
        int_of("height", e.height);
        const bool hx = int_of("x", e.x);
        const bool hy = int_of("y", e.y);
        // Position counts only as a pair; a lone x is read into the entry but never applied.
        e.has_position = hx && hy;
        bool_of("maximized", e.maximized);
        bool_of("visible", e.visible);
        bool_of("decorated", e.decorated);
        bool_of("fullscreen", e.fullscreen);
        states[label] = e;
    }
    return states;
}

// The inverse of parse for entries whose position is known; without one, x and y are left out so
// that parse reports has_position as false again.
std::string serialize(const std::map<std::string, entry>& states) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [label, e] : states) {
        nlohmann::json item = {{"width", e.width},         {"height", e.height},       {"maximized", e.maximized},
                                {"visible", e.visible},     {"decorated", e.decorated}, {"fullscreen", e.fullscreen}};
        if (e.has_position) {
            item["x"] = e.x;
            item["y"] = e.y;
        }
        doc[label] = std::move(item);
    }
    return doc.dump(2);
}

// Turns the page's number into a mask that holds known bits only. 5 means size and maximized; 67
// becomes 3, as 64 is no known flag; 0 stays 0 and selects nothing. A negative number, a fraction
// or text selects all six parts.
unsigned flags_from_args(const nlohmann::json& args) {
    if (!args.is_object()) return k_all_flags;
    auto it = args.find("flags");
    if (it == args.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) return k_all_flags;
    return static_cast<unsigned>(it->get<std::int64_t>() & k_all_flags);
}

}  // namespace window_state

namespace {

using window_state::entry;

class window_state_plugin final : public fw::plugin {
public:
    std::string_view name() const override { return "window-state"; }

    void on_start(fw::app& host) override {
        path_ = host.config_dir() + "/" + std::string(window_state::k_state_file_name);
        gchar* contents = nullptr;
        gsize length = 0;
        if (g_file_get_contents(path_.c_str(), &contents, &length, nullptr)) {
            // Takes over the GLib buffer and frees it at the end of this block. parse copies what
            // it keeps into strings, so no entry refers to the buffer afterwards.
            const fw::gtk::g_char_ptr owned(contents);
            states_ = window_state::parse(std::string_view(contents, length));
        }
    }

    void on_window_created(fw::app&, fw::window& win) override { restore(win, window_state::k_all_flags); }

    // Page commands: "plugin:window-state|filename" → the state file's name;
    // "restore_state" {label, flags} → null, the saved state of that window
    // applied again (only the parts named in `flags`); "save_window_state"
    // {flags} → null, every open window's state captured and written now.
    // Flags are the sum of size 1, position 2, maximized 4, visible 8,
    // decorations 16, full screen 32; missing means all six. The file always
    // keeps all six parts, whatever a save call's flags say.
    bool handle_command(fw::app& host, fw::invoke&& call) override {
        // Answered directly on the calling thread, since it reads a constant and neither a window
        // nor states_.
        if (call.command == "filename") {
            call.reply.resolve(std::string(window_state::k_state_file_name));
            return true;
        }
        if (call.command == "restore_state") {
            auto label = call.args.is_object() ? call.args.find("label") : call.args.end();
            // The object test must come first: find is called only on an object, and the iterator
            // may be read only after the end check.
            if (!call.args.is_object() || label == call.args.end() || !label->is_string()) {
                call.reply.reject("invalid args `label` for command `restore_state`: expected the window label as text");
                // True means the command was recognised, even when it is rejected; false at the
                // end of this method is for unknown names.
                return true;
            }
            const unsigned flags = window_state::flags_from_args(call.args);
            // Windows belong to the event loop's thread, as does states_.
            host.run_on_main([this, &host, label = label->get<std::string>(), flags, reply = call.reply] {
                // Looked up inside the task, as the window can close between the request and this
                // point.
                fw::window* win = host.get_webview_window(label);
                if (!win) return reply.reject("window not found: " + label);
                restore(*win, flags);
                reply.resolve(nullptr);
            });
            return true;
        }
        if (call.command == "save_window_state") {
            host.run_on_main([this, &host, reply = call.reply] {
                // Goes through the configured labels. A window that is not open is skipped and
                // keeps its earlier entry, which save still writes.
                for (const auto& config : host.context().windows)
                    if (fw::window* win = host.get_webview_window(config.label)) capture(*win);
                auto saved = save();
                if (!saved) return reply.reject(saved.error().message);
                reply.resolve(nullptr);
            });
            return true;
        }
        return false;
    }

    void on_window_event(fw::app&, fw::window& win, fw::window_event event) override {
        switch (event) {
            case fw::window_event::moved:
            case fw::window_event::resized:
            case fw::window_event::state_changed: capture(win); break;
            case fw::window_event::close_requested:
                capture(win);
                (void)save();
                // The result of the save is dropped because nobody waits for it here; save has
                // already printed any failure.
                break;
            case fw::window_event::destroyed: break;
        }
    }

    void on_exit(fw::app&) override {
        // Skips the write when the last save succeeded and nothing was captured since.
        if (dirty_) (void)save();
    }

private:
    void capture(fw::window& win) {
        entry& e = states_[win.label()];
        e.maximized = win.is_maximized();
        e.fullscreen = win.is_fullscreen();
        e.decorated = win.is_decorated();
        e.visible = win.is_visible();
        // While maximized or full screen the geometry is the screen's; keep
        // the last normal one so that restoring and un-maximizing works.
        if (!e.maximized && !e.fullscreen && e.visible) {
            const fw::size dims = win.inner_size();
            const fw::position pos = win.outer_position();
            if (dims.width > 0 && dims.height > 0) {
                e.width = dims.width;
                e.height = dims.height;
                e.x = pos.x;
                e.y = pos.y;
                e.has_position = true;
            }
        }
        // Set on every capture, even if no value changed, so the flag means "captured since the
        // last good save".
        dirty_ = true;
    }

    // Applies only what differs from an ordinary window: a saved maximized false does not
    // un-maximize one that is maximized now. With flags 3, only size and position are considered,
    // and the saved maximized, full-screen, hidden and undecorated states are ignored.
    void restore(fw::window& win, unsigned flags) {
        auto it = states_.find(win.label());
        if (it == states_.end()) return;  // first start: the configured size, centred
        const entry& e = it->second;
        using namespace window_state;
        if ((flags & k_flag_decorations) && !e.decorated) win.set_decorated(false);
        if ((flags & k_flag_size) && e.width > 0 && e.height > 0) win.set_size({e.width, e.height});
        // Checked against the monitors present now, so a position saved on a screen since removed
        // is passed over and the window stays where it is.
        if ((flags & k_flag_position) && e.has_position && fw::rect_on_some_monitor(e.x, e.y, e.width, e.height))
            win.set_position({e.x, e.y});
        // Follows the size and position calls, so the window has its normal geometry before it is
        // enlarged.
        if ((flags & k_flag_maximized) && e.maximized) win.set_maximized(true);
        if ((flags & k_flag_fullscreen) && e.fullscreen) win.set_fullscreen(true);
        if ((flags & k_flag_visible) && !e.visible) win.hide();
    }

    fw::result<void> save() {
        const std::string text = window_state::serialize(states_);
        // The configuration folder may not exist on a first run, and the write below would then
        // fail. 0700 gives access to the owner alone. If creation fails, the write reports it.
        g_mkdir_with_parents(fw::gtk::g_char_ptr(g_path_get_dirname(path_.c_str())).get(), 0700);
        GError* raw_error = nullptr;
        // Written to a temporary file and renamed over the old one.
        const bool written = g_file_set_contents(path_.c_str(), text.c_str(), static_cast<gssize>(text.size()), &raw_error);
        // Owns the GLib error on both paths and is null after a successful write.
        const fw::gtk::g_error_ptr err(raw_error);
        if (!written) {
            std::string message = std::string("window state not saved: ") + (err ? err->message : "unknown error");
            std::fprintf(stderr, "%s\n", message.c_str());
            // GLib's message can contain the file path, whose bytes need not be UTF-8, while the
            // text may travel on to a page as JSON. The raw message is still printed above; the
            // caller gets the plain one.
            if (!g_utf8_validate(message.c_str(), -1, nullptr)) message = "window state not saved";
            return fw::make_error("io", message);
        }
        // Cleared only here, so after a failed write on_exit tries once more.
        dirty_ = false;
        return {};
    }

    std::string path_;
    std::map<std::string, entry> states_;
    bool dirty_ = false;
};

}  // namespace

std::unique_ptr<fw::plugin> make_window_state_plugin() { return std::make_unique<window_state_plugin>(); }

}  // namespace tovik::plugins
