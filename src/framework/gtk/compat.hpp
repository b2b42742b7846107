// Every GTK-version and WebKitGTK-version difference lives here; the rest of
// the host calls these functions. Moving to GTK 4 / WebKitGTK 6 touches this
// file (and the window's widget code) only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik::fw::gtk::compat {

// A web context whose storage (local storage, IndexedDB, cookies, cache)
// lives in the given folders, so the pages keep their data between runs.
inline WebKitWebContext* new_persistent_web_context(const std::string& data_dir, const std::string& cache_dir) {
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    std::string cookies = data_dir + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(manager);
    return context;
}

inline void register_secure_scheme(WebKitWebContext* context, const char* scheme) {
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

// Answers a scheme request with status, content type and extra headers.
inline void finish_scheme_request(WebKitURISchemeRequest* request, int status, const std::string& content_type,
                                  const std::vector<std::pair<std::string, std::string>>& headers,
                                  GBytes* body) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Setting the headers replaces the ones the content type would give, and
    // scripts (the router among them) read the type from the headers.
    soup_message_headers_replace(soup_headers, "Content-Type", content_type.c_str());
    for (const auto& [name, value] : headers) soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
    // The response takes ownership of the headers.
    webkit_uri_scheme_response_set_http_headers(response, soup_headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

// The window's icon from RGBA pixels, row by row. The pixbuf copies them.
inline void set_window_icon(GtkWindow* window, const std::uint8_t* rgba, int width, int height) {
    GBytes* bytes = g_bytes_new(rgba, static_cast<gsize>(width) * static_cast<gsize>(height) * 4);
    GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4);
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
    g_bytes_unref(bytes);
}

// Fire-and-forget script evaluation in the page's main world.
inline void evaluate_script(WebKitWebView* view, std::string_view script) {
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

// Pages report a dark colour-scheme preference when the toolkit prefers the
// dark variant; the window frame follows the same setting.
inline void prefer_dark_theme(bool dark) {
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

inline GtkWidget* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation) {
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                   "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
}

// Lets WebKit's WebDriver drive the web view; only test builds turn it on.
// A driver session gets the existing web view of the main window.
inline void allow_automation(WebKitWebContext* context, const char* name, const char* version,
                             WebKitWebView* (*current_view)()) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    struct info {
        std::string name, version;
        WebKitWebView* (*view)();
    };
    auto* details = new info{name, version, current_view};
    g_signal_connect_data(
        context, "automation-started",
        G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
            auto* i = static_cast<info*>(data);
            WebKitApplicationInfo* app_info = webkit_application_info_new();
            webkit_application_info_set_name(app_info, i->name.c_str());
            webkit_application_info_set_version(app_info, 0, 1, 3);
            webkit_automation_session_set_application_info(session, app_info);
            webkit_application_info_unref(app_info);
            g_signal_connect(session, "create-web-view",
                             G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                                 return static_cast<info*>(d)->view();
                             }),
                             i);
        }),
        details, +[](gpointer data, GClosure*) { delete static_cast<info*>(data); }, static_cast<GConnectFlags>(0));
}

// A script that runs in the top frame, before the page's own scripts, of
// every page whose address matches `origin` + "/*" — and of no other page.
// The host's scripts carry this start's invoke key, so a page from another
// origin that the window happens to show must not receive them.
inline void add_document_start_script(WebKitUserContentManager* content, const std::string& source,
                                      const std::string& origin) {
    const std::string pattern = origin + "/*";
    const gchar* allow_list[] = {pattern.c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

// The page's native message channel: window.webkit.messageHandlers.<name>.
// The handler receives the posted text.
using message_handler = void (*)(const std::string& text, gpointer user_data);

struct message_handler_box {
    message_handler handler;
    gpointer user_data;
};

inline void register_message_channel(WebKitUserContentManager* content, const char* name, message_handler_box* box) {
    const std::string signal = std::string("script-message-received::") + name;
    g_signal_connect(content, signal.c_str(),
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
                         auto* b = static_cast<message_handler_box*>(data);
                         JSCValue* value = webkit_javascript_result_get_js_value(result);
                         if (!jsc_value_is_string(value)) return;
                         gchar* text = jsc_value_to_string(value);
                         b->handler(text ? text : "", b->user_data);
                         g_free(text);
                     }),
                     box);
    webkit_user_content_manager_register_script_message_handler(content, name);
}

// Where a download goes: from WebKitGTK 2.40 on the destination is a file
// path (before, a file URI), and the file may be replaced because the user
// already agreed to that in the save dialog.
inline void set_download_destination(WebKitDownload* download, const std::string& path) {
#if WEBKIT_CHECK_VERSION(2, 40, 0)
    webkit_download_set_destination(download, path.c_str());
#else
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    webkit_download_set_destination(download, uri ? uri : path.c_str());
    g_free(uri);
#endif
    webkit_download_set_allow_overwrite(download, TRUE);
}

}  // namespace tovik::fw::gtk::compat
