#include "plugins/window_state/plugin.hpp"

#include "framework/gtk/gobject.hpp"
#include "framework/screen.hpp"
#include "plugins/plugins.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace tovik::plugins {

namespace window_state {

std::map<std::string, Entry> parse(std::string_view text) {
    std::map<std::string, Entry> states;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return states;
    for (auto& item : doc.items()) {
        // A plain reference, not a structured binding: the lambdas below
        // capture it.
        const std::string& label = item.key();
        const nlohmann::json& value = item.value();
        if (!value.is_object()) continue;
        Entry e;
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
        e.has_position = hx && hy;
        bool_of("maximized", e.maximized);
        bool_of("visible", e.visible);
        bool_of("decorated", e.decorated);
        bool_of("fullscreen", e.fullscreen);
        states[label] = e;
    }
    return states;
}

std::string serialize(const std::map<std::string, Entry>& states) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [label, e] : states) {
        nlohmann::json entry = {{"width", e.width},         {"height", e.height},       {"maximized", e.maximized},
                                {"visible", e.visible},     {"decorated", e.decorated}, {"fullscreen", e.fullscreen}};
        if (e.has_position) {
            entry["x"] = e.x;
            entry["y"] = e.y;
        }
        doc[label] = std::move(entry);
    }
    return doc.dump(2);
}

unsigned flags_from_args(const nlohmann::json& args) {
    if (!args.is_object()) return all_flags;
    auto it = args.find("flags");
    if (it == args.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) return all_flags;
    return static_cast<unsigned>(it->get<std::int64_t>() & all_flags);
}

}  // namespace window_state

namespace {

using window_state::Entry;

class WindowStatePlugin final : public fw::Plugin {
public:
    std::string_view name() const override { return "window-state"; }

    void on_start(fw::App& app) override {
        path_ = app.config_dir() + "/" + std::string(window_state::state_file_name);
        gchar* contents = nullptr;
        gsize length = 0;
        if (g_file_get_contents(path_.c_str(), &contents, &length, nullptr)) {
            const fw::gtk::GCharPtr owned(contents);
            states_ = window_state::parse(std::string_view(contents, length));
        }
    }

    void on_window_created(fw::App&, fw::Window& window) override { restore(window, window_state::all_flags); }

    // Page commands: "plugin:window-state|filename" → the state file's name;
    // "restore_state" {label, flags} → null, the saved state of that window
    // applied again (only the parts named in `flags`); "save_window_state"
    // {flags} → null, every open window's state captured and written now.
    // Flags are the sum of size 1, position 2, maximized 4, visible 8,
    // decorations 16, full screen 32; missing means all six. The file always
    // keeps all six parts, whatever a save call's flags say.
    bool handle_command(fw::App& app, fw::Invoke&& call) override {
        if (call.command == "filename") {
            call.reply.resolve(std::string(window_state::state_file_name));
            return true;
        }
        if (call.command == "restore_state") {
            auto label = call.args.is_object() ? call.args.find("label") : call.args.end();
            if (!call.args.is_object() || label == call.args.end() || !label->is_string()) {
                call.reply.reject("invalid args `label` for command `restore_state`: expected the window label as text");
                return true;
            }
            const unsigned flags = window_state::flags_from_args(call.args);
            // Windows belong to the event loop's thread, as does states_.
            app.run_on_main([this, &app, label = label->get<std::string>(), flags, reply = call.reply] {
                fw::Window* window = app.get_webview_window(label);
                if (!window) return reply.reject("window not found: " + label);
                restore(*window, flags);
                reply.resolve(nullptr);
            });
            return true;
        }
        if (call.command == "save_window_state") {
            app.run_on_main([this, &app, reply = call.reply] {
                for (const auto& config : app.context().windows)
                    if (fw::Window* window = app.get_webview_window(config.label)) capture(*window);
                auto saved = save();
                if (!saved) return reply.reject(saved.error().message);
                reply.resolve(nullptr);
            });
            return true;
        }
        return false;
    }

    void on_window_event(fw::App&, fw::Window& window, fw::WindowEvent event) override {
        switch (event) {
            case fw::WindowEvent::moved:
            case fw::WindowEvent::resized:
            case fw::WindowEvent::state_changed: capture(window); break;
            case fw::WindowEvent::close_requested:
                capture(window);
                (void)save();
                break;
            case fw::WindowEvent::destroyed: break;
        }
    }

    void on_exit(fw::App&) override {
        if (dirty_) (void)save();
    }

private:
    void capture(fw::Window& window) {
        Entry& e = states_[window.label()];
        e.maximized = window.is_maximized();
        e.fullscreen = window.is_fullscreen();
        e.decorated = window.is_decorated();
        e.visible = window.is_visible();
        // While maximized or full screen the geometry is the screen's; keep
        // the last normal one so that restoring and un-maximizing works.
        if (!e.maximized && !e.fullscreen && e.visible) {
            const fw::Size size = window.inner_size();
            const fw::Position pos = window.outer_position();
            if (size.width > 0 && size.height > 0) {
                e.width = size.width;
                e.height = size.height;
                e.x = pos.x;
                e.y = pos.y;
                e.has_position = true;
            }
        }
        dirty_ = true;
    }

    void restore(fw::Window& window, unsigned flags) {
        auto it = states_.find(window.label());
        if (it == states_.end()) return;  // first start: the configured size, centred
        const Entry& e = it->second;
        using namespace window_state;
        if ((flags & flag_decorations) && !e.decorated) window.set_decorated(false);
        if ((flags & flag_size) && e.width > 0 && e.height > 0) window.set_size({e.width, e.height});
        if ((flags & flag_position) && e.has_position && fw::rect_on_some_monitor(e.x, e.y, e.width, e.height))
            window.set_position({e.x, e.y});
        if ((flags & flag_maximized) && e.maximized) window.set_maximized(true);
        if ((flags & flag_fullscreen) && e.fullscreen) window.set_fullscreen(true);
        if ((flags & flag_visible) && !e.visible) window.hide();
    }

    fw::Result<void> save() {
        const std::string text = window_state::serialize(states_);
        g_mkdir_with_parents(fw::gtk::GCharPtr(g_path_get_dirname(path_.c_str())).get(), 0700);
        GError* raw_error = nullptr;
        // Written to a temporary file and renamed over the old one.
        const bool written = g_file_set_contents(path_.c_str(), text.c_str(), static_cast<gssize>(text.size()), &raw_error);
        const fw::gtk::GErrorPtr error(raw_error);
        if (!written) {
            std::string message = std::string("window state not saved: ") + (error ? error->message : "unknown error");
            std::fprintf(stderr, "%s\n", message.c_str());
            if (!g_utf8_validate(message.c_str(), -1, nullptr)) message = "window state not saved";
            return fw::make_error("io", message);
        }
        dirty_ = false;
        return {};
    }

    std::string path_;
    std::map<std::string, Entry> states_;
    bool dirty_ = false;
};

}  // namespace

std::unique_ptr<fw::Plugin> make_window_state_plugin() { return std::make_unique<WindowStatePlugin>(); }

}  // namespace tovik::plugins
