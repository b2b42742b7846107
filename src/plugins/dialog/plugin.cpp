// Native open, save, message and confirmation dialogs.
//
// Page contract ("plugin:dialog|<name>"):
//   message  {message, title?, kind?: "info"|"warning"|"error", okLabel?}         → null, once closed
//   ask      {message, title?, kind?, yesLabel?, noLabel?}                         → true / false
//   confirm  {message, title?, kind?, okLabel?, cancelLabel?}                      → true / false
//   open     {title?, defaultPath?, filters?: [{name, extensions: ["zip", ...]}],
//             multiple?, directory?, recursive?}  → null (cancelled), a path, or a list of paths when multiple
//   save     {title?, defaultPath?, filters?}     → null (cancelled) or the path
// (okButtonLabel, cancelButtonLabel, yesButtonLabel and noButtonLabel are
// read as well.) ask and confirm answer only after the user has answered; a
// dialog closed any other way answers false. The message is shown as plain
// text, never as markup. defaultPath may be a folder, a file path, or a bare
// file name for the save dialog ("My Novel.docx").
#include "plugins/dialog/plugin.hpp"

#include "plugins/fs/scope.hpp"
#include "plugins/plugins.hpp"

#include <glib.h>

namespace tovik::plugins {

namespace dialog {

namespace {

using nlohmann::json;

std::optional<std::string> optional_text(const json& args, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto it = args.find(key);
        if (it != args.end() && it->is_string()) return it->get<std::string>();
    }
    return std::nullopt;
}

bool optional_flag(const json& args, const char* key) {
    auto it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

bool valid_utf8(const std::string& text) { return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr); }

}  // namespace

fw::result<message_request> parse_message(message_kind which, const json& args, std::string_view default_title) {
    if (!args.is_object()) return fw::make_error("argument", "invalid args: expected an object with `message`");
    auto message = args.find("message");
    if (message == args.end() || !message->is_string())
        return fw::make_error("argument", "invalid args `message`: expected the message as text");
    message_request request;
    request.kind = which;
    request.message = message->get<std::string>();
    request.title = optional_text(args, {"title"}).value_or(std::string(default_title));
    request.level = which == message_kind::message ? message_level::info : message_level::question;
    if (auto level = optional_text(args, {"kind"})) {
        if (*level == "info") request.level = message_level::info;
        else if (*level == "warning") request.level = message_level::warning;
        else if (*level == "error") request.level = message_level::error;
        else return fw::make_error("argument", "invalid args `kind`: expected \"info\", \"warning\" or \"error\"");
    }
    switch (which) {
        case message_kind::message:
            request.accept_label = optional_text(args, {"okLabel", "okButtonLabel"}).value_or("OK");
            break;
        case message_kind::ask:
            request.accept_label = optional_text(args, {"yesLabel", "yesButtonLabel"}).value_or("Yes");
            request.refuse_label = optional_text(args, {"noLabel", "noButtonLabel"}).value_or("No");
            break;
        case message_kind::confirm:
            request.accept_label = optional_text(args, {"okLabel", "okButtonLabel"}).value_or("OK");
            request.refuse_label = optional_text(args, {"cancelLabel", "cancelButtonLabel"}).value_or("Cancel");
            break;
    }
    return request;
}

fw::result<file_request> parse_file_request(bool save, const json& args) {
    file_request request;
    request.save = save;
    if (args.is_null()) return request;
    if (!args.is_object()) return fw::make_error("argument", "invalid args: expected an object");
    request.title = optional_text(args, {"title"}).value_or("");
    if (auto path = optional_text(args, {"defaultPath"}); path && !path->empty()) {
        if (path->find('\0') != std::string::npos)
            return fw::make_error("argument", "invalid args `defaultPath`: the path contains a NUL byte");
        request.default_path = std::move(*path);
    }
    if (auto filters = args.find("filters"); filters != args.end() && !filters->is_null()) {
        if (!filters->is_array()) return fw::make_error("argument", "invalid args `filters`: expected a list");
        for (const auto& f : *filters) {
            auto extensions = f.is_object() ? f.find("extensions") : f.end();
            if (!f.is_object() || extensions == f.end() || !extensions->is_array())
                return fw::make_error("argument", "invalid args `filters`: each needs a list of `extensions`");
            fw::file_filter filter;
            filter.name = optional_text(f, {"name"}).value_or("");
            for (const auto& e : *extensions) {
                if (!e.is_string()) return fw::make_error("argument", "invalid args `filters`: extensions are texts");
                std::string ext = e.get<std::string>();
                if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
                // An extension is one name part: a path or a pattern in it
                // would widen the filter beyond what it says.
                if (ext.empty() || ext.find_first_of("/\\[]?", 0) != std::string::npos ||
                    ext.find('\0') != std::string::npos || (ext.find('*') != std::string::npos && ext != "*"))
                    return fw::make_error("argument", "invalid args `filters`: not a file extension: " + ext);
                filter.extensions.push_back(std::move(ext));
            }
            if (!filter.extensions.empty()) request.filters.push_back(std::move(filter));
        }
    }
    if (!save) {
        request.multiple = optional_flag(args, "multiple");
        request.directory = optional_flag(args, "directory");
        request.recursive = optional_flag(args, "recursive");
    }
    return request;
}

json accept_picks(fs::path_scope* scope, const file_request& request, const std::vector<std::string>& picks) {
    std::vector<std::string> usable;
    for (const auto& p : picks) {
        // A path that is not UTF-8 cannot travel to the page as text; it is
        // neither returned nor added to the scope.
        if (p.empty() || p.front() != '/' || !valid_utf8(p)) continue;
        usable.push_back(p);
        if (!scope) continue;
        if (!request.save && request.directory)
            scope->allow_directory(p, request.recursive);
        else
            scope->allow_file(p);
        if (request.save || !request.multiple) break;
    }
    if (usable.empty()) return nullptr;
    if (!request.save && request.multiple) return usable;
    return usable.front();
}

std::string download_file_name(std::string_view suggested) {
    const auto cut = suggested.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? suggested : suggested.substr(cut + 1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return "download";
    return std::string(name);
}

namespace {

class dialog_plugin final : public fw::plugin {
public:
    std::string_view name() const override { return "dialog"; }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        const std::string& c = call.command;
        if (c == "message" || c == "ask" || c == "confirm") {
            const message_kind which = c == "message" ? message_kind::message
                                     : c == "ask"   ? message_kind::ask
                                                    : message_kind::confirm;
            auto request = parse_message(which, call.args, host.context().product_name);
            if (!request) {
                call.reply.reject(request.error().message);
                return true;
            }
            // Dialogs belong to the event loop's thread.
            host.run_on_main([&host, which, request = std::move(request.value()), reply = call.reply]() mutable {
                host.dialogs().show_message(std::move(request), [which, reply](bool accepted) {
                    if (which == message_kind::message)
                        reply.resolve(nullptr);
                    else
                        reply.resolve(accepted);
                });
            });
            return true;
        }
        if (c == "open" || c == "save") {
            auto request = parse_file_request(c == "save", call.args);
            if (!request) {
                call.reply.reject(request.error().message);
                return true;
            }
            host.run_on_main([&host, request = std::move(request.value()), reply = call.reply]() {
                host.dialogs().choose(request, [&host, request, reply](const fw::picked_paths& picks) {
                    if (!picks) return reply.resolve(nullptr);
                    // The picks join the scope before the page can use them.
                    reply.resolve(accept_picks(fs::scope_of(host), request, *picks));
                });
            });
            return true;
        }
        return false;
    }

    // A page's download (a blob link with `download`, say) becomes the save
    // dialog, so the file lands where the user says, or nowhere when the
    // user cancels; a failed write is told in a message, never swallowed.
    // The chosen path does not join the file-system scope: the engine writes
    // the file, not the page.
    bool on_download(fw::app& host, const std::shared_ptr<fw::download>& download) override {
        file_request request;
        request.save = true;
        request.default_path = download_file_name(download->suggested_name());
        host.dialogs().choose(request, [&host, request, download](const fw::picked_paths& picks) {
            const nlohmann::json chosen = picks ? accept_picks(nullptr, request, *picks) : nlohmann::json(nullptr);
            if (!chosen.is_string()) return download->cancel();
            download->save_to(chosen.get<std::string>(), [&host](const fw::result<void>& outcome) {
                if (outcome) return;
                message_request message;
                message.kind = message_kind::message;
                message.title = host.context().product_name;
                message.message = "The download could not be saved: " + outcome.error().message;
                message.level = message_level::error;
                message.accept_label = "OK";
                host.dialogs().show_message(std::move(message), [](bool) {});
            });
        });
        return true;
    }
};

}  // namespace

std::unique_ptr<fw::plugin> make_plugin() { return std::make_unique<dialog_plugin>(); }

}  // namespace dialog

std::unique_ptr<fw::plugin> make_dialog_plugin() { return dialog::make_plugin(); }

}  // namespace tovik::plugins
