#include "plugins/updater/install.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovik::plugins::updater {

namespace fs = std::filesystem;

namespace {

fw::error install_error(std::string message) { return fw::make_error("install", std::move(message)); }

std::mutex installed_mutex;
std::optional<std::string> installed_path;

// Splits an archive path into its components, dropping "." and empty ones.
// nullopt when it is absolute or climbs with "..": such an entry could
// write outside the staging folder.
std::optional<std::vector<std::string>> safe_components(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// A symbolic link at `entry` (components inside the tree) pointing to
// `target` stays inside the tree when its target is relative and resolving
// it lexically never climbs above the tree's top.
bool link_stays_inside(const std::vector<std::string>& entry, std::string_view target) {
    if (target.empty() || target.front() == '/') return false;
    long depth = static_cast<long>(entry.size()) - 1;  // the link's own folder
    std::size_t start = 0;
    while (start <= target.size()) {
        auto slash = target.find('/', start);
        std::string_view part =
            target.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

struct read_archive {
    archive* a = archive_read_new();
    ~read_archive() { archive_read_free(a); }
};
struct write_disk {
    archive* a = archive_write_disk_new();
    ~write_disk() { archive_write_free(a); }
};

void fsync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string errno_text() { return std::strerror(errno); }

// Removes a folder tree, ignoring errors: used only on paths this module
// created itself.
void remove_quietly(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

}  // namespace

install_layout current_layout() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {fs::current_path(ec).string(), "tovik"};
    for (fs::path dir = exe.parent_path(); dir.has_relative_path(); dir = dir.parent_path()) {
        if (dir.parent_path().filename() == "versions") {
            return {dir.parent_path().parent_path().string(), exe.lexically_relative(dir).string()};
        }
    }
    return {exe.parent_path().string(), exe.filename().string()};
}

fw::result<void> extract_package(const std::string& archive_path, const std::string& dest_in) {
    // libarchive refuses to write through a link anywhere in the path, so
    // the destination is spelled without links.
    std::error_code ec;
    const std::string dest = fs::canonical(dest_in, ec).string();
    if (ec) return install_error("The staging folder " + dest_in + " is missing");
    read_archive in;
    archive_read_support_filter_gzip(in.a);
    archive_read_support_format_tar(in.a);
    if (archive_read_open_filename(in.a, archive_path.c_str(), 1 << 16) != ARCHIVE_OK)
        return install_error(std::string("The update package cannot be opened: ") + archive_error_string(in.a));

    write_disk out;
    // The entries are checked below already; libarchive's own guards stay
    // on as a second line (except the one against absolute paths: every
    // entry is written under the absolute staging path). Owners are never restored (set-id bits then
    // cannot come back either).
    archive_write_disk_set_options(out.a, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                              ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                              ARCHIVE_EXTRACT_NO_OVERWRITE);

    archive_entry* entry = nullptr;
    while (true) {
        int r = archive_read_next_header(in.a, &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return install_error(std::string("The update package is damaged: ") + archive_error_string(in.a));
        const char* raw_name = archive_entry_pathname(entry);
        std::string name = raw_name ? raw_name : "";
        auto parts = safe_components(name);
        if (!parts) return install_error("The update package contains an unsafe path: " + name);
        if (parts->empty()) continue;  // the tree's top folder itself ("./")

        const mode_t type = archive_entry_filetype(entry);
        if (archive_entry_hardlink(entry))
            return install_error("The update package contains a hard link, which is not allowed: " + name);
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (!target || !link_stays_inside(*parts, target))
                return install_error("The update package contains a link that leaves its folder: " + name);
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return install_error("The update package contains an entry of an unsupported kind: " + name);
        }

        std::string target_path = dest;
        for (const auto& p : *parts) target_path += "/" + p;
        archive_entry_set_pathname(entry, target_path.c_str());
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0755);

        if (archive_write_header(out.a, entry) != ARCHIVE_OK)
            return install_error("The update could not be unpacked (" + name + "): " + archive_error_string(out.a));
        if (type == AE_IFREG && archive_entry_size(entry) > 0) {
            const void* buf;
            size_t size;
            la_int64_t offset;
            while ((r = archive_read_data_block(in.a, &buf, &size, &offset)) == ARCHIVE_OK) {
                if (archive_write_data_block(out.a, buf, size, offset) != ARCHIVE_OK)
                    return install_error("The update could not be unpacked (" + name +
                                         "): " + archive_error_string(out.a));
            }
            if (r != ARCHIVE_EOF)
                return install_error(std::string("The update package is damaged: ") + archive_error_string(in.a));
        }
        if (archive_write_finish_entry(out.a) != ARCHIVE_OK)
            return install_error("The update could not be unpacked (" + name + "): " + archive_error_string(out.a));
    }
    if (archive_write_close(out.a) != ARCHIVE_OK)
        return install_error(std::string("The update could not be unpacked: ") + archive_error_string(out.a));
    return {};
}

fw::result<std::string> install_package(const install_layout& layout, const std::string& version,
                                        const std::string& archive) {
    if (version.empty() || version.find('/') != std::string::npos || version == "." || version == "..")
        return install_error("The update's version cannot name a folder: " + version);
    const std::string root = layout.root;
    const std::string versions = root + "/versions";
    const std::string current = root + "/current";

    struct stat st {};
    if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return install_error("The install folder " + root + " does not exist");
    // "current" must be a link (or absent) so that it can be replaced
    // atomically; a real folder there is someone else's layout.
    if (::lstat(current.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        return install_error(current + " is not a link; refusing to replace it");

    bool made_versions = false;
    if (::mkdir(versions.c_str(), 0755) == 0) made_versions = true;
    else if (errno != EEXIST) return install_error("Cannot create " + versions + ": " + errno_text());
    auto undo_versions = [&] {
        if (made_versions) ::rmdir(versions.c_str());
    };

    std::string staging_template = versions + "/.incoming-XXXXXX";
    std::vector<char> buf(staging_template.begin(), staging_template.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        undo_versions();
        return install_error("Cannot create a staging folder in " + versions + ": " + errno_text());
    }
    const std::string staging = buf.data();
    const std::string final_dir = versions + "/" + version;
    // A folder of the version's name set aside while the new one moves in;
    // put back if the install fails after that.
    std::string old_aside;
    auto fail = [&](fw::error e) -> fw::result<std::string> {
        remove_quietly(staging);
        if (!old_aside.empty()) {
            remove_quietly(final_dir);
            ::rename((old_aside + "/tree").c_str(), final_dir.c_str());
            ::rmdir(old_aside.c_str());
        }
        undo_versions();
        return e;
    };
    ::chmod(staging.c_str(), 0755);

    if (auto r = extract_package(archive, staging); !r) return fail(r.error());
    const std::string staged_program = staging + "/" + layout.program_relpath;
    if (::stat(staged_program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & S_IXUSR))
        return fail(install_error("The update package does not contain the program " + layout.program_relpath));

    // Move the finished tree to its version name. A folder of that name can
    // only be left from an earlier install of the same version that never
    // started; it is set aside and removed once the new one is in place.
    if (::lstat(final_dir.c_str(), &st) == 0) {
        std::string aside_template = versions + "/.replaced-XXXXXX";
        std::vector<char> abuf(aside_template.begin(), aside_template.end());
        abuf.push_back('\0');
        if (!::mkdtemp(abuf.data())) return fail(install_error("Cannot set aside " + final_dir + ": " + errno_text()));
        if (::rename(final_dir.c_str(), (std::string(abuf.data()) + "/tree").c_str()) != 0) {
            ::rmdir(abuf.data());
            return fail(install_error("Cannot set aside " + final_dir + ": " + errno_text()));
        }
        old_aside = abuf.data();
    }
    if (::rename(staging.c_str(), final_dir.c_str()) != 0)
        return fail(install_error("Cannot move the new version into place: " + errno_text()));
    fsync_dir(versions);

    // The switch: a new link under a temporary name, renamed over "current".
    std::string link_tmp = root + "/.current-" + std::to_string(::getpid());
    ::unlink(link_tmp.c_str());
    if (::symlink(("versions/" + version).c_str(), link_tmp.c_str()) != 0 ||
        ::rename(link_tmp.c_str(), current.c_str()) != 0) {
        std::string why = errno_text();
        ::unlink(link_tmp.c_str());
        if (old_aside.empty()) remove_quietly(final_dir);
        return fail(install_error("Cannot switch to the new version: " + why));
    }
    fsync_dir(root);
    if (!old_aside.empty()) {
        remove_quietly(old_aside);
        old_aside.clear();
    }
    return current + "/" + layout.program_relpath;
}

void set_installed_program(std::string path) {
    std::lock_guard lock(installed_mutex);
    installed_path = std::move(path);
}

std::optional<std::string> installed_program() {
    std::lock_guard lock(installed_mutex);
    return installed_path;
}

}  // namespace tovik::plugins::updater
