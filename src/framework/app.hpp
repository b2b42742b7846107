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

class App;

// What goes back to the page for one call: a success or a failure, with a
// body the page decodes by its content type ("application/json" as JSON,
// "text/plain" as text, anything else as bytes).
struct Reply {
    bool ok = true;
    std::string content_type = "application/json";
    std::string body;
};

// Where the reply of one page call goes. Safe to use from any thread; the
// reply is delivered on the main thread. Only the first reply counts.
class ReplyChannel {
public:
    using Sink = std::function<void(Reply)>;
    ReplyChannel() = default;
    explicit ReplyChannel(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    void resolve(const nlohmann::json& value) const { send(Reply{true, "application/json", value.dump()}); }
    void resolve_bytes(std::string bytes) const {
        send(Reply{true, "application/octet-stream", std::move(bytes)});
    }
    // Failures travel as a JSON string, which the page's promise rejects with.
    void reject(const std::string& message) const {
        send(Reply{false, "application/json", nlohmann::json(message).dump()});
    }
    void send(Result<nlohmann::json> outcome) const {
        if (outcome) resolve(outcome.value());
        else reject(outcome.error().message);
    }
    void send(Reply reply) const {
        if (!state_) return;
        Sink sink;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->used) return;
            state_->used = true;
            sink = std::move(state_->sink);
        }
        if (sink) sink(std::move(reply));
    }

private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        std::mutex mutex;
        bool used = false;
        Sink sink;
    };
    std::shared_ptr<State> state_;
};

// One page-to-host call, after the permission check let it through. For a
// plugin command `command` is the bare command name ("read_file").
struct Invoke {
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
    ReplyChannel reply;
};

// A file a page asked the web engine to download: a link with `download`
// (blob and data addresses included) or a response the engine cannot show.
// Whoever takes it either saves it to a path or cancels it. A download that
// no plugin takes is cancelled with a line on standard error, so nothing is
// ever written to a folder the user did not choose.
class Download {
public:
    virtual ~Download() = default;
    // The file name the page or the server suggested; may be empty, and is
    // the page's text: never a path to trust.
    virtual const std::string& suggested_name() const = 0;
    // Writes the download to `path`, replacing a file there (the user agreed
    // in the save dialog). `finished` hears the outcome once, on the main
    // thread: success, or the engine's error.
    virtual void save_to(const std::string& path, std::function<void(Result<void>)> finished) = 0;
    virtual void cancel() = 0;
};

class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    // After the toolkit is up, before any window exists.
    virtual void on_start(App&) {}
    // A window was created and is not yet shown.
    virtual void on_window_created(App&, Window&) {}
    virtual void on_window_event(App&, Window&, WindowEvent) {}
    // The event loop has ended; windows may already be gone.
    virtual void on_exit(App&) {}
    // A page called "plugin:<name>|<command>" and the permission check let
    // it through. Returns false when the plugin has no such command (the
    // framework then answers "Command <command> not found"); otherwise the
    // plugin answers through call.reply, now or later from any thread.
    virtual bool handle_command(App&, Invoke&& call) { return false; }
    // "plugin:resources|close": closes the plugin's resource with this id
    // (an open file, a reader); false when the plugin holds no such resource.
    virtual bool release_resource(App&, std::uint32_t rid) { return false; }
    // A page started a download (on the main thread). Returns true when the
    // plugin takes it: it then saves or cancels it, now or later. The first
    // plugin that takes it decides.
    virtual bool on_download(App&, const std::shared_ptr<Download>&) { return false; }
    // Script injected into every page after the bridge (link opener, dialog
    // and notification replacements); empty for none.
    virtual std::string page_script() const { return {}; }
};

class App {
public:
    virtual ~App() = default;
    virtual const context::AppContext& context() const = 0;
    // The window with this label that holds exactly one web view.
    virtual Window* get_webview_window(std::string_view label) = 0;
    virtual AsyncRuntime& runtime() = 0;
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
    virtual Plugin* plugin(std::string_view name) = 0;
    // The application's per-user folders, named after the identifier.
    virtual std::string config_dir() const = 0;
    virtual std::string data_dir() const = 0;
    virtual std::string cache_dir() const = 0;
    virtual std::string local_data_dir() const = 0;
    virtual std::string log_dir() const = 0;
    // The desktop's services: message boxes and file choosers, the handler
    // that opens addresses, notifications and file watches.
    virtual Dialogs& dialogs() = 0;
    virtual Launcher& launcher() = 0;
    virtual Notifier& notifier() = 0;
    virtual FileWatcher& file_watcher() = 0;
};

// Stand-ins for desktop services, for tests that must not open a browser,
// show a notification or wait for a person at a dialog. The ones left empty
// are the desktop's own.
struct DesktopServices {
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Launcher> launcher;
    std::shared_ptr<Notifier> notifier;
};

using SetupHook = std::function<Result<void>(App&)>;
using MenuEventHandler = std::function<void(App&, std::string_view id)>;
// Returns false when the command is not one it knows.
using InvokeHandler = std::function<bool(App&, Invoke&&)>;

class Builder {
public:
    Builder() = default;

    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& setup(SetupHook hook);
    Builder& on_menu_event(MenuEventHandler handler);
    Builder& invoke_handler(InvokeHandler handler);
    // Test builds only: lets WebKit's WebDriver drive the window's web view.
    Builder& allow_automation(bool allowed);
    // Tests only: answers the pages' confirmation dialogs instead of a person.
    Builder& confirm_responder(std::function<bool(const std::string& message)> responder);
    // Tests only: replaces desktop services.
    Builder& desktop(DesktopServices services);

    // Builds the application over the context and runs the event loop until
    // the application quits. Errors: the toolkit cannot start, or a window
    // cannot be created.
    Result<void> run(context::AppContext ctx);

    std::vector<std::string> plugin_names() const;

private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
    SetupHook setup_;
    MenuEventHandler menu_handler_;
    InvokeHandler invoke_handler_;
    std::function<bool(const std::string&)> confirm_responder_;
    DesktopServices desktop_;
    bool automation_ = false;
};

// Writes the text to standard error and ends the process with exit code 101.
[[noreturn]] void fatal(std::string_view text);

}  // namespace tovik::fw
