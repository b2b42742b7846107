// File watches over GIO's file monitors.
#include "desktop.hpp"

#include "gobject.hpp"

#include <gio/gio.h>

#include <optional>

namespace tovik::fw::gtk {

namespace {

std::string path_of(GFile* file) {
    const GCharPtr path(file ? g_file_get_path(file) : nullptr);
    return path ? path.get() : "";
}

std::optional<FileChangeKind> kind_of(GFileMonitorEvent event) {
    switch (event) {
        case G_FILE_MONITOR_EVENT_CREATED:
        case G_FILE_MONITOR_EVENT_MOVED_IN: return FileChangeKind::created;
        case G_FILE_MONITOR_EVENT_CHANGED: return FileChangeKind::modified;
        case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED: return FileChangeKind::attributes;
        case G_FILE_MONITOR_EVENT_DELETED:
        case G_FILE_MONITOR_EVENT_MOVED_OUT: return FileChangeKind::removed;
        case G_FILE_MONITOR_EVENT_RENAMED: return FileChangeKind::renamed;
        default: return std::nullopt;  // change hints and unmounts carry nothing new
    }
}

class MonitorWatch final : public FileWatch {
public:
    MonitorWatch(GObjectPtr<GFileMonitor> monitor, std::function<void(const FileChange&)> changed)
        : monitor_(std::move(monitor)), changed_(std::move(changed)) {
        handler_ = g_signal_connect(monitor_.get(), "changed", G_CALLBACK(on_changed), this);
    }
    // The handler goes before the monitor, so that no change arrives for a
    // watch that no longer exists.
    ~MonitorWatch() override {
        g_signal_handler_disconnect(monitor_.get(), handler_);
        g_file_monitor_cancel(monitor_.get());
    }
    MonitorWatch(const MonitorWatch&) = delete;
    MonitorWatch& operator=(const MonitorWatch&) = delete;

private:
    static void on_changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event, gpointer data) {
        auto kind = kind_of(event);
        if (!kind) return;
        static_cast<MonitorWatch*>(data)->changed_(FileChange{*kind, path_of(file), path_of(other)});
    }

    GObjectPtr<GFileMonitor> monitor_;
    std::function<void(const FileChange&)> changed_;
    gulong handler_ = 0;
};

class MonitorWatcher final : public FileWatcher {
public:
    Result<std::unique_ptr<FileWatch>> watch(const std::string& path,
                                             std::function<void(const FileChange&)> changed) override {
        const GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
        GError* raw_error = nullptr;
        GObjectPtr<GFileMonitor> monitor(g_file_monitor(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &raw_error));
        const GErrorPtr error(raw_error);
        if (!monitor) {
            std::string reason = error ? error->message : "unknown error";
            if (!g_utf8_validate(reason.c_str(), -1, nullptr)) reason = "the system refused";
            return make_error("io", reason);
        }
        return std::unique_ptr<FileWatch>(std::make_unique<MonitorWatch>(std::move(monitor), std::move(changed)));
    }
};

}  // namespace

std::unique_ptr<FileWatcher> make_file_watcher() { return std::make_unique<MonitorWatcher>(); }

}  // namespace tovik::fw::gtk
