// The desktop's message boxes and file choosers, as the plugins see them.
// framework/gtk shows them with the toolkit; tests give their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovik::fw {

enum class message_kind { message, ask, confirm };
enum class message_level { info, warning, error, question };

struct message_request {
    message_kind kind = message_kind::message;
    std::string title;
    // Shown as plain text, never as markup or a format.
    std::string message;
    message_level level = message_level::info;
    // The accepting button ("OK", "Yes") and, for ask and confirm, the
    // refusing one ("Cancel", "No").
    std::string accept_label;
    std::string refuse_label;
};

struct file_filter {
    std::string name;
    // Without the dot: "zip", "png"; "*" for every file.
    std::vector<std::string> extensions;
};

struct file_request {
    bool save = false;
    std::string title;
    // A folder, a file path, or (for saving) a bare file name.
    std::optional<std::string> default_path;
    std::vector<file_filter> filters;
    bool multiple = false;
    bool directory = false;
};

using picked_paths = std::optional<std::vector<std::string>>;

// Every call comes from the main thread; every answer goes back on it,
// exactly once, after the user answered. No dialog holds up the event loop.
class dialogs {
public:
    virtual ~dialogs() = default;
    // `answered` hears true when the user accepted, false when the user
    // refused or the dialog went away unanswered.
    virtual void show_message(message_request request, std::function<void(bool)> answered) = 0;
    // `chosen` hears the picked paths, or nullopt when the user cancelled.
    virtual void choose(file_request request, std::function<void(picked_paths)> chosen) = 0;
};

}  // namespace tovik::fw
