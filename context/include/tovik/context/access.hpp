// Which host commands the pages may call. The permission manifests and the
// capability of the window `main` are resolved when the program is built; at
// run time every page call is checked against the result before it reaches a
// plugin or the application's own commands.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::context {

struct command_grant {
    // Glob patterns over window labels and web-view labels.
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    // Local: pages served by the host's own scheme. Otherwise a URL pattern
    // of remote pages.
    bool local = true;
    std::string remote_pattern;
    std::optional<std::string> scope;
};

struct scope_entries {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};

struct access_tables {
    std::map<std::string, std::vector<command_grant>, std::less<>> allowed_commands;
    std::map<std::string, std::vector<command_grant>, std::less<>> denied_commands;
    std::map<std::string, scope_entries, std::less<>> command_scopes;
    // Plugin name → scope entries that apply to all of its commands.
    std::map<std::string, scope_entries, std::less<>> global_scopes;
    bool app_manifest_declared = true;
};

// The tables compiled into this program.
const access_tables& compiled_access_tables();

// Whether a page address belongs to the host's own pages (the page origin,
// in its plain or secure form) or is a remote page.
bool is_local_page(std::string_view page_url, std::string_view page_origin);

// The grants that let this window/web view/page call the command key; empty
// when none does.
std::vector<const command_grant*> check_command_access(const access_tables& tables, std::string_view command_key,
                                                      std::string_view window_label, std::string_view webview_label,
                                                      std::string_view page_url, std::string_view page_origin);

// The outcome of checking one page call.
struct call_check {
    enum class route { refused, plugin, application };
    route decision = route::refused;
    // For plugin calls: "fs" and "read_file" of "plugin:fs|read_file".
    std::string plugin;
    std::string command;
    // For refusals: "Command <key as sent> not allowed by ACL".
    std::string refusal;
    std::vector<const command_grant*> grants;
};

call_check check_call(const access_tables& tables, std::string_view command_key, std::string_view window_label,
                     std::string_view webview_label, std::string_view page_url, std::string_view page_origin);

}  // namespace tovik::context
