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
fw::result<void> write_all(int file_desc, std::string_view data, std::string_view path);

// Reads the whole file behind `fd`; refuses folders and files over 1 GiB.
fw::result<std::string> read_all(int file_desc, std::string_view path);

// Closes its descriptor when it goes.
class fd {
public:
    explicit fd(int file_desc = -1) : fd_(file_desc) {}
    ~fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    fd(const fd&) = delete;
    fd& operator=(const fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace tovik::plugins::fs
