// Following a file or a folder's entries for changes.
#pragma once

#include "result.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tovik::fw {

enum class FileChangeKind {
    created,     // also: moved in from elsewhere
    modified,
    attributes,
    removed,     // also: moved away
    renamed,
};

struct FileChange {
    FileChangeKind kind = FileChangeKind::modified;
    std::string path;
    // The new path of a rename, or the other end of a move when the system
    // knows it; empty otherwise.
    std::string other;
};

// One followed path; destroying it stops the reports at once.
class FileWatch {
public:
    virtual ~FileWatch() = default;
};

class FileWatcher {
public:
    virtual ~FileWatcher() = default;
    // Follows the path (a folder: its direct entries). Called on the main
    // thread; `changed` hears each change there, until the watch is
    // destroyed (also on the main thread).
    virtual Result<std::unique_ptr<FileWatch>> watch(const std::string& path,
                                                     std::function<void(const FileChange&)> changed) = 0;
};

}  // namespace tovik::fw
