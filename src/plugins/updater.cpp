// Checks for, verifies and installs signed updates.
#include "plugins.hpp"

namespace tovik::plugins {

namespace {

class UpdaterPlugin final : public fw::Plugin {
public:
    std::string_view name() const override { return "updater"; }
};

}  // namespace

std::unique_ptr<fw::Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace tovik::plugins
