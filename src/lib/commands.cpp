// The application's own six commands. The dispatcher only matches the name
// and starts a task; the task computes the result and replies, so a slow
// command never holds up the event loop.
#include "commands.hpp"

#include "app_lib.hpp"
#include "framework/gtk/gobject.hpp"

#include "tovik/config.gen.hpp"

#include <glib.h>
#include <sys/utsname.h>

#include <cstdlib>

namespace tovik::app {

namespace {

using nlohmann::json;

// The framework's argument error: the named argument is missing or not text.
std::optional<std::string> string_arg(const fw::Invoke& call, const char* name, std::string& error) {
    auto it = call.args.find(name);
    if (!call.args.is_object() || it == call.args.end()) {
        error = std::string("invalid args `") + name + "` for command `" + call.command + "`: command " +
                call.command + " missing required key " + name;
        return std::nullopt;
    }
    if (!it->is_string()) {
        error = std::string("invalid args `") + name + "` for command `" + call.command +
                "`: invalid type: expected a string";
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Hands one operation to a registered plugin, as a page call of its own,
// and passes the plugin's answer (null, or its error's text) on unchanged.
// Going through the plugin, and not around it, means that whatever stands in
// for the plugin (a test build's recorder) sees these calls too.
void forward_to_plugin(fw::App& app, std::string_view plugin_name, std::string command, json args,
                       const fw::Invoke& from) {
    fw::Plugin* plugin = app.plugin(plugin_name);
    if (!plugin) return from.reply.reject("the " + std::string(plugin_name) + " plugin is not available");
    fw::Invoke inner;
    inner.command = std::move(command);
    inner.args = std::move(args);
    inner.window_label = from.window_label;
    inner.origin = from.origin;
    inner.reply = from.reply;
    if (!plugin->handle_command(app, std::move(inner)))
        from.reply.reject("the " + std::string(plugin_name) + " plugin cannot do that");
}

std::string machine_arch() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    std::string arch = u.machine;
    if (arch == "amd64") return "x86_64";
    if (arch == "arm64") return "aarch64";
    return arch;
}

}  // namespace

json app_info() {
    return json{{"author", std::string(config::author)},
                {"description", std::string(config::app_info_description)},
                {"name", std::string(config::product_name)},
                {"version", std::string(config::version)},
                {"website", std::string(config::website)}};
}

json platform_info() {
    // The machine this program runs on, reported as it is: the operating
    // system family, the processor architecture, and no Mica backdrop
    // (a Windows-only material).
    return json{{"app_version", std::string(config::version)},
                {"arch", machine_arch()},
                {"os", "linux"},
                {"supports_mica", false}};
}

json api_config() {
    return json{{"anon_key", std::string(config::backend::publishable_key)},
                {"url", std::string(config::backend::url)}};
}

json system_preferences(const char* lang) {
    std::string value = lang && g_utf8_validate(lang, -1, nullptr) ? lang : "";
    if (auto underscore = value.find('_'); underscore != std::string::npos) value.resize(underscore);
    const fw::gtk::GCharPtr lowered(g_utf8_strdown(value.c_str(), -1));
    std::string lower = lowered ? lowered.get() : "";
    // The first two characters, counted as characters, not bytes.
    const glong length = g_utf8_strlen(lower.c_str(), -1);
    const gchar* end = g_utf8_offset_to_pointer(lower.c_str(), std::min<glong>(length, 2));
    const std::string locale(lower.c_str(), static_cast<std::size_t>(end - lower.c_str()));
    return json{{"dark_mode", false}, {"language", locale == "es" ? "es" : "en"}, {"locale", locale}};
}

bool dispatch_command(fw::App& app, fw::Invoke&& call) {
    const std::string name = call.command;
    using Task = std::function<void(fw::Invoke&)>;
    Task task;
    if (name == "get_app_info") {
        task = [](fw::Invoke& c) { c.reply.resolve(app_info()); };
    } else if (name == "get_platform_info") {
        task = [](fw::Invoke& c) { c.reply.resolve(platform_info()); };
    } else if (name == "get_api_config") {
        task = [](fw::Invoke& c) { c.reply.resolve(api_config()); };
    } else if (name == "get_system_preferences") {
        // The environment is read on every call.
        task = [](fw::Invoke& c) { c.reply.resolve(system_preferences(std::getenv("LANG"))); };
    } else if (name == "open_external_url") {
        // The shell plugin's open, with the text unchanged and no program
        // named: the system's default handler opens it.
        task = [app = &app](fw::Invoke& c) {
            std::string error;
            auto url = string_arg(c, "url", error);
            if (!url) return c.reply.reject(error);
            forward_to_plugin(*app, "shell", "open", json{{"path", *url}}, c);
        };
    } else if (name == "show_notification") {
        task = [app = &app](fw::Invoke& c) {
            std::string error;
            auto title = string_arg(c, "title", error);
            if (!title) return c.reply.reject(error);
            auto body = string_arg(c, "body", error);
            if (!body) return c.reply.reject(error);
            forward_to_plugin(*app, "notification", "notify", json{{"options", {{"title", *title}, {"body", *body}}}},
                              c);
        };
    } else {
        return false;
    }
    app.runtime().spawn([task = std::move(task), call = std::move(call)]() mutable { task(call); });
    return true;
}

}  // namespace tovik::app
