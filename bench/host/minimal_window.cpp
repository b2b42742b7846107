// The yardstick for the host's cold start: the least a WebKitGTK program must
// do to show the same start page. One 1280 × 840 window, one web view, the
// exported site served through the same custom scheme and origin, nothing
// else. It prints what load_probe.hpp prints and quits.
//
//   tovik-bench-minimal-window <exported site folder>
//
// Fairness: the host keeps its files compressed in its own image and reads
// one only when the page asks for it, so this program lists the folder at
// start (path → file, a map of a few hundred names) and reads a file's bytes
// only when the page requests it. Reading every file before the window opens
// would charge the yardstick for work the host never does.
#include "load_probe.hpp"

#include "tovik/config.gen.hpp"

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

std::map<std::string, fs::path> g_files;  // "/index.html" → file

const char* content_type(const std::string& path) {
    static const std::map<std::string, const char*> types = {
        {".html", "text/html"},  {".js", "text/javascript"}, {".css", "text/css"},
        {".json", "application/json"}, {".txt", "text/plain"}, {".svg", "image/svg+xml"},
        {".png", "image/png"},   {".ico", "image/x-icon"},   {".woff2", "font/woff2"},
        {".xml", "text/xml"},    {".webp", "image/webp"},    {".jpg", "image/jpeg"}};
    auto found = types.find(fs::path(path).extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// Only files found in the listing are ever opened: the page's path is a key
// into the map, never a path on disk, so "../" leads nowhere.
void serve(WebKitURISchemeRequest* request, gpointer) {
    gchar* decoded = g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr);
    std::string path = decoded ? decoded : "/";
    g_free(decoded);
    if (path.empty() || path.back() == '/') path += "index.html";
    auto found = g_files.find(path);
    if (found == g_files.end()) found = g_files.find(path + ".html");
    gchar* bytes = nullptr;
    gsize size = 0;
    if (found == g_files.end() || !g_file_get_contents(found->second.c_str(), &bytes, &size, nullptr)) {
        // Said on standard error, because a page that misses files loads
        // faster and would flatter the yardstick.
        std::fprintf(stderr, "minimal window: not found: %s\n", path.c_str());
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(bytes, static_cast<gssize>(size), g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size), content_type(found->first));
    g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
    tovik::bench::mark("main");
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: %s <exported site folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) g_files["/" + entry.path().lexically_relative(root).generic_string()] = entry.path();

    tovik::bench::mark("site_listed");
    gtk_init(nullptr, nullptr);
    tovik::bench::mark("toolkit_ready");
    const std::string scheme(tovik::config::page_origin::k_scheme);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, nullptr, nullptr);
    // Secure and CORS-enabled, as the host registers it, so that the page
    // takes the same paths through its scripts.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), tovik::config::window::k_width, tovik::config::window::k_height);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);

    bool ok = false;
    tovik::bench::LoadProbe probe([&ok](bool loaded) {
        ok = loaded;
        gtk_main_quit();
    });
    probe.watch(WEBKIT_WEB_VIEW(view));
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), (std::string(tovik::config::page_origin::k_origin) + "/").c_str());
    gtk_widget_show_all(window);
    tovik::bench::mark("window_shown");
    gtk_main();
    return ok ? 0 : 1;
}
