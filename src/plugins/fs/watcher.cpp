#include "plugins/fs/watcher.hpp"

#include "framework/gtk/gobject.hpp"
#include "plugins/fs/request.hpp"

#include <gio/gio.h>
#include <sys/stat.h>

namespace tovik::plugins::fs {

namespace {

// Folders one watch may follow at most; a recursive watch of a huge tree
// stops adding folders there rather than exhausting the system's watches.
constexpr std::size_t max_watched_folders = 1024;

std::string path_of(GFile* file) {
    const fw::gtk::GCharPtr path(file ? g_file_get_path(file) : nullptr);
    return path ? path.get() : "";
}

}  // namespace

Watcher::Watcher(fw::App& app, const PathScope& scope, std::string window, std::uint32_t channel, bool recursive)
    : app_(app), scope_(scope), window_(std::move(window)), channel_(channel), recursive_(recursive) {}

Watcher::~Watcher() {
    // Signal handlers are disconnected before the monitors go, so that no
    // change arrives for a watcher that no longer exists.
    for (auto& [path, monitor] : monitors_) {
        g_signal_handlers_disconnect_by_data(monitor, this);
        g_file_monitor_cancel(monitor);
        g_object_unref(monitor);
    }
}

fw::Result<void> Watcher::add(const std::string& path) {
    if (monitors_.size() >= max_watched_folders || monitors_.count(path)) return {};
    const fw::gtk::GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GError* raw_error = nullptr;
    GFileMonitor* monitor = g_file_monitor(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &raw_error);
    const fw::gtk::GErrorPtr error(raw_error);
    if (!monitor) return fw::make_error("io", "cannot watch " + utf8(path) + ": " + utf8(error ? error->message : "unknown error"));
    g_signal_connect(monitor, "changed", G_CALLBACK(on_changed), this);
    monitors_.emplace(path, monitor);
    if (recursive_ && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) add_children(path);
    return {};
}

void Watcher::add_children(const std::string& folder) {
    GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir) return;
    while (const gchar* name = g_dir_read_name(dir)) {
        const std::string child = folder + "/" + name;
        struct stat st {};
        // Links are not followed: their targets were not picked.
        if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && scope_.is_allowed(child)) (void)add(child);
    }
    g_dir_close(dir);
}

void Watcher::on_changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event, gpointer data) {
    auto* self = static_cast<Watcher*>(data);
    const char* type = nullptr;
    switch (event) {
        case G_FILE_MONITOR_EVENT_CREATED:
        case G_FILE_MONITOR_EVENT_MOVED_IN: type = "create"; break;
        case G_FILE_MONITOR_EVENT_CHANGED: type = "modify"; break;
        case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED: type = "attributes"; break;
        case G_FILE_MONITOR_EVENT_DELETED:
        case G_FILE_MONITOR_EVENT_MOVED_OUT: type = "remove"; break;
        case G_FILE_MONITOR_EVENT_RENAMED: type = "rename"; break;
        default: return;  // change hints and unmounts carry nothing new
    }
    json paths = json::array();
    for (const std::string& path : {path_of(file), path_of(other)}) {
        if (path.empty()) continue;
        if (!self->scope_.is_allowed(path)) return;
        paths.push_back(utf8(path));
    }
    if (paths.empty()) return;
    if (self->recursive_ && (event == G_FILE_MONITOR_EVENT_CREATED || event == G_FILE_MONITOR_EVENT_MOVED_IN ||
                             event == G_FILE_MONITOR_EVENT_RENAMED)) {
        const std::string created = path_of(event == G_FILE_MONITOR_EVENT_RENAMED ? other : file);
        struct stat st {};
        if (::lstat(created.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) (void)self->add(created);
    }
    self->app_.run_page_callback(self->window_, self->channel_, json{{"type", type}, {"paths", paths}});
}

// Watchers are destroyed where they were made: on the main thread.
void destroy_on_main(std::shared_ptr<Watcher> watcher) {
    if (!watcher) return;
    fw::App& app = watcher->app();
    app.run_on_main([w = std::move(watcher)]() mutable { w.reset(); });
}

}  // namespace tovik::plugins::fs
