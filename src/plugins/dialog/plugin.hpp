// Native message, confirmation, open and save dialogs for the pages.
//
// The plugin reads the page's arguments into the requests below and hands
// them to a Ui, which shows the dialog and reports the user's answer later;
// the toolkit Ui lives in gtk_ui.cpp, tests give their own. Paths the
// user picks join the file-system plugin's scope before the page hears of
// them.
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovik::plugins::fs {
class PathScope;
}

namespace tovik::plugins::dialog {

enum class MessageKind { message, ask, confirm };
enum class Level { info, warning, error, question };

struct MessageRequest {
    MessageKind kind = MessageKind::message;
    std::string title;
    std::string message;
    Level level = Level::info;
    // The accepting button ("OK", "Yes") and, for ask and confirm, the
    // refusing one ("Cancel", "No").
    std::string accept_label;
    std::string refuse_label;
};

struct Filter {
    std::string name;
    // Without the dot: "zip", "png"; "*" for every file.
    std::vector<std::string> extensions;
};

struct FileRequest {
    bool save = false;
    std::string title;
    std::optional<std::string> default_path;
    std::vector<Filter> filters;
    bool multiple = false;
    bool directory = false;
    bool recursive = false;
};

fw::Result<MessageRequest> parse_message(MessageKind kind, const nlohmann::json& args, std::string_view default_title);
fw::Result<FileRequest> parse_file_request(bool save, const nlohmann::json& args);

// Adds the picks to the scope (files as files, folders with their direct
// children or, for a recursive pick, everything below) and returns what the
// page gets: null for no pick, the path for a single pick, a list when the
// page asked for several.
nlohmann::json accept_picks(fs::PathScope* scope, const FileRequest& request, const std::vector<std::string>& picks);

// The name the save dialog proposes for a page's download: the last part of
// the suggested name (a page may suggest "../../x" or "C:\\x"), or
// "download" when nothing usable is left.
std::string download_file_name(std::string_view suggested);

class Ui {
public:
    virtual ~Ui() = default;
    // Shows the dialog and calls `answered` once, on the main thread, with
    // true when the user accepted and false when the user refused or closed
    // the dialog (also when the dialog goes away unanswered).
    virtual void show_message(fw::App& app, MessageRequest request, std::function<void(bool)> answered) = 0;
    // Shows the chooser and calls `chosen` once with the picked paths, or
    // with nullopt when the user cancelled.
    virtual void choose(fw::App& app, FileRequest request,
                        std::function<void(std::optional<std::vector<std::string>>)> chosen) = 0;
};

std::unique_ptr<Ui> make_gtk_ui();

std::unique_ptr<fw::Plugin> make_plugin(std::unique_ptr<Ui> ui);

}  // namespace tovik::plugins::dialog
