// The small desktop application framework the host is written on: an
// application builder with plugins, a setup hook, a menu listener and a
// command handler, one event loop on the main thread, windows that each hold
// one web view, and an asynchronous runtime for command tasks.
//
// Nothing here exposes toolkit types; framework/gtk implements it.
#pragma once

#include "menu.hpp"
#include "result.hpp"
#include "runtime.hpp"
#include "window.hpp"

#include "tovik/context/app_context.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::fw {

class App;

// Where the reply of one page call goes. Safe to use from any thread; the
// reply is delivered on the main thread. Only the first reply counts.
class ReplyChannel {
public:
    using Sink = std::function<void(Result<nlohmann::json>)>;
    ReplyChannel() = default;
    explicit ReplyChannel(Sink sink) : sink_(std::make_shared<Sink>(std::move(sink))) {}

    void resolve(nlohmann::json value) const { send(Result<nlohmann::json>(std::move(value))); }
    void reject(std::string message) const { send(Result<nlohmann::json>(Error{"command", std::move(message)})); }
    void send(Result<nlohmann::json> outcome) const {
        if (sink_ && *sink_) (*sink_)(std::move(outcome));
    }

private:
    std::shared_ptr<Sink> sink_;
};

// One page-to-host call, after the permission check let it through.
struct Invoke {
    std::string command;
    nlohmann::json args = nlohmann::json::object();
    std::string window_label;
    std::string origin;
    ReplyChannel reply;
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
    // The application's per-user folders, named after the identifier.
    virtual std::string config_dir() const = 0;
    virtual std::string data_dir() const = 0;
    virtual std::string cache_dir() const = 0;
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
};

// Writes the text to standard error and ends the process with exit code 101.
[[noreturn]] void fatal(std::string_view text);

}  // namespace tovik::fw
