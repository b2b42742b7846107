#include "plugins/fs/watcher.hpp"

#include "plugins/fs/request.hpp"

#include <filesystem>
#include <sys/stat.h>

namespace tovik::plugins::fs {

namespace {

// Folders one watch may follow at most; a recursive watch of a huge tree
// stops adding folders there rather than exhausting the system's watches.
constexpr std::size_t max_watched_folders = 1024;

// Links are not followed: their targets were not picked.
bool is_folder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const char* change_type(fw::FileChangeKind kind) {
    switch (kind) {
        case fw::FileChangeKind::created: return "create";
        case fw::FileChangeKind::modified: return "modify";
        case fw::FileChangeKind::attributes: return "attributes";
        case fw::FileChangeKind::removed: return "remove";
        case fw::FileChangeKind::renamed: return "rename";
    }
    return "modify";
}

}  // namespace

Watcher::Watcher(fw::App& app, const PathScope& scope, std::string window, std::uint32_t channel, bool recursive)
    : app_(app), scope_(scope), window_(std::move(window)), channel_(channel), recursive_(recursive) {}

fw::Result<void> Watcher::add(const std::string& path) {
    if (watches_.size() >= max_watched_folders || watches_.count(path)) return {};
    auto watch = app_.file_watcher().watch(path, [this](const fw::FileChange& change) { on_changed(change); });
    if (!watch) return fw::make_error("io", "cannot watch " + utf8(path) + ": " + watch.error().message);
    watches_.emplace(path, std::move(watch).value());
    if (recursive_ && is_folder(path)) add_children(path);
    return {};
}

void Watcher::add_children(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string child = it->path().string();
        if (is_folder(child) && scope_.is_allowed(child)) (void)add(child);
    }
}

void Watcher::on_changed(const fw::FileChange& change) {
    json paths = json::array();
    for (const std::string& path : {change.path, change.other}) {
        if (path.empty()) continue;
        if (!scope_.is_allowed(path)) return;
        paths.push_back(utf8(path));
    }
    if (paths.empty()) return;
    if (recursive_ && (change.kind == fw::FileChangeKind::created || change.kind == fw::FileChangeKind::renamed)) {
        const std::string& created = change.kind == fw::FileChangeKind::renamed ? change.other : change.path;
        if (is_folder(created)) (void)add(created);
    }
    app_.run_page_callback(window_, channel_, json{{"type", change_type(change.kind)}, {"paths", paths}});
}

void destroy_on_main(std::shared_ptr<Watcher> watcher) {
    if (!watcher) return;
    fw::App& app = watcher->app();
    app.run_on_main([w = std::move(watcher)]() mutable { w.reset(); });
}

}  // namespace tovik::plugins::fs
