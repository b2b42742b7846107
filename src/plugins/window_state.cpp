/*
 * Remembers how each window looked and puts it back at the next start, using a JSON file in the
 * configuration folder. The file is read once into a map keyed by window label; a newly created
 * window is adjusted from its entry, and later window events overwrite that entry. Writing happens
 * when a window is asked to close, and again at exit if changes are still unsaved. Reading must
 * come before the first window is created, or there is nothing to restore.
 */
#include "window_state.hpp"

#include "framework/screen.hpp"
#include "plugins.hpp"

#include <nlohmann/json.hpp>

#include <glib.h>

#include <cstdio>

namespace tovik::plugins {

namespace window_state {

// Tolerates damage piece by piece: text that is not a JSON object gives an empty map, a label
// whose value is not an object is skipped, and a missing or wrongly typed field keeps the value
// Entry starts with.
std::map<std::string, Entry> parse(std::string_view text) {
    std::map<std::string, Entry> states;
    // With exceptions off, bad text yields a discarded value, which the is_object test below turns
    // away.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return states;
    for (auto& [label, value] : doc.items()) {
        if (!value.is_object()) continue;
        Entry e;
        auto int_of = [&](const char* key, int& out) {
            auto it = value.find(key);
            // Only whole numbers count: 800 is taken, while 800.5 or "800" leaves out untouched
            // and returns false.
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
        // One coordinate alone is no position, so a file with x but no y restores the size only.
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
        // Leaving out x and y is how an unknown position is stored; parse then finds neither and
        // has_position stays false. Writing zeros would turn it into a real position at the
        // corner.
        if (e.has_position) {
            entry["x"] = e.x;
            entry["y"] = e.y;
        }
        doc[label] = std::move(entry);
    }
    return doc.dump(2);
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
        // A file that is absent or cannot be read leaves states_ empty, so windows open as
        // configured.
        if (g_file_get_contents(path_.c_str(), &contents, &length, nullptr)) {
            states_ = window_state::parse(std::string_view(contents, length));
            g_free(contents);
        }
    }

    void on_window_created(fw::App&, fw::Window& window) override {
        auto it = states_.find(window.label());
        if (it == states_.end()) return;  // first start: the configured size, centred
        const Entry& e = it->second;
        if (!e.decorated) window.set_decorated(false);
        if (e.width > 0 && e.height > 0) window.set_size({e.width, e.height});
        // A monitor may have been unplugged since the save. A window saved at x 2500 on a second
        // screen is not moved there when no monitor covers that rectangle any more.
        if (e.has_position && fw::rect_on_some_monitor(e.x, e.y, e.width, e.height))
            window.set_position({e.x, e.y});
        // Comes after size and position, so the normal geometry is already set when the window is
        // maximized.
        if (e.maximized) window.set_maximized(true);
        if (e.fullscreen) window.set_fullscreen(true);
        if (!e.visible) window.hide();
    }

    void on_window_event(fw::App&, fw::Window& window, fw::WindowEvent event) override {
        switch (event) {
            case fw::WindowEvent::moved:
            case fw::WindowEvent::resized:
            case fw::WindowEvent::state_changed: capture(window); break;
            case fw::WindowEvent::close_requested:
                capture(window);
                // Saved now, while the window can still be queried; destroyed captures nothing, so
                // the entry from this point stands.
                save();
                break;
            case fw::WindowEvent::destroyed: break;
        }
    }

    void on_exit(fw::App&) override {
        if (dirty_) save();
    }

private:
    void capture(fw::Window& window) {
        // Creates the entry on the first event of a window that the file did not mention.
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

    void save() {
        const std::string text = window_state::serialize(states_);
        GError* error = nullptr;
        // Written to a temporary file and renamed over the old one.
        if (!g_file_set_contents(path_.c_str(), text.c_str(), static_cast<gssize>(text.size()), &error)) {
            std::fprintf(stderr, "window state not saved: %s\n", error ? error->message : "unknown error");
            if (error) g_error_free(error);
            return;
        }
        // Reached only after a successful write; a failed one leaves the flag set, so on_exit
        // tries again.
        dirty_ = false;
    }

    std::string path_;
    std::map<std::string, Entry> states_;
    bool dirty_ = false;
};

}  // namespace

std::unique_ptr<fw::Plugin> make_window_state_plugin() { return std::make_unique<WindowStatePlugin>(); }

}  // namespace tovik::plugins
