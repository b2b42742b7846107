// Opens addresses with the system's default handler.
//
// Page contract: "plugin:shell|open" {path: the address, with?: null} →
// null. Naming a program in `with` is refused, and execute, kill, spawn and
// stdin_write do not exist here: the pages may only hand an address of one
// of four schemes to the desktop, never run a program.
#include "plugins/shell/plugin.hpp"

#include "plugins/plugins.hpp"

namespace tovik::plugins {

namespace shell {

fw::result<void> open_with(std::string_view url, fw::launcher& opener) {
    auto checked = check_external_url(url);
    if (!checked) return checked;
    return opener.open_uri(std::string(url));
}

namespace {

class shell_plugin final : public fw::plugin {
public:
    std::string_view name() const override { return "shell"; }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        if (call.command != "open") return false;
        host.runtime().spawn([&host, call = std::move(call)]() mutable {
            const auto& args = call.args;
            auto path = args.is_object() ? args.find("path") : args.end();
            if (!args.is_object() || path == args.end() || !path->is_string())
                return call.reply.reject("invalid args `path` for command `open`: expected the address as text");
            if (auto with = args.find("with"); with != args.end() && !with->is_null())
                return call.reply.reject("not opened: opening with a named program is not allowed");
            auto opened = open_with(path->get<std::string>(), host.launcher());
            if (!opened) return call.reply.reject(opened.error().message);
            call.reply.resolve(nullptr);
        });
        return true;
    }
};

}  // namespace

std::unique_ptr<fw::plugin> make_plugin() { return std::make_unique<shell_plugin>(); }

}  // namespace shell

std::unique_ptr<fw::plugin> make_shell_plugin() { return shell::make_plugin(); }

}  // namespace tovik::plugins
