// Native message, confirmation, open and save dialogs for the pages.
//
// The plugin reads the page's arguments into the requests below and hands
// them to the App's dialogs, which report the user's answer later. Paths
// the user picks join the file-system plugin's scope before the page hears
// of them.
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tovik::plugins::fs {
class path_scope;
}

namespace tovik::plugins::dialog {

using fw::message_kind;
using fw::message_level;
using fw::message_request;

// What the chooser shows, and whether a picked folder opens everything
// below it to the page.
struct file_request : fw::file_request {
    bool recursive = false;
};

fw::result<message_request> parse_message(message_kind which, const nlohmann::json& args, std::string_view default_title);
fw::result<file_request> parse_file_request(bool save, const nlohmann::json& args);

// Adds the picks to the scope (files as files, folders with their direct
// children or, for a recursive pick, everything below) and returns what the
// page gets: null for no pick, the path for a single pick, a list when the
// page asked for several.
nlohmann::json accept_picks(fs::path_scope* scope, const file_request& request, const std::vector<std::string>& picks);

// The name the save dialog proposes for a page's download: the last part of
// the suggested name (a page may suggest "../../x" or "C:\\x"), or
// "download" when nothing usable is left.
std::string download_file_name(std::string_view suggested);

// Shows its dialogs through the App's desktop services.
std::unique_ptr<fw::plugin> make_plugin();

}  // namespace tovik::plugins::dialog
