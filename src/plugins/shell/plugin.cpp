// Opens addresses with the system's default handler.
//
// Page contract: "plugin:shell|open" {path: the address, with?: null} →
// null. Naming a program in `with` is refused, and execute, kill, spawn and
// stdin_write do not exist here: the pages may only hand an address of one
// of four schemes to the desktop, never run a program.
#include "plugins/shell/plugin.hpp"

#include "plugins/plugins.hpp"

#include <gio/gio.h>

#include <array>

namespace tovik::plugins {

namespace shell {

namespace {

// Longer texts are not addresses anybody clicked on.
constexpr std::size_t max_url_length = 65536;

// The schemes a page may hand to the desktop, compared exactly as written:
// every address the link opener passes on was resolved by the browser,
// which writes schemes in lower case, so any other spelling did not come
// from a link.
constexpr std::array<std::string_view, 4> allowed_prefixes = {"http://", "https://", "mailto:", "tel:"};

fw::Error refuse(std::string_view url, std::string_view why) {
    std::string shown(url.substr(0, 200));
    if (!g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr)) shown = "(not UTF-8 text)";
    return fw::make_error("scheme", "not opened: " + std::string(why) + ": " + shown);
}

}  // namespace

fw::Result<void> check_external_url(std::string_view url) {
    if (url.empty()) return refuse(url, "the address is empty");
    if (url.size() > max_url_length) return refuse(url, "the address is too long");
    bool known = false;
    for (auto prefix : allowed_prefixes) known = known || url.substr(0, prefix.size()) == prefix;
    if (!known) return refuse(url, "only http, https, mailto and tel addresses may be opened");
    // Spaces and control characters have no place in an address, and a line
    // break could smuggle a second one past a handler that splits lines.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return refuse(url, "the address contains spaces or control characters");
    const std::string text(url);
    GError* error = nullptr;
    GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, &error);
    if (!parsed) {
        if (error) g_error_free(error);
        return refuse(url, "the address is malformed");
    }
    const char* scheme = g_uri_get_scheme(parsed);
    const char* host = g_uri_get_host(parsed);
    const bool web = scheme && (g_str_equal(scheme, "http") || g_str_equal(scheme, "https"));
    const bool has_host = host && *host;
    const char* path = g_uri_get_path(parsed);
    const bool has_path = path && *path;
    g_uri_unref(parsed);
    if (web && !has_host) return refuse(url, "the web address has no host");
    if (!web && !has_path) return refuse(url, "the address has nothing after its scheme");
    return {};
}

fw::Result<void> open_with(std::string_view url, const UriLauncher& launcher) {
    auto checked = check_external_url(url);
    if (!checked) return checked;
    if (!launcher) return fw::make_error("launch", "no handler to open the address with");
    return launcher(std::string(url));
}

UriLauncher default_launcher() {
    return [](const std::string& uri) -> fw::Result<void> {
        GError* error = nullptr;
        // The desktop's registered handler for the scheme; no shell and no
        // command line are involved, so the address is never parsed as one.
        if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
            std::string message = std::string("cannot open the address: ") + (error ? error->message : "no handler");
            if (error) g_error_free(error);
            if (!g_utf8_validate(message.c_str(), -1, nullptr)) message = "cannot open the address";
            return fw::make_error("launch", message);
        }
        return {};
    };
}

namespace {

class ShellPlugin final : public fw::Plugin {
public:
    explicit ShellPlugin(UriLauncher launcher) : launcher_(std::move(launcher)) {}

    std::string_view name() const override { return "shell"; }

    bool handle_command(fw::App& app, fw::Invoke&& call) override {
        if (call.command != "open") return false;
        app.runtime().spawn([this, call = std::move(call)]() mutable {
            const auto& args = call.args;
            auto path = args.is_object() ? args.find("path") : args.end();
            if (!args.is_object() || path == args.end() || !path->is_string())
                return call.reply.reject("invalid args `path` for command `open`: expected the address as text");
            if (auto with = args.find("with"); with != args.end() && !with->is_null())
                return call.reply.reject("not opened: opening with a named program is not allowed");
            auto opened = open_with(path->get<std::string>(), launcher_);
            if (!opened) return call.reply.reject(opened.error().message);
            call.reply.resolve(nullptr);
        });
        return true;
    }

private:
    UriLauncher launcher_;
};

}  // namespace

std::unique_ptr<fw::Plugin> make_plugin(UriLauncher launcher) {
    return std::make_unique<ShellPlugin>(std::move(launcher));
}

}  // namespace shell

std::unique_ptr<fw::Plugin> make_shell_plugin() { return shell::make_plugin(shell::default_launcher()); }

}  // namespace tovik::plugins
