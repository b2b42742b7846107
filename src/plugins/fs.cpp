// Reads, writes and lists files for the pages within the allowed scope.
#include "plugins.hpp"

namespace tovik::plugins {

namespace {

class FsPlugin final : public fw::Plugin {
public:
    std::string_view name() const override { return "fs"; }
};

}  // namespace

std::unique_ptr<fw::Plugin> make_fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace tovik::plugins
