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
std::optional<std::string> string_arg(const fw::invoke& call, const char* name, std::string& err) {
    auto it = call.args.find(name);
    if (!call.args.is_object() || it == call.args.end()) {
        err = std::string("invalid args `") + name + "` for command `" + call.command + "`: command " +
                call.command + " missing required key " + name;
        return std::nullopt;
    }
    if (!it->is_string()) {
        err = std::string("invalid args `") + name + "` for command `" + call.command +
                "`: invalid type: expected a string";
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Hands one operation to a registered plugin, as a page call of its own,
// and passes the plugin's answer (null, or its error's text) on unchanged.
// Going through the plugin, and not around it, means that whatever stands in
// for the plugin (a test build's recorder) sees these calls too.
void forward_to_plugin(fw::app& host, std::string_view plugin_name, std::string command, json args,
                       const fw::invoke& from) {
    fw::plugin* plug = host.plugin(plugin_name);
    if (!plug) return from.reply.reject("the " + std::string(plugin_name) + " plugin is not available");
    fw::invoke inner;
    inner.command = std::move(command);
    inner.args = std::move(args);
    inner.window_label = from.window_label;
    inner.origin = from.origin;
    inner.reply = from.reply;
    if (!plug->handle_command(host, std::move(inner)))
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
    return json{{"author", std::string(config::k_author)},
                {"description", std::string(config::k_app_info_description)},
                {"name", std::string(config::k_product_name)},
                {"version", std::string(config::k_version)},
                {"website", std::string(config::k_website)}};
}

json platform_info() {
    // The machine this program runs on, reported as it is: the operating
    // system family, the processor architecture, and no Mica backdrop
    // (a Windows-only material).
    return json{{"app_version", std::string(config::k_version)},
                {"arch", machine_arch()},
                {"os", "linux"},
                {"supports_mica", false}};
}

json api_config() {
    return json{{"anon_key", std::string(config::backend::k_publishable_key)},
                {"url", std::string(config::backend::k_url)}};
}

json system_preferences(const char* lang) {
    std::string value = lang && g_utf8_validate(lang, -1, nullptr) ? lang : "";
    if (auto underscore = value.find('_'); underscore != std::string::npos) value.resize(underscore);
    const fw::gtk::g_char_ptr lowered(g_utf8_strdown(value.c_str(), -1));
    std::string lower = lowered ? lowered.get() : "";
    // The first two characters, counted as characters, not bytes.
    const glong length = g_utf8_strlen(lower.c_str(), -1);
    const gchar* end = g_utf8_offset_to_pointer(lower.c_str(), std::min<glong>(length, 2));
    const std::string locale(lower.c_str(), static_cast<std::size_t>(end - lower.c_str()));
    return json{{"dark_mode", false}, {"language", locale == "es" ? "es" : "en"}, {"locale", locale}};
}

bool dispatch_command(fw::app& host, fw::invoke&& call) {
    const std::string name = call.command;
    using task = std::function<void(fw::invoke&)>;
    task job;
    if (name == "get_app_info") {
        job = [](fw::invoke& c) { c.reply.resolve(app_info()); };
    } else if (name == "get_platform_info") {
        job = [](fw::invoke& c) { c.reply.resolve(platform_info()); };
    } else if (name == "get_api_config") {
        job = [](fw::invoke& c) { c.reply.resolve(api_config()); };
    } else if (name == "get_system_preferences") {
        // The environment is read on every call.
        job = [](fw::invoke& c) { c.reply.resolve(system_preferences(std::getenv("LANG"))); };
    } else if (name == "open_external_url") {
        // The shell plugin's open, with the text unchanged and no program
        // named: the system's default handler opens it.
        job = [host = &host](fw::invoke& c) {
            std::string err;
            auto url = string_arg(c, "url", err);
            if (!url) return c.reply.reject(err);
            forward_to_plugin(*host, "shell", "open", json{{"path", *url}}, c);
        };
    } else if (name == "show_notification") {
        job = [host = &host](fw::invoke& c) {
            std::string err;
            auto title = string_arg(c, "title", err);
            if (!title) return c.reply.reject(err);
            auto body = string_arg(c, "body", err);
            if (!body) return c.reply.reject(err);
            forward_to_plugin(*host, "notification", "notify", json{{"options", {{"title", *title}, {"body", *body}}}},
                              c);
        };
    } else {
        return false;
    }
    host.runtime().spawn([job = std::move(job), call = std::move(call)]() mutable { job(call); });
    return true;
}

}  // namespace tovik::app
