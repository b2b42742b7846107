// Reads, writes and lists files for the pages within the allowed scope.
//
// Page contract. Every command is "plugin:fs|<name>" with a JSON object of
// arguments, unless noted. A path is either absolute, or relative to a base
// folder named in `options.baseDir` by its folder variable ("AppData",
// "APPDATA" or "$APPDATA"; also AppConfig, AppLocalData, AppCache, AppLog,
// Document, Download, Desktop, Picture, Home, Temp, ...). "file://"
// addresses are accepted as paths. Whatever the path, it must lie inside the
// scope (scope.hpp) or the call fails with "forbidden path: ...".
//
//   read_file        {path, options?:{baseDir}}            → the bytes (raw reply)
//   read_text_file   {path, options?:{baseDir}}            → the text (JSON string; UTF-8, a BOM is dropped)
//   write_file       raw body = the bytes, header "path" = the path and
//                    header "options" = the options as JSON, both
//                    percent-encoded; or JSON {path, data:[byte values],
//                    options?}                             → null
//   write_text_file  the same with the text as the raw body (UTF-8), or
//                    JSON {path, data:"text", options?}    → null
//       write options: {baseDir, append=false, create=true, createNew=false,
//       mode}. Without append the file is replaced atomically: a failed
//       write leaves the old content whole.
//   read_dir         {path, options?:{baseDir}}            → [{name, isDirectory, isFile, isSymlink}]
//   mkdir            {path, options?:{baseDir, recursive=false, mode}} → null
//   exists           {path, options?:{baseDir}}            → true / false
//   stat, lstat      {path, options?:{baseDir}}            → FileInfo
//   size             {path, options?:{baseDir}}            → bytes (a folder: everything below it)
//   remove           {path, options?:{baseDir, recursive=false}} → null
//   rename           {oldPath, newPath, options?:{oldPathBaseDir, newPathBaseDir}} → null
//   copy_file        {fromPath, toPath, options?:{fromPathBaseDir, toPathBaseDir}} → null
//   truncate         {path, len=0, options?:{baseDir}}     → null
//   create           {path, options?:{baseDir}}            → rid (a number)
//   open             {path, options?:{baseDir, read, write, append, truncate,
//                    create, createNew, mode}}             → rid
//   read             {rid, len}                            → up to len bytes (raw reply; empty at the end)
//   write            raw body with header "rid", or JSON {rid, data:[byte values]} → bytes written
//   seek             {rid, offset, whence: 0 start | 1 current | 2 end} → the new position
//   fstat            {rid}                                 → FileInfo
//   ftruncate        {rid, len=0}                          → null
//   read_text_file_lines      {path, options?:{baseDir}}   → rid
//   read_text_file_lines_next {rid}                        → the next line (JSON string) or null at the end
//   watch            {paths:[path, ...], options?:{baseDir, recursive=false},
//                    onEvent: a page callback id} → rid; every change runs the
//                    callback with {type: "create"|"modify"|"attributes"|
//                    "remove"|"rename", paths: [path] or [old, new]}
//   unwatch          {rid}                                 → null
//   "plugin:resources|close" {rid} closes a resource (close_fs_resource).
//
// FileInfo: {isFile, isDirectory, isSymlink, size, mtime, atime, birthtime,
// readonly, fileAttributes, dev, ino, mode, nlink, uid, gid, rdev, blksize,
// blocks}; times are milliseconds since 1970 (birthtime and fileAttributes
// null).
#include "plugins/fs/plugin.hpp"

#include "framework/gtk/gobject.hpp"
#include "plugins/fs/files.hpp"
#include "plugins/fs/request.hpp"
#include "plugins/fs/scope.hpp"
#include "plugins/fs/watcher.hpp"
#include "plugins/plugins.hpp"

#include <gio/gio.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace tovik::plugins {

namespace fs {

namespace {

// 64 MiB (67108864 bytes): the most one `read` returns, and the limit on what a line reader
// gathers while it looks for a line end.
constexpr std::size_t k_max_read_chunk = std::size_t{64} << 20;

// nftw reports through plain function pointers, so the running walk keeps
// its state in thread-local variables (every walk runs on one task thread).
thread_local std::uint64_t walk_total = 0;
// Stays 0 unless remove_entry failed, which lets `remove` tell a failed entry from an nftw call
// that failed by itself.
thread_local int walk_errno = 0;
thread_local std::string walk_failed_path;

// Adds up files and links only. Folders add nothing, and for an entry nftw could not stat the
// contents of `st` are undefined, so the type is tested first. A file of 100 bytes beside a link
// whose target name has 5 characters gives 105.
int add_size(const char*, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_F || type == FTW_SL) walk_total += static_cast<std::uint64_t>(st->st_size);
    return 0;
}

// Records the first failure and returns 1, which makes nftw stop at once. The error number is
// saved here because later calls inside nftw may change errno before `remove` reads it.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
    if (::remove(path) != 0) {
        walk_errno = errno;
        walk_failed_path = path;
        return 1;
    }
    return 0;
}

// An open file or a line reader the page holds by id.
struct resource {
    // Held while a command uses the descriptor, because commands for one id can run on several
    // task threads and share its file position, `pending` and `at_end`. `path` and `lines` are set
    // before the resource gets its id and do not change afterwards, so they may be read without
    // it.
    std::mutex mutex;
    int fd = -1;
    std::string path;
    bool lines = false;
    std::string pending;  // line reader: bytes read past the last line
    // Set by the first read that returns 0 bytes; whatever is still in `pending` then counts as
    // the last line.
    bool at_end = false;
    // Runs when the last shared_ptr goes, so closing an id during a running read or write does not
    // pull the descriptor away from that command. `fd` is still -1 when the open failed.
    ~resource() {
        if (fd >= 0) ::close(fd);
    }
};

// Declared ahead so that `handler` can name its members. Commands in the table share that one
// signature, which lets a single task body run them all.
class fs_plugin;
using handler = fw::result<output> (fs_plugin::*)(const request&);

// Runs the page's file commands. handle_command looks the name up and starts a task, the task
// parses the request and calls the handler, and the handler asks allowed_path for a checked path
// before it touches the disk. `folders_` and the pointer in `scope_` are set once, before the
// first command's task starts, and are read without a lock afterwards. The tables of open files
// and watchers belong to `resources_mutex_`. Watchers are created and cleared on the main thread,
// while file work runs on task threads.
class fs_plugin final : public fw::plugin, public scope_holder {
public:
    // True when the id named an open file, line reader or watcher, which is now closed; false for
    // an unknown id.
    bool release_resource(fw::app&, std::uint32_t rid) override { return static_cast<bool>(close_resource(rid)); }

    explicit fs_plugin(std::optional<scope_config> config) : config_(std::move(config)) {}

    std::string_view name() const override { return "fs"; }

    // Builds the scope at start; the later calls to scope() then find it ready.
    void on_start(fw::app& host) override { (void)scope(host); }

    path_scope& scope(fw::app& host) override {
        // Several threads may ask first, but one builds and the others wait for it. If the
        // building throws, the flag stays unset and the next call tries again.
        std::call_once(scope_once_, [&] {
            // The folders come first because path_scope is built from them, and allowed_path later
            // resolves `baseDir` with the same map.
            folders_ = resolve_folders(host);
            // A configuration given to the constructor replaces the patterns of the host's context
            // entirely; the two are not merged.
            auto [allow, deny] = config_ ? std::pair(config_->allow, config_->deny) : global_patterns_of(host.context());
            scope_ = std::make_unique<path_scope>(allow, deny, folders_);
        });
        return *scope_;
    }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        // The keys are string literals, so the views stay valid for the life of the program. A new
        // command needs an entry here and a handler that calls allowed_path or find_resource
        // before it acts.
        static const std::unordered_map<std::string_view, handler> table = {
            {"read_file", &fs_plugin::read_file},
            {"read_text_file", &fs_plugin::read_text_file},
            {"write_file", &fs_plugin::write_file},
            {"write_text_file", &fs_plugin::write_text_file},
            {"read_dir", &fs_plugin::read_dir},
            {"mkdir", &fs_plugin::mkdir},
            {"exists", &fs_plugin::exists},
            {"stat", &fs_plugin::stat},
            {"lstat", &fs_plugin::lstat},
            {"size", &fs_plugin::size},
            {"remove", &fs_plugin::remove},
            {"rename", &fs_plugin::rename},
            {"copy_file", &fs_plugin::copy_file},
            {"truncate", &fs_plugin::truncate},
            {"create", &fs_plugin::create},
            {"open", &fs_plugin::open},
            {"read", &fs_plugin::read},
            {"write", &fs_plugin::write},
            {"seek", &fs_plugin::seek},
            {"fstat", &fs_plugin::fstat},
            {"ftruncate", &fs_plugin::ftruncate},
            {"read_text_file_lines", &fs_plugin::read_text_file_lines},
            {"read_text_file_lines_next", &fs_plugin::read_text_file_lines_next},
        };
        // These two are kept out of the table because they send their own replies and `watch` has
        // to finish on the main thread, which the handler signature does not provide for.
        if (call.command == "watch" || call.command == "unwatch") {
            (void)scope(host);
            if (call.command == "watch")
                watch(host, std::move(call));
            else
                unwatch(std::move(call));
            return true;
        }
        auto it = table.find(call.command);
        // False says the command is unknown here; `call` has not been moved from at this point and
        // no reply has been sent.
        if (it == table.end()) return false;
        (void)scope(host);
        // File access blocks, so it never runs on the event loop.
        host.runtime().spawn([this, handler = it->second, call = std::move(call)]() mutable {
            try {
                // The handler sees only the parsed request, while `call` stays in the task to
                // carry the reply.
                auto req = request_of(call);
                if (!req) {
                    call.reply.reject(req.error().message);
                    return;
                }
                // Handlers do not reply themselves. They return an error, raw bytes or a JSON
                // value, and exactly one of the three branches below answers the page.
                auto outcome = (this->*handler)(req.value());
                if (!outcome)
                    call.reply.reject(outcome.error().message);
                else if (outcome.value().is_bytes)
                    call.reply.resolve_bytes(std::move(outcome.value().bytes));
                else
                    call.reply.resolve(outcome.value().value);
            } catch (const std::exception& e) {
                // A reply is owed whatever happened, or the page waits forever.
                call.reply.reject(utf8(std::string("file-system command failed: ") + e.what()));
            }
        });
        return true;
    }

    // Closes an open file, a line reader or a watcher. Both tables take their ids from
    // `next_rid_`, so an id is in one of them at most and the order of the two lookups does not
    // matter.
    fw::result<void> close_resource(std::uint32_t rid) {
        // Taken out of the table under the lock but handed on after it is released, so that the
        // watcher's teardown does not run while `resources_mutex_` is held.
        std::shared_ptr<watcher> doomed;
        {
            std::lock_guard lock(resources_mutex_);
            // Drops only the table's share; a command that already found the resource keeps it
            // open until it is done.
            if (resources_.erase(rid) == 1) return {};
            auto it = watchers_.find(rid);
            if (it == watchers_.end())
                return fw::make_error("resource", "no open resource with id " + std::to_string(rid));
            doomed = std::move(it->second);
            watchers_.erase(it);
        }
        destroy_on_main(std::move(doomed));
        return {};
    }

    void on_exit(fw::app&) override {
        // Open files are left to the destructor of `resources_`, since their descriptors can be
        // closed on any thread.
        std::lock_guard lock(resources_mutex_);
        watchers_.clear();  // the event loop has ended: this is the main thread
    }

private:
    // The path argument under `key`, resolved against its base folder,
    // canonicalised and checked against the scope.
    fw::result<std::string> allowed_path(const json& args, const char* key, const char* base_key,
                                         bool follow_final = true) {
        // The order of the steps matters: address to path, base folder in front, canonical form,
        // then the scope check. The scope has to judge the path that will be opened, so callers
        // must use the returned string and not the argument.
        auto raw = text_arg(args, key);
        if (!raw) return raw.error();
        std::string path = raw.value();
        if (path.rfind("file://", 0) == 0) {
            const fw::gtk::g_char_ptr local(g_filename_from_uri(path.c_str(), nullptr, nullptr));
            if (!local) return bad_argument("not a local file address: " + path);
            path = local.get();
        }
        const json& options = options_of(args);
        auto base = options.find(base_key);
        // A `baseDir` of null counts as not given, so the page may pass an unset option along.
        if (base != options.end() && !base->is_null()) {
            if (!base->is_string()) return bad_argument(std::string("option `") + base_key + "` must name a base folder");
            auto folder = base_folder(folders_, base->get<std::string>());
            if (!folder) return bad_argument("unknown base folder: " + base->get<std::string>());
            // An absolute path is refused here, since joining it would quietly turn "/x" into a
            // file below the base folder.
            if (!path.empty() && path.front() == '/')
                return bad_argument("the path must be relative when a base folder is given: " + path);
            // An empty path means the base folder itself. With a base folder of "/home/u/data",
            // "notes/a.txt" becomes "/home/u/data/notes/a.txt".
            path = path.empty() ? *folder : *folder + "/" + path;
        } else if (path.empty() || path.front() != '/') {
            return bad_argument("the path must be absolute or come with a base folder: " + path);
        }
        // `follow_final` decides about a link in the last part of the path: true gives the place
        // it points to, false the link itself, as `lstat`, `remove` and the old name in `rename`
        // need.
        auto canonical = canonicalize(path, follow_final);
        if (!canonical) return fw::make_error("path", canonical.error().message + ": " + utf8(raw.value()));
        // Comes after canonicalising, so a path with ".." or links in it is judged by where it
        // leads and not by how it is spelled.
        if (!scope_->is_allowed(canonical.value()))
            return fw::make_error("forbidden", "forbidden path: " + raw.value() +
                                                   " (outside the application's folders and the paths picked in a "
                                                   "dialog)");
        return canonical;
    }

    // The usual case of one `path` with its `baseDir`; commands with two paths name their keys
    // themselves.
    fw::result<std::string> allowed_path(const request& r, bool follow_final = true) {
        return allowed_path(r.args, "path", "baseDir", follow_final);
    }

    // The whole content of the file named by `path` (within the scope);
    // `resolved` receives the path as the scope resolved it.
    fw::result<std::string> read_whole(const request& r, std::string* resolved = nullptr) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        // Set before the file is opened, so the caller has the path for its own messages about the
        // content.
        if (resolved) *resolved = path.value();
        // The path is already resolved, so its last part is not expected to be a link. O_NOFOLLOW
        // makes the open fail if one has been put there since the scope check, instead of
        // following it out of the scope.
        fd file_desc(::open(path.value().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (file_desc.get() < 0) return os_error("cannot open", path.value(), errno);
        return read_all(file_desc.get(), path.value());
    }

    fw::result<output> read_file(const request& r) {
        auto content = read_whole(r);
        if (!content) return content.error();
        // Sent as raw bytes, so the content may be anything, including zero bytes and text that is
        // not UTF-8.
        return bytes(std::move(content.value()));
    }

    fw::result<output> read_text_file(const request& r) {
        std::string path;
        auto content = read_whole(r, &path);
        if (!content) return content.error();
        std::string text = std::move(content.value());
        // Only a mark at the very start is dropped; the same three bytes further in are part of
        // the text.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        // A JSON string must be UTF-8, so other encodings are refused instead of being altered
        // silently. With a length given, GLib also rejects text that contains a zero byte. Empty
        // text passes.
        if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            return fw::make_error("encoding", "cannot read " + utf8(path) +
                                                  " as text: it is not UTF-8; read it with read_file");
        return value(std::move(text));
    }

    // Shared by both write commands; `text` only changes how data_of reads the data. Path, data
    // and mode are all checked before the disk is touched, so a bad argument leaves the file as it
    // was.
    fw::result<output> write_common(const request& r, bool text) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        auto data = data_of(r, text);
        if (!data) return data.error();
        const json& options = options_of(r.args);
        // The mode matters only when a file is created; an existing file keeps its own
        // permissions.
        auto mode = mode_option(options, 0666);
        if (!mode) return mode.error();
        const bool append = flag(options, "append", false);
        const bool create = flag(options, "create", true);
        const bool create_new = flag(options, "createNew", false);
        const std::string& target = path.value();

        // These two write straight into the opened file: appending has to keep the old content,
        // and O_EXCL makes the creation and the test for an existing file one step. The
        // replacement further down could do neither.
        if (append || create_new) {
            int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
            if (append) flags |= O_APPEND;
            // `createNew` wins over `create`, even over `create: false`. With append alone,
            // `create` decides whether a missing file is made or reported as an error.
            if (create_new)
                flags |= O_CREAT | O_EXCL;
            else if (create)
                flags |= O_CREAT;
            if (!append) flags |= O_TRUNC;
            fd file_desc(::open(target.c_str(), flags, mode.value()));
            if (file_desc.get() < 0) return os_error("cannot open", target, errno);
            // `data` owns the bytes for the whole call, and write_all returns only when all are
            // written or an error occurred.
            auto written = write_all(file_desc.get(), data.value(), target);
            if (!written) return written.error();
            return value(nullptr);
        }

        struct stat st {};
        // Remembered because the checks below and the choice of permissions depend on it.
        const bool existed = ::stat(target.c_str(), &st) == 0;
        // The replacement would create the file without asking, so `create: false` has to be
        // enforced here.
        if (!create && !existed) return os_error("cannot write", target, ENOENT);
        if (existed && S_ISDIR(st.st_mode)) return os_error("cannot write", target, EISDIR);
        // Replacing by rename would also succeed on a read-only file; the
        // file's own permission decides, as it would for an in-place write.
        if (existed && ::access(target.c_str(), W_OK) != 0) return os_error("cannot write", target, errno);
        // A new file goes beside the old one and is renamed over it, so that a
        // full disk or a crash never leaves a half-written file in its place.
        GError* raw_error = nullptr;
        // The new file takes over the permission bits of the one it replaces: a st_mode of 0100644
        // masked with 07777 gives 0644. A file that did not exist gets the mode from the options
        // instead. The length is passed along, so zero bytes in the data do not end it.
        const bool written = g_file_set_contents_full(
            target.c_str(), data.value().data(), static_cast<gssize>(data.value().size()), G_FILE_SET_CONTENTS_CONSISTENT,
            existed ? static_cast<int>(st.st_mode & 07777) : static_cast<int>(mode.value()), &raw_error);
        // Takes ownership of the error, which is null on success, so every return path frees it.
        const fw::gtk::g_error_ptr err(raw_error);
        if (!written)
            return fw::make_error("io", "cannot write " + utf8(target) + ": " + utf8(err ? err->message : "unknown error"));
        return value(nullptr);
    }

    fw::result<output> write_file(const request& r) { return write_common(r, false); }
    fw::result<output> write_text_file(const request& r) { return write_common(r, true); }

    fw::result<output> read_dir(const request& r) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        GError* raw_error = nullptr;
        // Closes the folder on every return; the deleter is not called when the open failed and
        // the pointer is null.
        const std::unique_ptr<GDir, decltype(&g_dir_close)> dir(g_dir_open(path.value().c_str(), 0, &raw_error),
                                                               &g_dir_close);
        const fw::gtk::g_error_ptr err(raw_error);
        if (!dir)
            return fw::make_error("io", "cannot list " + utf8(path.value()) + ": " +
                                            utf8(err ? err->message : "unknown error"));
        // Starts as an array so that an empty folder gives [] and not null. GLib leaves "." and
        // ".." out of the listing.
        json entries = json::array();
        while (const gchar* name = g_dir_read_name(dir.get())) {
            const std::string full = path.value() + "/" + name;
            struct stat st {};
            // Links are not followed, so a link to a folder is listed with isSymlink true and
            // isDirectory false. An entry that vanished since it was read is still listed, with
            // all three flags false.
            const bool known = ::lstat(full.c_str(), &st) == 0;
            // The system call above needs the name's exact bytes, while the reply must be UTF-8,
            // so only the page's copy goes through utf8().
            entries.push_back({{"name", utf8(name)},
                               {"isDirectory", known && S_ISDIR(st.st_mode)},
                               {"isFile", known && S_ISREG(st.st_mode)},
                               {"isSymlink", known && S_ISLNK(st.st_mode)}});
        }
        return value(std::move(entries));
    }

    fw::result<output> mkdir(const request& r) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        const json& options = options_of(r.args);
        // The process's umask still takes bits away: 0777 with a umask of 022 makes a folder with
        // 0755.
        auto mode = mode_option(options, 0777);
        if (!mode) return mode.error();
        const std::string& target = path.value();
        if (!flag(options, "recursive", false)) {
            // Without `recursive` the parent must exist, and a folder that is already there is an
            // error.
            if (::mkdir(target.c_str(), mode.value()) != 0) return os_error("cannot create folder", target, errno);
            return value(nullptr);
        }
        // Every folder that a recursive create makes must itself be inside
        // the scope, not only the last one.
        std::vector<std::string> missing;
        // Walks up from the target until a folder exists and collects the missing ones, deepest
        // first. For "/a/b/c" with only "/a" present, `missing` becomes "/a/b/c", "/a/b". If the
        // target exists already the list stays empty and the call succeeds; an existing file on
        // the way is an error.
        for (std::string at = target; !at.empty() && at != "/";) {
            struct stat st {};
            if (::stat(at.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return os_error("cannot create folder", at, ENOTDIR);
                break;
            }
            missing.push_back(at);
            const auto slash = at.rfind('/');
            at = slash == 0 ? std::string("/") : at.substr(0, slash);
        }
        // Goes backwards because a parent must exist before its child: in the example "/a/b" is
        // made first, then "/a/b/c".
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (!scope_->is_allowed(*it))
                return fw::make_error("forbidden", "forbidden path: " + utf8(*it) +
                                                       " (a folder that a recursive create would make lies outside "
                                                       "the allowed folders)");
            // Someone else may have made the folder since the walk above; that is as good as
            // making it here.
            if (::mkdir(it->c_str(), mode.value()) != 0 && errno != EEXIST)
                return os_error("cannot create folder", *it, errno);
        }
        return value(nullptr);
    }

    // A path outside the scope is an error and not false, so the page can tell a forbidden path
    // from a missing one.
    fw::result<output> exists(const request& r) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        struct stat st {};
        // allowed_path has already followed links, so this asks about the place a link leads to.
        return value(::lstat(path.value().c_str(), &st) == 0);
    }

    fw::result<output> stat(const request& r) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        struct stat st {};
        if (::stat(path.value().c_str(), &st) != 0) return os_error("cannot read the details of", path.value(), errno);
        // The link has been followed by now, so isSymlink is false here; `lstat` is the command
        // that reports it.
        return value(file_info(st, false));
    }

    fw::result<output> lstat(const request& r) {
        // The last part must stay unresolved, otherwise the link would be gone before it could be
        // examined.
        auto path = allowed_path(r, /*follow_final=*/false);
        if (!path) return path.error();
        struct stat st {};
        if (::lstat(path.value().c_str(), &st) != 0)
            return os_error("cannot read the details of", path.value(), errno);
        return value(file_info(st, S_ISLNK(st.st_mode)));
    }

    fw::result<output> size(const request& r) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        struct stat st {};
        if (::stat(path.value().c_str(), &st) != 0) return os_error("cannot read the size of", path.value(), errno);
        // Anything that is not a folder reports its own size without a walk.
        if (!S_ISDIR(st.st_mode)) return value(static_cast<std::uint64_t>(st.st_size));
        // The thread may have run an earlier walk, whose total would otherwise be added to this
        // one.
        walk_total = 0;
        // At most 32 folders are held open at once, however deep the tree is. FTW_PHYS counts a
        // link as itself, so nothing outside the tree is added and links in a circle cannot trap
        // the walk.
        if (::nftw(path.value().c_str(), add_size, 32, FTW_PHYS) != 0)
            return os_error("cannot read the size of", path.value(), errno);
        return value(walk_total);
    }

    fw::result<output> remove(const request& r) {
        // A link is removed itself, never what it points to.
        auto path = allowed_path(r, /*follow_final=*/false);
        if (!path) return path.error();
        const std::string& target = path.value();
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return os_error("cannot remove", target, errno);
        if (S_ISDIR(st.st_mode) && flag(options_of(r.args), "recursive", false)) {
            // Cleared for the same reason as `walk_total`: an old value would blame an entry from
            // an earlier walk.
            walk_errno = 0;
            // Depth first, without following links or leaving the file system.
            if (::nftw(target.c_str(), remove_entry, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT) != 0)
                return os_error("cannot remove", walk_errno ? walk_failed_path : target, walk_errno ? walk_errno : errno);
            return value(nullptr);
        }
        // Handles files, links and empty folders. A folder with content fails here unless
        // `recursive` was given.
        if (::remove(target.c_str()) != 0) return os_error("cannot remove", target, errno);
        return value(nullptr);
    }

    fw::result<output> rename(const request& r) {
        // The old name is not followed, so renaming a link moves the link itself. The new name is
        // followed, so the scope checks the place that will really be replaced.
        auto from = allowed_path(r.args, "oldPath", "oldPathBaseDir", /*follow_final=*/false);
        if (!from) return from.error();
        auto to = allowed_path(r.args, "newPath", "newPathBaseDir");
        if (!to) return to.error();
        // The system call replaces an existing file at the new name, and it fails when the two
        // names lie on different file systems.
        if (::rename(from.value().c_str(), to.value().c_str()) != 0) return os_error("cannot rename", from.value(), errno);
        return value(nullptr);
    }

    fw::result<output> copy_file(const request& r) {
        auto from = allowed_path(r.args, "fromPath", "fromPathBaseDir");
        if (!from) return from.error();
        auto to = allowed_path(r.args, "toPath", "toPathBaseDir");
        if (!to) return to.error();
        const fw::gtk::g_object_ptr<GFile> source(g_file_new_for_path(from.value().c_str()));
        const fw::gtk::g_object_ptr<GFile> destination(g_file_new_for_path(to.value().c_str()));
        GError* raw_error = nullptr;
        // An existing destination is overwritten. Both paths were resolved before, so a link given
        // as the source has its target copied, not the link.
        const bool copied = g_file_copy(source.get(), destination.get(),
                                        static_cast<GFileCopyFlags>(G_FILE_COPY_OVERWRITE | G_FILE_COPY_NOFOLLOW_SYMLINKS),
                                        nullptr, nullptr, nullptr, &raw_error);
        const fw::gtk::g_error_ptr err(raw_error);
        if (!copied)
            return fw::make_error("io", "cannot copy " + utf8(from.value()) + ": " +
                                            utf8(err ? err->message : "unknown error"));
        return value(nullptr);
    }

    fw::result<output> truncate(const request& r) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        // A missing `len` empties the file. A length beyond the present end makes the file longer,
        // and the added part reads as zero bytes.
        auto len = length_arg(r.args, "len", 0);
        if (!len) return len.error();
        if (::truncate(path.value().c_str(), static_cast<off_t>(len.value())) != 0)
            return os_error("cannot truncate", path.value(), errno);
        return value(nullptr);
    }

    // Registers an open file under a new id. The count and the insertion share one lock, so two
    // opens at the same time cannot both take the last place. On refusal the entry is dropped,
    // which closes its descriptor.
    fw::result<std::uint32_t> add_resource(std::shared_ptr<resource> res_entry) {
        std::lock_guard lock(resources_mutex_);
        if (resources_.size() + watchers_.size() >= k_max_open_resources)
            return fw::make_error("resource", "too many open files; close some first");
        const std::uint32_t rid = next_rid_++;
        resources_.emplace(rid, std::move(res_entry));
        return rid;
    }

    // Hands out a share of the resource and releases the table's lock on return. The caller locks
    // the resource's own mutex afterwards, so a slow read of one file does not hold up the others.
    fw::result<std::shared_ptr<resource>> find_resource(const request& r) {
        auto rid = rid_arg(r.args);
        if (!rid) return rid.error();
        std::lock_guard lock(resources_mutex_);
        auto it = resources_.find(rid.value());
        if (it == resources_.end())
            return fw::make_error("resource", "no open resource with id " + std::to_string(rid.value()));
        return it->second;
    }

    // Common end of `create`, `open` and the line reader: they differ only in flags, mode and
    // `lines`. The mode is used only when O_CREAT makes a new file.
    fw::result<output> open_with(const request& r, int flags, mode_t mode, bool lines) {
        auto path = allowed_path(r);
        if (!path) return path.error();
        auto res = std::make_shared<resource>();
        // Stored in the resource at once, so its destructor closes the descriptor on every later
        // return. O_CLOEXEC keeps it from programs the process starts.
        res->fd = ::open(path.value().c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
        if (res->fd < 0) return os_error("cannot open", path.value(), errno);
        res->path = path.value();
        res->lines = lines;
        auto rid = add_resource(std::move(res));
        if (!rid) return rid.error();
        return value(rid.value());
    }

    fw::result<output> create(const request& r) { return open_with(r, O_RDWR | O_CREAT | O_TRUNC, 0666, false); }

    fw::result<output> open(const request& r) {
        // The options are settled step by step: append implies write, createNew implies create,
        // and read defaults to true only when nothing is to be written. So {} gives O_RDONLY,
        // {append: true} gives O_WRONLY with O_APPEND, and {read: true, write: true} gives O_RDWR.
        const json& o = options_of(r.args);
        const bool append = flag(o, "append", false);
        const bool write = flag(o, "write", false) || append;
        const bool read = flag(o, "read", !write);
        const bool create_new = flag(o, "createNew", false);
        const bool create = flag(o, "create", false) || create_new;
        // Reached with {read: false} and no write option, since an absent `read` would have become
        // true.
        if (!read && !write) return bad_argument("open needs at least one of the options read, write, append");
        if ((create || flag(o, "truncate", false)) && !write)
            return bad_argument("the options create and truncate need write or append");
        int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
        if (append) flags |= O_APPEND;
        if (flag(o, "truncate", false)) flags |= O_TRUNC;
        if (create) flags |= O_CREAT;
        // O_EXCL has a defined meaning only together with O_CREAT, which is sure to be set because
        // createNew turned `create` on above.
        if (create_new) flags |= O_EXCL;
        auto mode = mode_option(o, 0666);
        if (!mode) return mode.error();
        return open_with(r, flags, mode.value(), false);
    }

    fw::result<output> read_text_file_lines(const request& r) { return open_with(r, O_RDONLY, 0, true); }

    fw::result<output> read(const request& r) {
        auto res = find_resource(r);
        if (!res) return res.error();
        auto len = length_arg(r.args, "len", 65536);
        if (!len) return len.error();
        // The length comes from the page, so it is capped before memory is taken for it. A request
        // for 100 MiB gets at most 64 MiB, and the page has to ask again for the rest.
        std::string buffer(std::min<std::uint64_t>(len.value(), k_max_read_chunk), '\0');
        // The read moves the file position, which other commands with the same id share.
        std::lock_guard lock(res.value()->mutex);
        ssize_t n;
        do n = ::read(res.value()->fd, buffer.data(), buffer.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) return os_error("cannot read", res.value()->path, errno);
        // A read may return less than was asked for, so the buffer is cut to what arrived. At the
        // end of the file that is nothing, and the page gets an empty reply.
        buffer.resize(static_cast<std::size_t>(n));
        return bytes(std::move(buffer));
    }

    fw::result<output> write(const request& r) {
        auto res = find_resource(r);
        if (!res) return res.error();
        auto data = data_of(r, false);
        if (!data) return data.error();
        std::lock_guard lock(res.value()->mutex);
        // The lock covers the whole loop, so two writes to one id cannot mix their parts. Data
        // goes to the current position, or to the end of the file when it was opened for append.
        auto written = write_all(res.value()->fd, data.value(), res.value()->path);
        if (!written) return written.error();
        // Success means everything was written, so the count is the size of the data.
        return value(data.value().size());
    }

    fw::result<output> seek(const request& r) {
        auto res = find_resource(r);
        if (!res) return res.error();
        auto offset = r.args.find("offset");
        // The offset may be negative, which is useful from the current position or the end: -10
        // with whence 2 goes to ten bytes before the end. A fraction or a string is refused.
        if (offset == r.args.end() || !offset->is_number_integer())
            return bad_argument("missing argument `offset` (a whole number)");
        int whence = SEEK_SET;
        // Missing or null means from the start. The words "start", "current" and "end" are
        // accepted beside the numbers.
        auto w = r.args.find("whence");
        if (w != r.args.end() && !w->is_null()) {
            if (*w == 0 || *w == "start") whence = SEEK_SET;
            else if (*w == 1 || *w == "current") whence = SEEK_CUR;
            else if (*w == 2 || *w == "end") whence = SEEK_END;
            else return bad_argument("argument `whence` must be 0 (start), 1 (current) or 2 (end)");
        }
        std::lock_guard lock(res.value()->mutex);
        // Going past the end is allowed and does not change the file's size; a position before the
        // start is an error.
        const off_t at = ::lseek(res.value()->fd, static_cast<off_t>(offset->get<std::int64_t>()), whence);
        if (at < 0) return os_error("cannot seek in", res.value()->path, errno);
        return value(static_cast<std::int64_t>(at));
    }

    fw::result<output> fstat(const request& r) {
        auto res = find_resource(r);
        if (!res) return res.error();
        struct stat st {};
        std::lock_guard lock(res.value()->mutex);
        if (::fstat(res.value()->fd, &st) != 0) return os_error("cannot read the details of", res.value()->path, errno);
        // The descriptor was opened with O_NOFOLLOW and so does not stand for a link.
        return value(file_info(st, false));
    }

    fw::result<output> ftruncate(const request& r) {
        auto res = find_resource(r);
        if (!res) return res.error();
        auto len = length_arg(r.args, "len", 0);
        if (!len) return len.error();
        std::lock_guard lock(res.value()->mutex);
        // Does not move the file position, so after a cut the next write may still begin beyond
        // the new end.
        if (::ftruncate(res.value()->fd, static_cast<off_t>(len.value())) != 0)
            return os_error("cannot truncate", res.value()->path, errno);
        return value(nullptr);
    }

    // Returns one line per call. `pending` keeps what was read beyond it, so most short lines need
    // no system call. The content "a\r\nb" gives "a", then "b", then null on each further call; an
    // empty line gives "" and is thereby different from the end.
    fw::result<output> read_text_file_lines_next(const request& r) {
        auto res = find_resource(r);
        if (!res) return res.error();
        resource& reader = *res.value();
        if (!reader.lines) return bad_argument("the resource is not a line reader");
        std::lock_guard lock(reader.mutex);
        for (;;) {
            const auto newline = reader.pending.find('\n');
            // A line is ready when its end has been found, or when the file is over and a last
            // line without an end is left.
            if (newline != std::string::npos || (reader.at_end && !reader.pending.empty())) {
                // Without a newline the position is npos, and substr then takes all of `pending`.
                // The erase below also removes the newline itself, which is not part of the line.
                std::string line = reader.pending.substr(0, newline);
                reader.pending.erase(0, newline == std::string::npos ? reader.pending.size() : newline + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return value(utf8(line));
            }
            if (reader.at_end) return value(nullptr);
            char buffer[65536];
            const ssize_t n = ::read(reader.fd, buffer, sizeof buffer);
            // An interrupted read starts the loop again; `pending` is unchanged, so nothing is
            // lost or read twice.
            if (n < 0) {
                if (errno == EINTR) continue;
                return os_error("cannot read", reader.path, errno);
            }
            // Does not return yet: the next round hands out a leftover last line first, and only
            // then null.
            if (n == 0) reader.at_end = true;
            reader.pending.append(buffer, static_cast<std::size_t>(n));
            // No newline was in `pending` before this read, so what has piled up belongs to one
            // line. The limit keeps a file without line ends from filling the memory.
            if (reader.pending.size() > k_max_read_chunk)
                return fw::make_error("io", "cannot read " + utf8(reader.path) + ": a line is longer than 64 MiB");
        }
    }

    // {paths, options:{baseDir, recursive}, onEvent: page callback id} → rid.
    void watch(fw::app& host, fw::invoke&& call) {
        // Works in two stages. The paths are checked on a task thread because that reads the disk,
        // then the watcher is set up on the main thread. Every way out of either stage sends one
        // reply.
        host.runtime().spawn([this, &host, call = std::move(call)]() mutable {
            // Refers into `call`, which the task owns. The second stage may run after the task has
            // ended, so it takes copies of the values it needs and no reference to this.
            const json& args = call.args;
            // The contains test has to come first: reading a missing key of a constant JSON object
            // with [] is undefined.
            auto channel = args.is_object() && args.contains("onEvent") ? whole(args["onEvent"]) : std::nullopt;
            // The id must fit the 32 bits the watcher takes: 4294967295 passes, 4294967296 is
            // refused and not cut to 0.
            if (!channel || *channel > 0xffffffffu)
                return call.reply.reject("missing argument `onEvent` (the page callback for the changes)");
            std::vector<json> wanted;
            if (auto paths = args.find("paths"); paths != args.end() && paths->is_array())
                wanted.assign(paths->begin(), paths->end());
            else if (paths != args.end() && paths->is_string())
                wanted.push_back(*paths);
            if (wanted.empty()) return call.reply.reject("missing argument `paths` (a list of paths)");
            std::vector<std::string> canonical;
            for (const json& p : wanted) {
                // Each path gets an argument object of its own with the shared options, so it goes
                // through the same base folder and scope rules as in the other commands. The first
                // path that fails rejects the whole call.
                json one = {{"path", p}, {"options", options_of(args)}};
                auto path = allowed_path(one, "path", "baseDir");
                if (!path) return call.reply.reject(path.error().message);
                canonical.push_back(std::move(path.value()));
            }
            const bool recursive = flag(options_of(args), "recursive", false);
            host.run_on_main([this, &host, canonical = std::move(canonical), recursive, channel = *channel,
                             window = call.window_label, reply = call.reply]() mutable {
                // Not in the table yet, so if adding a path fails the return drops the last share,
                // and the watcher goes on this same main thread.
                auto created = std::make_shared<watcher>(host, *scope_, window, static_cast<std::uint32_t>(channel),
                                                         recursive);
                for (const auto& path : canonical) {
                    auto added = created->add(path);
                    if (!added) return reply.reject(added.error().message);
                }
                // Held from the count to the insertion, as in add_resource; watchers and open
                // files share one limit.
                std::lock_guard lock(resources_mutex_);
                if (resources_.size() + watchers_.size() >= k_max_open_resources)
                    return reply.reject("too many open files; close some first");
                const std::uint32_t rid = next_rid_++;
                watchers_.emplace(rid, std::move(created));
                reply.resolve(rid);
            });
        });
    }

    // {rid} → null.
    void unwatch(fw::invoke&& call) {
        // Arguments that are not an object are treated as empty, so the page gets the usual error
        // about the id.
        auto rid = rid_arg(call.args.is_object() ? call.args : json::object());
        if (!rid) return call.reply.reject(rid.error().message);
        // Takes the same route as release_resource and close_fs_resource, so the watcher's removal
        // is handled in one place.
        auto closed = close_resource(rid.value());
        if (!closed) return call.reply.reject(closed.error().message);
        call.reply.resolve(nullptr);
    }

    // Empty when the patterns are to come from the host's context; read only while the scope is
    // built.
    std::optional<scope_config> config_;
    std::once_flag scope_once_;
    folder_map folders_;
    // Null until scope() has run, so whatever starts a task that calls allowed_path must call
    // scope() first, as handle_command does.
    std::unique_ptr<path_scope> scope_;

    // Guards the two tables and `next_rid_`, not the files behind them; those have their own
    // mutex.
    std::mutex resources_mutex_;
    std::unordered_map<std::uint32_t, std::shared_ptr<resource>> resources_;
    // Entries leave through close_resource or on_exit, which see to it that a watcher goes on the
    // main thread.
    std::unordered_map<std::uint32_t, std::shared_ptr<watcher>> watchers_;
    // Counts up for files and watchers together and is not set back when one closes, so an id the
    // page kept after closing does not soon name something else.
    std::uint32_t next_rid_ = 1;
};

}  // namespace

std::unique_ptr<fw::plugin> make_plugin(std::optional<scope_config> config) {
    return std::make_unique<fs_plugin>(std::move(config));
}

}  // namespace fs

// Without a configuration of its own the plugin takes its patterns from the host's context.
std::unique_ptr<fw::plugin> make_fs_plugin() { return fs::make_plugin(std::nullopt); }

fw::result<void> close_fs_resource(fw::app& host, std::uint32_t rid) {
    // Null both when no plugin is registered under "fs" and when it is of another class; either
    // way no such id can be open, so the caller gets the same error as for an unknown one.
    auto* plug = dynamic_cast<fs::fs_plugin*>(host.plugin("fs"));
    if (!plug) return fw::make_error("resource", "no open resource with id " + std::to_string(rid));
    return plug->close_resource(rid);
}

}  // namespace tovik::plugins
