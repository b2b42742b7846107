// File watches over GIO's file monitors.
#include "desktop.hpp"

#include "gobject.hpp"

#include <gio/gio.h>

#include <optional>

namespace tovik::fw::gtk {

namespace {

// Gives an empty string for a missing file or one without a local path, so a change that involves
// one file has an empty second path.
std::string path_of(GFile* file) {
    const g_char_ptr path(file ? g_file_get_path(file) : nullptr);
    return path ? path.get() : "";
}

std::optional<file_change_kind> kind_of(GFileMonitorEvent event) {
    switch (event) {
        // Moves across the edge of a watched directory look like a creation or a removal from
        // inside it; only a move within it is a rename. GIO reports these events because watch()
        // asks for G_FILE_MONITOR_WATCH_MOVES.
        case G_FILE_MONITOR_EVENT_CREATED:
        case G_FILE_MONITOR_EVENT_MOVED_IN: return file_change_kind::created;
        case G_FILE_MONITOR_EVENT_CHANGED: return file_change_kind::modified;
        case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED: return file_change_kind::attributes;
        case G_FILE_MONITOR_EVENT_DELETED:
        case G_FILE_MONITOR_EVENT_MOVED_OUT: return file_change_kind::removed;
        case G_FILE_MONITOR_EVENT_RENAMED: return file_change_kind::renamed;
        default: return std::nullopt;  // change hints and unmounts carry nothing new
    }
}

// One running watch. Its address is the signal's user data, so it must neither be copied nor moved
// while connected.
class monitor_watch final : public file_watch {
public:
    monitor_watch(g_object_ptr<GFileMonitor> monitor, std::function<void(const file_change&)> changed)
        : monitor_(std::move(monitor)), changed_(std::move(changed)) {
        // Connected last, once the callback member that on_changed uses has been initialised.
        handler_ = g_signal_connect(monitor_.get(), "changed", G_CALLBACK(on_changed), this);
    }
    // The handler goes before the monitor, so that no change arrives for a
    // watch that no longer exists.
    ~monitor_watch() override {
        g_signal_handler_disconnect(monitor_.get(), handler_);
        g_file_monitor_cancel(monitor_.get());
    }
    monitor_watch(const monitor_watch&) = delete;
    monitor_watch& operator=(const monitor_watch&) = delete;

private:
    static void on_changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event, gpointer data) {
        auto kind = kind_of(event);
        // Events without a mapped kind are dropped before any path is built.
        if (!kind) return;
        static_cast<monitor_watch*>(data)->changed_(file_change{*kind, path_of(file), path_of(other)});
    }

    g_object_ptr<GFileMonitor> monitor_;
    std::function<void(const file_change&)> changed_;
    gulong handler_ = 0;
};

class monitor_watcher final : public file_watcher {
public:
    result<std::unique_ptr<file_watch>> watch(const std::string& path,
                                             std::function<void(const file_change&)> changed) override {
        const g_object_ptr<GFile> file(g_file_new_for_path(path.c_str()));
        GError* raw_error = nullptr;
        g_object_ptr<GFileMonitor> monitor(g_file_monitor(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &raw_error));
        // Wrapped only after the call has filled in the raw pointer, so the error is freed on
        // every return path.
        const g_error_ptr err(raw_error);
        if (!monitor) {
            std::string reason = err ? err->message : "unknown error";
            // A reason that is not valid UTF-8 is replaced as a whole by fixed text.
            if (!g_utf8_validate(reason.c_str(), -1, nullptr)) reason = "the system refused";
            return make_error("io", reason);
        }
        // The caller owns the watch, and destroying it ends the monitoring.
        return std::unique_ptr<file_watch>(std::make_unique<monitor_watch>(std::move(monitor), std::move(changed)));
    }
};

}  // namespace

std::unique_ptr<file_watcher> make_file_watcher() { return std::make_unique<monitor_watcher>(); }

}  // namespace tovik::fw::gtk
