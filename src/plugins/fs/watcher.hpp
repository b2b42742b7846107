// Watching paths for a page ("plugin:fs|watch").
#pragma once

#include "framework/app.hpp"
#include "framework/file_watcher.hpp"
#include "plugins/fs/scope.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tovik::plugins::fs {

// Follows paths for a page through the App's file watcher and reports each
// change to the page callback it named. Created, fed and destroyed on the
// main thread. Changes are reported only for paths inside the scope, so a
// recursive watch of a folder picked without recursion does not reveal the
// names below it.
class watcher {
public:
    watcher(fw::app& host, const path_scope& scope, std::string win, std::uint32_t channel, bool recursive);

    fw::app& app() { return app_; }

    // Follows one more path (and, for a recursive watch, the folders below
    // it that are in the scope).
    fw::result<void> add(const std::string& path);

private:
    void add_children(const std::string& folder);
    void on_changed(const fw::file_change& change);

    fw::app& app_;
    const path_scope& scope_;
    std::string window_;
    std::uint32_t channel_;
    bool recursive_;
    // Destroying a watch stops its reports at once.
    std::map<std::string, std::unique_ptr<fw::file_watch>> watches_;
};

// Watchers are destroyed where they were made: on the main thread.
void destroy_on_main(std::shared_ptr<watcher> watcher);

}  // namespace tovik::plugins::fs
