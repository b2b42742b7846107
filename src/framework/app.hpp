// The small desktop application framework the host is written on: an
// application builder with plugins, a setup hook, a menu listener and a
// command handler, one event loop on the main thread, windows that each hold
// one web view, and an asynchronous runtime for command tasks.
//
// Nothing here exposes toolkit types; framework/gtk implements it.
#pragma once

#include "dialogs.hpp"
#include "file_watcher.hpp"
#include "launcher.hpp"
#include "menu.hpp"
#include "notifier.hpp"
#include "result.hpp"
#include "runtime.hpp"
#include "window.hpp"

#include "tovik/context/app_context.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::fw {

class app;

// What goes back to the page for one call: a success or a failure, with a
// body the page decodes by its content type ("application/json" as JSON,
// "text/plain" as text, anything else as bytes).
struct reply {
    bool ok = true;
    std::string content_type = "application/json";
    std::string body;
};

// Where the reply of one page call goes. Safe to use from any thread; the
// reply is delivered on the main thread. Only the first reply counts.
class reply_channel {
public:
    using sink = std::function<void(reply)>;
    reply_channel() = default;
    explicit reply_channel(sink deliver) : state_(std::make_shared<state>(std::move(deliver))) {}

    void resolve(const nlohmann::json& value) const { send(reply{true, "application/json", value.dump()}); }
    void resolve_bytes(std::string bytes) const {
        send(reply{true, "application/octet-stream", std::move(bytes)});
    }
    // Failures travel as a JSON string, which the page's promise rejects with.
    void reject(const std::string& message) const {
        send(reply{false, "application/json", nlohmann::json(message).dump()});
    }
    void send(result<nlohmann::json> outcome) const {
        if (outcome) resolve(outcome.value());
        else reject(outcome.error().message);
    }
    void send(reply answer) const {
        if (!state_) return;
        sink deliver;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->used) return;
            state_->used = true;
            deliver = std::move(state_->deliver);
        }
        if (deliver) deliver(std::move(answer));
    }

private:
    struct state {
        explicit state(sink s) : deliver(std::move(s)) {}
        std::mutex mutex;
        bool used = false;
        sink deliver;
    };
    std::shared_ptr<state> state_;
};

// One page-to-host call, after the permission check let it through. For a
// plugin command `command` is the bare command name ("read_file").
struct invoke {
    std::string command;
    nlohmann::json args = nlohmann::json::object();
    // The raw body when the page sent bytes ("application/octet-stream").
    std::string raw_body;
    bool raw = false;
    // Request headers the page added (the file-system plugin passes its
    // options there when it sends bytes).
    std::map<std::string, std::string> headers;
    std::string window_label;
    // The calling page's address.
    std::string origin;
    reply_channel reply;
};

// A file a page asked the web engine to download: a link with `download`
// (blob and data addresses included) or a response the engine cannot show.
// Whoever takes it either saves it to a path or cancels it. A download that
// no plugin takes is cancelled with a line on standard error, so nothing is
// ever written to a folder the user did not choose.
class download {
public:
    virtual ~download() = default;
    // The file name the page or the server suggested; may be empty, and is
    // the page's text: never a path to trust.
    virtual const std::string& suggested_name() const = 0;
    // Writes the download to `path`, replacing a file there (the user agreed
    // in the save dialog). `finished` hears the outcome once, on the main
    // thread: success, or the engine's error.
    virtual void save_to(const std::string& path, std::function<void(result<void>)> finished) = 0;
    virtual void cancel() = 0;
};

class plugin {
public:
    virtual ~plugin() = default;
    virtual std::string_view name() const = 0;
    // After the toolkit is up, before any window exists.
    virtual void on_start(app&) {}
    // A window was created and is not yet shown.
    virtual void on_window_created(app&, window&) {}
    virtual void on_window_event(app&, window&, window_event) {}
    // The event loop has ended; windows may already be gone.
    virtual void on_exit(app&) {}
    // A page called "plugin:<name>|<command>" and the permission check let
    // it through. Returns false when the plugin has no such command (the
    // framework then answers "Command <command> not found"); otherwise the
    // plugin answers through call.reply, now or later from any thread.
    virtual bool handle_command(app&, invoke&& call) { return false; }
    // "plugin:resources|close": closes the plugin's resource with this id
    // (an open file, a reader); false when the plugin holds no such resource.
    virtual bool release_resource(app&, std::uint32_t rid) { return false; }
    // A page started a download (on the main thread). Returns true when the
    // plugin takes it: it then saves or cancels it, now or later. The first
    // plugin that takes it decides.
    virtual bool on_download(app&, const std::shared_ptr<download>&) { return false; }
    // Script injected into every page after the bridge (link opener, dialog
    // and notification replacements); empty for none.
    virtual std::string page_script() const { return {}; }
};

class app {
public:
    virtual ~app() = default;
    virtual const context::app_context& context() const = 0;
    // The window with this label that holds exactly one web view.
    virtual window* get_webview_window(std::string_view label) = 0;
    virtual async_runtime& runtime() = 0;
    // Runs fn on the main thread's event loop (from any thread).
    virtual void run_on_main(std::function<void()> fn) = 0;
    // Ends the event loop; run() returns after plugins saw on_exit.
    virtual void exit() = 0;
    // Runs the page callback `id` in the window's page with the payload (the
    // page-side channel of a long-running command, such as download progress).
    virtual void run_page_callback(std::string_view window_label, std::uint32_t id,
                                   const nlohmann::json& payload) = 0;
    // Closes a plugin resource by id; false when no plugin holds it.
    virtual bool release_resource(std::uint32_t rid) = 0;
    // Another plugin, by name, for plugins that cooperate (the dialog plugin
    // widens the file-system plugin's scope with the user's picks).
    virtual fw::plugin* plugin(std::string_view name) = 0;
    // The application's per-user folders, named after the identifier.
    virtual std::string config_dir() const = 0;
    virtual std::string data_dir() const = 0;
    virtual std::string cache_dir() const = 0;
    virtual std::string local_data_dir() const = 0;
    virtual std::string log_dir() const = 0;
    // The desktop's services: message boxes and file choosers, the handler
    // that opens addresses, notifications and file watches.
    virtual fw::dialogs& dialogs() = 0;
    virtual fw::launcher& launcher() = 0;
    virtual fw::notifier& notifier() = 0;
    virtual fw::file_watcher& file_watcher() = 0;
};

// Stand-ins for desktop services, for tests that must not open a browser,
// show a notification or wait for a person at a dialog. The ones left empty
// are the desktop's own.
struct desktop_services {
    std::shared_ptr<fw::dialogs> dialogs;
    std::shared_ptr<fw::launcher> launcher;
    std::shared_ptr<fw::notifier> notifier;
};

using setup_hook = std::function<result<void>(app&)>;
using menu_event_handler = std::function<void(app&, std::string_view id)>;
// Returns false when the command is not one it knows.
using invoke_handler = std::function<bool(app&, invoke&&)>;

class builder {
public:
    builder() = default;

    builder& plugin(std::unique_ptr<fw::plugin> plug);
    builder& setup(setup_hook hook);
    builder& on_menu_event(menu_event_handler handler);
    builder& invoke_handler(fw::invoke_handler handler);
    // Test builds only: lets WebKit's WebDriver drive the window's web view.
    builder& allow_automation(bool allowed);
    // Tests only: answers the pages' confirmation dialogs instead of a person.
    builder& confirm_responder(std::function<bool(const std::string& message)> responder);
    // Tests only: replaces desktop services.
    builder& desktop(desktop_services services);

    // Builds the application over the context and runs the event loop until
    // the application quits. Errors: the toolkit cannot start, or a window
    // cannot be created.
    result<void> run(context::app_context ctx);

    std::vector<std::string> plugin_names() const;

private:
    std::vector<std::unique_ptr<fw::plugin>> plugins_;
    setup_hook setup_;
    menu_event_handler menu_handler_;
    fw::invoke_handler invoke_handler_;
    std::function<bool(const std::string&)> confirm_responder_;
    desktop_services desktop_;
    bool automation_ = false;
};

// Writes the text to standard error and ends the process with exit code 101.
[[noreturn]] void fatal(std::string_view text);

}  // namespace tovik::fw
