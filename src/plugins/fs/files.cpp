/*
 * Turns stat results into the page's JSON object and moves whole contents through a descriptor the
 * caller has already opened. Neither loop closes that descriptor or seeks in it, so both start at
 * its current position. The path they take only serves error messages. Failures come back as
 * results carrying the system's error or a refusal in words.
 */
#include "plugins/fs/files.hpp"

#include "plugins/fs/request.hpp"

#include <cerrno>
#include <unistd.h>

namespace tovik::plugins::fs {

namespace {

// Whole-file reads go back to the page in one reply; larger files must be
// read through open/read.
constexpr std::int64_t k_max_whole_file_bytes = std::int64_t{1} << 30;

std::int64_t millis(const struct timespec& t) {
    // Whole milliseconds, the rest cut off: 2 s and 345678901 ns give 2345.
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + static_cast<std::int64_t>(t.tv_nsec / 1000000);
}

}  // namespace

// A stat result cannot tell whether a link was followed to get it, so the caller passes `symlink`.
json file_info(const struct stat& st, bool symlink) {
    return json{{"isFile", S_ISREG(st.st_mode) != 0},
                {"isDirectory", S_ISDIR(st.st_mode) != 0},
                {"isSymlink", symlink},
                {"size", static_cast<std::uint64_t>(st.st_size)},
                {"mtime", millis(st.st_mtim)},
                {"atime", millis(st.st_atim)},
                {"birthtime", nullptr},
                {"readonly", (st.st_mode & 0222) == 0},
                {"fileAttributes", nullptr},
                {"dev", static_cast<std::uint64_t>(st.st_dev)},
                {"ino", static_cast<std::uint64_t>(st.st_ino)},
                {"mode", static_cast<std::uint32_t>(st.st_mode)},
                {"nlink", static_cast<std::uint64_t>(st.st_nlink)},
                {"uid", static_cast<std::uint32_t>(st.st_uid)},
                {"gid", static_cast<std::uint32_t>(st.st_gid)},
                {"rdev", static_cast<std::uint64_t>(st.st_rdev)},
                {"blksize", static_cast<std::int64_t>(st.st_blksize)},
                {"blocks", static_cast<std::int64_t>(st.st_blocks)}};
}

fw::result<void> write_all(int file_desc, std::string_view data, std::string_view path) {
    while (!data.empty()) {
        // One call may take only part of the data; the loop then goes on with the rest, and empty
        // data writes nothing.
        const ssize_t n = ::write(file_desc, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error("cannot write", path, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

fw::result<std::string> read_all(int file_desc, std::string_view path) {
    struct stat st {};
    if (::fstat(file_desc, &st) != 0) return os_error("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) return fw::make_error("io", "cannot read " + utf8(path) + ": it is a folder");
    if (st.st_size > k_max_whole_file_bytes)
        return fw::make_error("io", "cannot read " + utf8(path) + ": the file is larger than 1 GiB; open it and read it in parts");
    std::string out;
    // The size is only a hint for the allocation; the loop reads until the end of the file.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file_desc, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error("cannot read", path, errno);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        // Checked again because a file can grow after fstat, or report a size of 0 and still
        // deliver data.
        if (static_cast<std::int64_t>(out.size()) > k_max_whole_file_bytes)
            return fw::make_error("io", "cannot read " + utf8(path) + ": the file is larger than 1 GiB");
    }
    return out;
}

}  // namespace tovik::plugins::fs
