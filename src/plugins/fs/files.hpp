// Plain file operations under the plugin's commands: whole reads and writes
// of a descriptor, stat results as the pages see them, and an owned
// descriptor.
#pragma once

#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tovik::plugins::fs {

// FileInfo as the pages read it: {isFile, isDirectory, isSymlink, size,
// mtime, atime, birthtime, readonly, fileAttributes, dev, ino, mode, nlink,
// uid, gid, rdev, blksize, blocks}; times in milliseconds since 1970.
nlohmann::json file_info(const struct stat& st, bool symlink);

// Writes all of `data`, retrying after interruptions.
fw::Result<void> write_all(int fd, std::string_view data, std::string_view path);

// Reads the whole file behind `fd`; refuses folders and files over 1 GiB.
fw::Result<std::string> read_all(int fd, std::string_view path);

// Closes its descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace tovik::plugins::fs
