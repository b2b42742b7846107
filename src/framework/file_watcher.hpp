// Following a file or a folder's entries for changes.
#pragma once

#include "result.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tovik::fw {

enum class file_change_kind {
    created,     // also: moved in from elsewhere
    modified,
    attributes,
    removed,     // also: moved away
    renamed,
};

struct file_change {
    file_change_kind kind = file_change_kind::modified;
    std::string path;
    // The new path of a rename, or the other end of a move when the system
    // knows it; empty otherwise.
    std::string other;
};

// One followed path; destroying it stops the reports at once.
class file_watch {
public:
    virtual ~file_watch() = default;
};

class file_watcher {
public:
    virtual ~file_watcher() = default;
    // Follows the path (a folder: its direct entries). Called on the main
    // thread; `changed` hears each change there, until the watch is
    // destroyed (also on the main thread).
    virtual result<std::unique_ptr<file_watch>> watch(const std::string& path,
                                                     std::function<void(const file_change&)> changed) = 0;
};

}  // namespace tovik::fw
