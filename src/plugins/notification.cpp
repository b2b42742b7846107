// Desktop notifications with a title and a body.
#include "plugins.hpp"

namespace tovik::plugins {

namespace {

class NotificationPlugin final : public fw::Plugin {
public:
    std::string_view name() const override { return "notification"; }
};

}  // namespace

std::unique_ptr<fw::Plugin> make_notification_plugin() { return std::make_unique<NotificationPlugin>(); }

}  // namespace tovik::plugins
