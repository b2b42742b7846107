// Native open, save, message and confirmation dialogs.
#include "plugins.hpp"

namespace tovik::plugins {

namespace {

class DialogPlugin final : public fw::Plugin {
public:
    std::string_view name() const override { return "dialog"; }
};

}  // namespace

std::unique_ptr<fw::Plugin> make_dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace tovik::plugins
