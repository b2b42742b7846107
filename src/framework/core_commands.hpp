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
class EventHub {
public:
    struct Listener {
        std::uint32_t id;
        std::string event;
        std::string window_label;
        std::uint32_t handler;
    };

    std::uint32_t add(std::string event, std::string window_label, std::uint32_t handler);
    bool remove(std::string_view event, std::uint32_t id);
    // Runs every matching page handler with {event, id, payload}; an empty
    // target reaches every window.
    void emit(App& app, std::string_view event, const nlohmann::json& payload, std::string_view target = {});

private:
    std::mutex mutex_;
    std::vector<Listener> listeners_;
    std::uint32_t next_id_ = 1;
};

class CoreCommands {
public:
    static bool is_core_area(std::string_view area);
    // False when the area has no such command.
    bool handle(App& app, std::string_view area, Invoke&& call);
    EventHub& events() { return events_; }

private:
    bool app_command(App& app, Invoke& call);
    bool event_command(App& app, Invoke& call);
    bool path_command(App& app, Invoke& call);
    bool window_command(App& app, Invoke& call);
    bool webview_command(App& app, Invoke& call);

    EventHub events_;
};

}  // namespace tovik::fw
