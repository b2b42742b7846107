#include "plugins/fs/watcher.hpp"

#include "plugins/fs/request.hpp"

#include <filesystem>
#include <sys/stat.h>

namespace tovik::plugins::fs {

namespace {

// Folders one watch may follow at most; a recursive watch of a huge tree
// stops adding folders there rather than exhausting the system's watches.
constexpr std::size_t k_max_watched_folders = 1024;

// Links are not followed: their targets were not picked.
bool is_folder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const char* change_type(fw::file_change_kind which) {
    switch (which) {
        case fw::file_change_kind::created: return "create";
        case fw::file_change_kind::modified: return "modify";
        case fw::file_change_kind::attributes: return "attributes";
        case fw::file_change_kind::removed: return "remove";
        case fw::file_change_kind::renamed: return "rename";
    }
    return "modify";
}

}  // namespace

watcher::watcher(fw::app& host, const path_scope& scope, std::string win, std::uint32_t channel, bool recursive)
    : app_(host), scope_(scope), window_(std::move(win)), channel_(channel), recursive_(recursive) {}

fw::result<void> watcher::add(const std::string& path) {
    if (watches_.size() >= k_max_watched_folders || watches_.count(path)) return {};
    auto watch = app_.file_watcher().watch(path, [this](const fw::file_change& change) { on_changed(change); });
    if (!watch) return fw::make_error("io", "cannot watch " + utf8(path) + ": " + watch.error().message);
    watches_.emplace(path, std::move(watch).value());
    if (recursive_ && is_folder(path)) add_children(path);
    return {};
}

void watcher::add_children(const std::string& folder) {
    std::error_code err;
    for (std::filesystem::directory_iterator it(folder, err), end; !err && it != end; it.increment(err)) {
        const std::string child = it->path().string();
        if (is_folder(child) && scope_.is_allowed(child)) (void)add(child);
    }
}

void watcher::on_changed(const fw::file_change& change) {
    json paths = json::array();
    for (const std::string& path : {change.path, change.other}) {
        if (path.empty()) continue;
        if (!scope_.is_allowed(path)) return;
        paths.push_back(utf8(path));
    }
    if (paths.empty()) return;
    if (recursive_ && (change.kind == fw::file_change_kind::created || change.kind == fw::file_change_kind::renamed)) {
        const std::string& created = change.kind == fw::file_change_kind::renamed ? change.other : change.path;
        if (is_folder(created)) (void)add(created);
    }
    app_.run_page_callback(window_, channel_, json{{"type", change_type(change.kind)}, {"paths", paths}});
}

void destroy_on_main(std::shared_ptr<watcher> watcher) {
    if (!watcher) return;
    fw::app& host = watcher->app();
    host.run_on_main([w = std::move(watcher)]() mutable { w.reset(); });
}

}  // namespace tovik::plugins::fs
