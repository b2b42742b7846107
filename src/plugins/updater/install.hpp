// Installing a verified update package on Linux.
//
// Install layout. Every version lives in its own folder under the install
// root, and a symbolic link names the one that starts:
//
//   <install root>/
//     versions/<version>/...      one unpacked program tree per version
//     current -> versions/<version>
//
// The package is a gzip-compressed tar of the program tree (the same tree
// that lies under versions/<version>/). Installing unpacks it into a hidden
// staging folder under versions/, moves the finished folder to its version
// name, and then replaces "current" with rename(2) of a fresh link, which is
// atomic: a start at any moment sees either the old or the new version,
// never a half-written tree. Older version folders are left in place so
// that a running program keeps its files.
//
// The install root is found from the running program: when it runs from
// <root>/versions/<v>/<path>, the root is <root> and the program's path
// inside the tree is <path>; otherwise (a first, flat installation or a
// development build) the program's own folder is the root and the tree's
// program is the file of the same name at the top of the package.
#pragma once

#include "framework/result.hpp"

#include <optional>
#include <string>

namespace tovik::plugins::updater {

struct install_layout {
    std::string root;
    // The program's path inside a version's tree ("tovik", "bin/tovik").
    std::string program_relpath;
};

// The layout of the running program, from /proc/self/exe.
install_layout current_layout();

// Unpacks the .tar.gz at `archive` into the existing empty folder `dest`.
// Refuses (with nothing left behind but what it wrote into `dest`) entries
// with absolute paths or "..", links whose target leaves the folder, hard
// links, and device or pipe entries.
fw::result<void> extract_package(const std::string& archive, const std::string& dest);

// Installs the verified package for `version` (a validated semantic version
// text, used as the folder name) and switches "current" to it. Returns the
// path through "current" of the new version's program. On failure the
// install root is as it was.
fw::result<std::string> install_package(const install_layout& layout, const std::string& version,
                                        const std::string& archive);

// The program that a restart should start: set after an update has been
// installed in this run; nullopt means "the running program".
void set_installed_program(std::string path);
std::optional<std::string> installed_program();

}  // namespace tovik::plugins::updater
