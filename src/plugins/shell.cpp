// Opens addresses with the system's default handler.
#include "plugins.hpp"

namespace tovik::plugins {

namespace {

class ShellPlugin final : public fw::Plugin {
public:
    std::string_view name() const override { return "shell"; }
};

}  // namespace

std::unique_ptr<fw::Plugin> make_shell_plugin() { return std::make_unique<ShellPlugin>(); }

}  // namespace tovik::plugins
