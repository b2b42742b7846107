// Desktop notifications with a title and a body.
#pragma once

#include "result.hpp"

#include <string>

namespace tovik::fw {

struct notification {
    std::string title;
    std::string body;
};

class notifier {
public:
    virtual ~notifier() = default;
    // Shows the notification, the texts exactly as written. Talks to the
    // desktop and so may block for a few seconds: call it from a command
    // task. Fails with a readable text when the desktop has no notification
    // service.
    virtual result<void> notify(const notification& note) = 0;
};

}  // namespace tovik::fw
