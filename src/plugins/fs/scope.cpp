/*
 * Decides which paths the page may reach. Folder names such as $APPDATA are resolved to
 * directories, patterns are compiled against them into token lists, and a path is then tested
 * against the deny patterns, the allow patterns and the paths added at run time. The comparison is
 * purely textual, so callers must pass is_allowed a path that canonicalize has already resolved.
 * Pattern folders and run-time picks go through canonicalize too, which puts both sides in the
 * same form. The picks are shared between threads under a reader-writer lock.
 */
#include "plugins/fs/scope.hpp"

#include <glib.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tovik::plugins::fs {

namespace {

// The same limit the kernel applies, so that a link cycle ends in an error.
constexpr int k_max_symlink_hops = 40;

// Folds ASCII letters only and ignores the locale, so the result is the same on each system.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_separator(char c) { return c == '/' || c == '\\'; }

// Empty parts are dropped, so "//a///b/" gives "a" and "b". Inserting at the front keeps the parts
// in order ahead of what is already queued, which canonicalize needs for link targets.
void split_components(std::string_view path, std::deque<std::string>& out, bool at_front) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (at_front)
        out.insert(out.begin(), parts.begin(), parts.end());
    else
        out.insert(out.end(), parts.begin(), parts.end());
}

// "/a/b" gives "/a", while "/a" and the empty string both give the empty string, which stands for
// the root. This is why ".." at the root stays there.
std::string parent_of(const std::string& resolved) {
    const auto slash = resolved.rfind('/');
    if (slash == std::string::npos || slash == 0) return {};
    return resolved.substr(0, slash);
}

// A folder that is unset, empty or relative gets no entry, and patterns naming it then fail to
// compile. The names must be upper case, because path_pattern::compile looks them up in that form.
void put(folder_map& folders, const char* name, const char* path) {
    if (path && *path && path[0] == '/') folders.emplace(name, path);
}

void put(folder_map& folders, const char* name, const std::string& path) { put(folders, name, path.c_str()); }

std::string executable_dir() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    // readlink does not terminate its result, so the length it returns is used.
    std::string exe(buffer, static_cast<std::size_t>(n));
    return parent_of(exe);
}

}  // namespace

bool same_ascii_insensitive(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Special directories the user has not configured come back as null from GLib and are skipped by
// put.
folder_map resolve_folders(fw::app& host) {
    folder_map folders;
    put(folders, "APPCONFIG", host.config_dir());
    put(folders, "APPDATA", host.data_dir());
    put(folders, "APPLOCALDATA", host.local_data_dir());
    put(folders, "APPCACHE", host.cache_dir());
    put(folders, "APPLOG", host.log_dir());
    put(folders, "AUDIO", g_get_user_special_dir(G_USER_DIRECTORY_MUSIC));
    put(folders, "CACHE", g_get_user_cache_dir());
    put(folders, "CONFIG", g_get_user_config_dir());
    put(folders, "DATA", g_get_user_data_dir());
    put(folders, "LOCALDATA", g_get_user_data_dir());
    put(folders, "DESKTOP", g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP));
    put(folders, "DOCUMENT", g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS));
    put(folders, "DOWNLOAD", g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD));
    put(folders, "PICTURE", g_get_user_special_dir(G_USER_DIRECTORY_PICTURES));
    put(folders, "PUBLIC", g_get_user_special_dir(G_USER_DIRECTORY_PUBLIC_SHARE));
    put(folders, "TEMPLATE", g_get_user_special_dir(G_USER_DIRECTORY_TEMPLATES));
    put(folders, "VIDEO", g_get_user_special_dir(G_USER_DIRECTORY_VIDEOS));
    put(folders, "HOME", g_get_home_dir());
    put(folders, "TEMP", g_get_tmp_dir());
    put(folders, "RUNTIME", g_get_user_runtime_dir());
    put(folders, "LOG", g_get_user_state_dir());
    put(folders, "FONT", std::string(g_get_user_data_dir()) + "/fonts");
    // A relative XDG_BIN_HOME is dropped by put without trying ~/.local/bin, which is used only
    // when the variable is unset.
    if (const char* bin = g_getenv("XDG_BIN_HOME"))
        put(folders, "EXE", bin);
    else
        put(folders, "EXE", std::string(g_get_home_dir()) + "/.local/bin");
    put(folders, "RESOURCE", executable_dir());
    return folders;
}

std::optional<std::string> base_folder(const folder_map& folders, std::string_view name) {
    // The "$" is optional and case does not matter, so "$APPDATA" and "appdata" find the same
    // folder. The path is returned as stored, with its links unresolved.
    if (!name.empty() && name.front() == '$') name.remove_prefix(1);
    for (const auto& [key, path] : folders)
        if (same_ascii_insensitive(key, name)) return path;
    return std::nullopt;
}

std::vector<std::string> default_global_patterns() {
    const std::vector<std::string> host = {"$APPCONFIG",   "$APPCONFIG/*",   "$APPDATA",  "$APPDATA/*",
                                          "$APPLOCALDATA", "$APPLOCALDATA/*", "$APPCACHE", "$APPCACHE/*",
                                          "$APPLOG",      "$APPLOG/*"};
    std::vector<std::string> all;
    all.insert(all.end(), host.begin(), host.end());
    all.insert(all.end(), host.begin(), host.end());
    for (int i = 0; i < 2; ++i) {
        all.emplace_back("$APPDATA");
        all.emplace_back("$APPDATA/*");
    }
    return all;
}

// An entry is either the pattern itself or an object holding it under "path"; entries of another
// shape are skipped.
std::vector<std::string> patterns_from_entries(const std::vector<nlohmann::json>& entries) {
    std::vector<std::string> patterns;
    for (const auto& entry : entries) {
        if (entry.is_string()) {
            patterns.push_back(entry.get<std::string>());
        } else if (entry.is_object()) {
            auto it = entry.find("path");
            if (it != entry.end() && it->is_string()) patterns.push_back(it->get<std::string>());
        }
    }
    return patterns;
}

fw::result<std::string> canonicalize(std::string_view path, bool follow_final) {
    if (path.empty()) return fw::make_error("path", "the path is empty");
    if (path.find('\0') != std::string_view::npos) return fw::make_error("path", "the path contains a NUL byte");
    if (path.front() != '/') return fw::make_error("path", "the path is not absolute");

    std::deque<std::string> todo;
    split_components(path, todo, false);
    // `resolved` never ends with "/"; empty stands for the root.
    std::string resolved;
    int hops = 0;
    while (!todo.empty()) {
        std::string component = std::move(todo.front());
        todo.pop_front();
        if (component == ".") continue;
        // The parent is taken after earlier links are resolved, as the kernel does: if /a/l links
        // to /b/c, then "/a/l/../f" becomes "/b/f", not "/a/f".
        if (component == "..") {
            resolved = parent_of(resolved);
            continue;
        }
        std::string next = resolved + "/" + component;
        const bool last = todo.empty();
        struct stat info {};
        if ((!last || follow_final) && ::lstat(next.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            // Hops are counted over the whole path, not per component: the 40th link is still
            // followed and the 41st fails.
            if (++hops > k_max_symlink_hops) return fw::make_error("path", "too many levels of symbolic links");
            // Links under /proc report a size of 0, so those get a buffer of PATH_MAX bytes; the
            // string is cut to the real length afterwards.
            std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
            const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
            if (n < 0) return fw::make_error("path", "a symbolic link in the path cannot be read");
            target.resize(static_cast<std::size_t>(n));
            if (target.empty()) return fw::make_error("path", "a symbolic link in the path is empty");
            // An absolute target starts again at the root; a relative one is
            // read from the folder that holds the link.
            if (target.front() == '/') resolved.clear();
            // The target's parts go before the remaining ones and may themselves be links or "..".
            // With /a/l linking to "../b", "/a/l/c" leaves "/a" resolved and "..", "b", "c"
            // queued, which ends as "/b/c".
            split_components(target, todo, true);
            continue;
        }
        // Components that do not exist (yet) are taken as written: a file
        // about to be created has no link to follow.
        resolved = std::move(next);
    }
    return resolved.empty() ? std::string("/") : resolved;
}

// Returns nothing for a pattern that starts with neither a known folder name nor a separator. Only
// the named folder is canonicalized, once, at this point; the rest of the pattern is taken as
// written.
std::optional<path_pattern> path_pattern::compile(std::string_view pattern, const folder_map& folders) {
    path_pattern compiled;
    compiled.text_ = std::string(pattern);
    std::string_view rest = pattern;
    if (!rest.empty() && rest.front() == '$') {
        std::size_t end = 1;
        while (end < rest.size() && ((rest[end] >= 'A' && rest[end] <= 'Z') || (rest[end] >= 'a' && rest[end] <= 'z')))
            ++end;
        std::string name(rest.substr(1, end - 1));
        // Names may be written in any case, but the map's keys are upper case.
        for (auto& c : name) c = static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
        auto it = folders.find(name);
        if (it == folders.end()) return std::nullopt;
        // The folder is matched as the canonical paths it will be compared
        // with, so a folder reached through a link still matches.
        auto folder = canonicalize(it->second);
        if (!folder) return std::nullopt;
        std::string literal = folder.value();
        // The remaining pattern brings its own leading "/", so keeping the root's would make "//",
        // which no canonical path contains.
        if (literal == "/") literal.clear();
        // The folder is added as literal tokens, so a "*" or "?" in its real name matches only
        // itself.
        for (char c : literal) compiled.tokens_.push_back({kind::literal, c});
        rest.remove_prefix(end);
    } else if (rest.empty() || !is_separator(rest.front())) {
        return std::nullopt;
    }

    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '*') {
            const bool double_star = i + 1 < rest.size() && rest[i + 1] == '*';
            const bool starts_component = i == 0 || is_separator(rest[i - 1]);
            const bool ends_component = i + 2 >= rest.size() || is_separator(rest[i + 2]);
            if (double_star && starts_component && ends_component) {
                compiled.tokens_.push_back({kind::any_components, 0});
                ++i;
                // "**/" takes its separator with it, so that it may also
                // stand for no component at all.
                if (i + 1 < rest.size()) ++i;
                continue;
            }
            if (double_star) ++i;  // "**" inside a name is the same as "*"
            compiled.tokens_.push_back({kind::any_run, 0});
        } else if (c == '?') {
            compiled.tokens_.push_back({kind::any_char, 0});
        } else {
            // A backslash in a pattern is stored as "/", the separator that canonical paths use.
            compiled.tokens_.push_back({kind::literal, is_separator(c) ? '/' : c});
        }
    }
    return compiled;
}

bool path_pattern::matches(std::string_view path) const { return match_from(0, path, 0); }

// Literals and "?" advance in the loop; the other wildcards recurse with the next token for each
// place they could end. Each recursion moves to a later token, so the depth is bounded by the
// number of wildcards.
bool path_pattern::match_from(std::size_t ti, std::string_view path, std::size_t pi) const {
    while (ti < tokens_.size()) {
        const token& tok = tokens_[ti];
        switch (tok.kind) {
            case kind::literal:
                // Paths compare exactly: this file system tells "Data" and
                // "data" apart, so a scope must too.
                if (pi >= path.size() || path[pi] != tok.ch) return false;
                ++ti;
                ++pi;
                break;
            case kind::any_char:
                if (pi >= path.size() || is_separator(path[pi])) return false;
                ++ti;
                ++pi;
                break;
            case kind::any_run:
                // Shortest first; a run stops at the next separator.
                for (std::size_t end = pi;; ++end) {
                    if (match_from(ti + 1, path, end)) return true;
                    if (end >= path.size() || is_separator(path[end])) return false;
                }
            case kind::any_components: {
                const bool trailing = ti + 1 == tokens_.size();
                if (trailing) return pi < path.size();  // "/**": at least one name below
                // "**/": zero or more whole components, each ending in "/".
                if (match_from(ti + 1, path, pi)) return true;
                for (std::size_t i = pi; i < path.size(); ++i)
                    if (path[i] == '/' && i > pi && match_from(ti + 1, path, i + 1)) return true;
                return false;
            }
        }
    }
    // The whole path must be used up: the pattern "/d/a" does not cover "/d/a/b".
    return pi == path.size();
}

// Patterns that do not compile, for example because their folder is not set, are left out without
// an error.
path_scope::path_scope(const std::vector<std::string>& allow, const std::vector<std::string>& deny,
                     const folder_map& folders) {
    for (const auto& p : allow)
        if (auto compiled = path_pattern::compile(p, folders)) allow_.push_back(std::move(*compiled));
    for (const auto& p : deny)
        if (auto compiled = path_pattern::compile(p, folders)) deny_.push_back(std::move(*compiled));
}

// A path that cannot be canonicalized leaves the scope unchanged, and the caller is not told. The
// file system is consulted before the lock is taken, so a slow disk does not hold up readers.
void path_scope::allow_file(std::string_view path) {
    auto canonical = canonicalize(path);
    if (!canonical) return;
    std::unique_lock lock(picks_mutex_);
    picks_.push_back({std::move(canonical.value()), pick_kind::file});
}

// The folder itself becomes allowed along with its contents; `recursive` decides whether that
// reaches beyond direct children.
void path_scope::allow_directory(std::string_view path, bool recursive) {
    auto canonical = canonicalize(path);
    if (!canonical) return;
    std::unique_lock lock(picks_mutex_);
    picks_.push_back({std::move(canonical.value()), recursive ? pick_kind::directory_recursive : pick_kind::directory});
}

// Deny is tested first and therefore overrides both allow patterns and picks; a path that nothing
// matches is refused. The pattern lists are read without a lock, which only the picks take, so
// code that changes them after construction would need its own locking.
bool path_scope::is_allowed(std::string_view path) const {
    for (const auto& d : deny_)
        if (d.matches(path)) return false;
    for (const auto& a : allow_)
        if (a.matches(path)) return true;

    std::shared_lock lock(picks_mutex_);
    for (const auto& pick : picks_) {
        // An exact match is enough for each kind of pick, including the folder itself.
        if (pick.path == path) return true;
        if (pick.kind == pick_kind::file) continue;
        // Below the picked folder: "/x" for a direct child, anything deeper
        // only for a recursive pick.
        const std::string_view folder = pick.path == "/" ? std::string_view() : std::string_view(pick.path);
        // The length test keeps the index in range, and the separator test keeps a pick of "/d"
        // from covering "/data". For "/d/x" the part below is "x"; "/d/x/y" leaves "x/y", which
        // needs a recursive pick.
        if (path.size() <= folder.size() + 1 || path[folder.size()] != '/') continue;
        if (path.substr(0, folder.size()) != folder) continue;
        const std::string_view below = path.substr(folder.size() + 1);
        if (pick.kind == pick_kind::directory_recursive || below.find('/') == std::string_view::npos) return true;
    }
    return false;
}

// Gives null when there is no "fs" plugin or it does not implement scope_holder, so callers must
// check. The scope stays with its holder and must not be deleted.
path_scope* scope_of(fw::app& host) {
    auto* holder = dynamic_cast<scope_holder*>(host.plugin("fs"));
    return holder ? &holder->scope(host) : nullptr;
}

}  // namespace tovik::plugins::fs
