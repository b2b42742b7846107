// The desktop's message boxes and file choosers, as the plugins see them.
// framework/gtk shows them with the toolkit; tests give their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovik::fw {

enum class MessageKind { message, ask, confirm };
enum class MessageLevel { info, warning, error, question };

struct MessageRequest {
    MessageKind kind = MessageKind::message;
    std::string title;
    // Shown as plain text, never as markup or a format.
    std::string message;
    MessageLevel level = MessageLevel::info;
    // The accepting button ("OK", "Yes") and, for ask and confirm, the
    // refusing one ("Cancel", "No").
    std::string accept_label;
    std::string refuse_label;
};

struct FileFilter {
    std::string name;
    // Without the dot: "zip", "png"; "*" for every file.
    std::vector<std::string> extensions;
};

struct FileRequest {
    bool save = false;
    std::string title;
    // A folder, a file path, or (for saving) a bare file name.
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
    bool multiple = false;
    bool directory = false;
};

using PickedPaths = std::optional<std::vector<std::string>>;

// Every call comes from the main thread; every answer goes back on it,
// exactly once, after the user answered. No dialog holds up the event loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // `answered` hears true when the user accepted, false when the user
    // refused or the dialog went away unanswered.
    virtual void show_message(MessageRequest request, std::function<void(bool)> answered) = 0;
    // `chosen` hears the picked paths, or nullopt when the user cancelled.
    virtual void choose(FileRequest request, std::function<void(PickedPaths)> chosen) = 0;
};

}  // namespace tovik::fw
