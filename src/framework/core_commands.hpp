// The framework's own command areas that pages may call: app, event, path,
// resources, webview and window. They act through the App and Window
// interfaces only.
#pragma once

#include "app.hpp"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::fw {

// Page listeners of host events ("plugin:event|listen").
class event_hub {
public:
    struct listener {
        std::uint32_t id;
        std::string event;
        std::string window_label;
        std::uint32_t handler;
    };

    std::uint32_t add(std::string event, std::string window_label, std::uint32_t handler);
    bool remove(std::string_view event, std::uint32_t id);
    // Runs every matching page handler with {event, id, payload}; an empty
    // target reaches every window.
    void emit(app& host, std::string_view event, const nlohmann::json& payload, std::string_view target = {});

private:
    std::mutex mutex_;
    std::vector<listener> listeners_;
    std::uint32_t next_id_ = 1;
};

class core_commands {
public:
    static bool is_core_area(std::string_view area);
    // False when the area has no such command.
    bool handle(app& host, std::string_view area, invoke&& call);
    event_hub& events() { return events_; }

private:
    bool app_command(app& host, invoke& call);
    bool event_command(app& host, invoke& call);
    bool path_command(app& host, invoke& call);
    bool window_command(app& host, invoke& call);
    bool webview_command(app& host, invoke& call);

    event_hub events_;
};

}  // namespace tovik::fw
