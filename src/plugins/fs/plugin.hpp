// The file-system plugin's construction seams. The page-facing contract (the
// commands and their argument shapes) is described at the top of plugin.cpp.
#pragma once

#include "framework/app.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovik::plugins::fs {

// Scope patterns given directly instead of read from the access tables.
struct scope_config {
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

// With a config the plugin uses those patterns (tests); without, the global
// scope of the application context's access tables.
std::unique_ptr<fw::plugin> make_plugin(std::optional<scope_config> config);

// The most resources (open files, line readers) one program keeps open at
// once; a page that forgets to close them gets an error, not a descriptor
// leak that starves the rest of the host.
inline constexpr std::size_t k_max_open_resources = 256;

}  // namespace tovik::plugins::fs
