#include "ipc.hpp"

#include "compat.hpp"
#include "gobject.hpp"
#include "gtk_app.hpp"

#include "tovik/config.gen.hpp"

#include <sys/random.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace tovik::fw::gtk {

namespace {

// Request bodies beyond this are refused: the largest legitimate call is a
// file write of a backup archive or an exported book.
constexpr gsize k_max_body_bytes = gsize{512} * 1024 * 1024;

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2])) {
            out += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 + g_ascii_xdigit_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(g_ascii_tolower(c));
    return out;
}

// The request's headers by lower-cased name.
std::map<std::string, std::string> headers_of(WebKitURISchemeRequest* request) {
    std::map<std::string, std::string> out;
    if (SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(request)) {
        SoupMessageHeadersIter it;
        soup_message_headers_iter_init(&it, h);
        const char* name = nullptr;
        const char* value = nullptr;
        while (soup_message_headers_iter_next(&it, &name, &value)) out[ascii_lower(name)] = value ? value : "";
    }
    return out;
}

bool read_all(GInputStream* stream, std::string& out) {
    if (!stream) return true;
    char buf[64 * 1024];
    for (;;) {
        GError* raw_error = nullptr;
        const gssize n = g_input_stream_read(stream, buf, sizeof buf, nullptr, &raw_error);
        const g_error_ptr err(raw_error);
        if (n < 0) return false;
        if (n == 0) return true;
        if (out.size() + static_cast<gsize>(n) > k_max_body_bytes) return false;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

void finish(WebKitURISchemeRequest* request, int status, const std::string& content_type, std::string body,
            const std::vector<std::pair<std::string, std::string>>& headers) {
    auto* owned = new std::string(std::move(body));
    g_bytes_ptr bytes(g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               +[](gpointer p) { delete static_cast<std::string*>(p); }, owned));
    compat::finish_scheme_request(request, status, content_type, headers, bytes.get());
}

std::vector<std::pair<std::string, std::string>> cors_headers(const std::string& origin) {
    const std::string status_header(config::bridge::k_header_response_status);
    return {{"Access-Control-Allow-Origin", origin},
            {"Access-Control-Allow-Methods", "POST, OPTIONS"},
            {"Access-Control-Allow-Headers", "*"},
            {"Access-Control-Expose-Headers", status_header}};
}

// The first 6 characters of a key, enough to tell keys apart in a log
// without writing the key itself there.
std::string key_hint(std::string_view key) {
    if (key.empty()) return "(none)";
    return std::string(key.substr(0, 6)) + "…";
}

}  // namespace

std::string make_invoke_key() {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) fatal("unable to read random bytes for the invoke key");
        got += static_cast<std::size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string key;
    for (unsigned char b : bytes) {
        key += hex[b >> 4];
        key += hex[b & 15];
    }
    return key;
}

struct ipc_transport::impl {
    gtk_app& app;
    const std::string& key;
    compat::message_handler_box channel_box{};
    std::vector<g_object_ptr<WebKitURISchemeRequest>> held;

    impl(gtk_app& a, const std::string& k) : app(a), key(k) {}

    // Keys are compared without an early exit on the first different byte.
    bool key_matches(std::string_view received) const {
        if (received.size() != key.size()) return false;
        unsigned char diff = 0;
        for (std::size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(key[i] ^ received[i]);
        return diff == 0;
    }

    void refuse_key(std::string_view received) const {
        std::fprintf(stderr, "IPC call dropped: the invoke key does not match (expected %s, received %s)\n",
                     key_hint(key).c_str(), key_hint(received).c_str());
    }

    std::string window_of(WebKitWebView* view) {
        if (gtk_webview_window* w = app.window_for_view(view)) return w->label();
        return {};
    }

    void on_request(WebKitURISchemeRequest* request) {
        const char* method = webkit_uri_scheme_request_get_http_method(request);
        WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
        const std::map<std::string, std::string> request_headers = headers_of(request);
        auto header = [&](std::string_view name) -> std::string {
            auto found = request_headers.find(ascii_lower(name));
            return found == request_headers.end() ? std::string() : found->second;
        };
        // The origin of the frame that sent the call, as the engine wrote it
        // into the request. A page cannot set this header itself, and it names
        // the sending document rather than whatever the web view shows now: a
        // frame of another origin inside one of our pages, or a page that
        // navigated away while its call was under way, is not ours. Without
        // the header the sender is unknown, which the check treats as remote.
        const std::string origin = header("origin");

        if (method && std::string_view(method) == "OPTIONS") {
            finish(request, 204, "text/plain", "", cors_headers(origin));
            return;
        }

        const std::string prefix = std::string(config::bridge::k_ipc_scheme) + "://" +
                                   std::string(config::bridge::k_ipc_host) + "/";
        const std::string uri = webkit_uri_scheme_request_get_uri(request);
        auto headers = cors_headers(origin);
        headers.emplace_back(std::string(config::bridge::k_header_response_status), "error");
        if (!uri.starts_with(prefix) || (method && std::string_view(method) != "POST")) {
            finish(request, 400, "text/plain", "not a host command", headers);
            return;
        }
        std::string command = percent_decode(std::string_view(uri).substr(prefix.size()));
        if (auto cut = command.find_first_of("?#"); cut != std::string::npos) command.resize(cut);

        if (!key_matches(header(config::bridge::k_header_invoke_key))) {
            refuse_key(header(config::bridge::k_header_invoke_key));
            held.emplace_back(g_object_ptr<WebKitURISchemeRequest>(
                static_cast<WebKitURISchemeRequest*>(g_object_ref(request))));
            return;
        }

        std::string body;
        if (!read_all(webkit_uri_scheme_request_get_http_body(request), body)) {
            finish(request, 413, "application/json", "\"the command's arguments could not be read\"", headers);
            return;
        }

        page_call incoming;
        incoming.key = std::move(command);
        invoke& call = incoming.call;
        call.window_label = window_of(view);
        call.origin = origin;
        const std::string type = header("content-type");
        if (type.starts_with("application/octet-stream")) {
            call.raw = true;
            call.raw_body = std::move(body);
        } else if (!body.empty()) {
            call.args = nlohmann::json::parse(body, nullptr, false);
            if (call.args.is_discarded()) {
                finish(request, 400, "application/json", "\"the command's arguments are not valid JSON\"", headers);
                return;
            }
        }
        call.headers = request_headers;

        // The reply may come from a worker thread; the request is finished on
        // the main thread.
        g_object_ref(request);
        call.reply = reply_channel([app = &app, request, origin](reply answer) {
            app->run_on_main([request, origin, answer = std::move(answer)]() mutable {
                auto h = cors_headers(origin);
                h.emplace_back(std::string(config::bridge::k_header_response_status), answer.ok ? "ok" : "error");
                finish(request, 200, answer.content_type, std::move(answer.body), h);
                g_object_unref(request);
            });
        });
        app.handle_page_call(std::move(incoming));
    }

    // The fallback: a JSON text {cmd, callback, error, payload, options,
    // invokeKey}; the reply runs the chosen callback in the page.
    void on_channel_message(const std::string& text, WebKitWebView* view) {
        nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
        if (!message.is_object()) return;
        const std::string received = message.value("invokeKey", std::string());
        if (!key_matches(received)) {
            refuse_key(received);
            return;
        }
        if (!message["cmd"].is_string() || !message["callback"].is_number_unsigned() ||
            !message["error"].is_number_unsigned())
            return;
        page_call incoming;
        incoming.key = message["cmd"].get<std::string>();
        invoke& call = incoming.call;
        // The native channel does not say which frame posted the message. The
        // bridge, and with it the key checked above, exists only in the top
        // document of the application's own pages, so the sender is that
        // document: the web view's current page.
        const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
        call.origin = page ? page : "";
        call.window_label = window_of(view);
        call.args = message.contains("payload") ? message["payload"] : nlohmann::json::object();
        // The caller's option headers, as the main transport sends them.
        if (auto options = message.find("options"); options != message.end() && options->is_object()) {
            if (auto h = options->find("headers"); h != options->end() && h->is_object()) {
                for (const auto& [name, value] : h->items())
                    if (value.is_string()) call.headers[ascii_lower(name)] = value.get<std::string>();
            }
        }
        if (call.args.is_array()) {
            // Bytes sent through the channel arrive as a list of numbers.
            call.raw = true;
            for (const auto& b : call.args) call.raw_body += static_cast<char>(b.is_number_integer() ? b.get<int>() : 0);
            call.args = nlohmann::json::object();
        }
        const auto ok_id = message["callback"].get<std::uint32_t>();
        const auto error_id = message["error"].get<std::uint32_t>();
        const std::string label = call.window_label;
        call.reply = reply_channel([app = &app, label, ok_id, error_id](const reply& answer) {
            nlohmann::json payload;
            if (answer.content_type == "application/json") {
                payload = nlohmann::json::parse(answer.body, nullptr, false);
            } else {
                payload = nlohmann::json::array();
                for (unsigned char c : answer.body) payload.push_back(c);
            }
            app->run_page_callback(label, answer.ok ? ok_id : error_id, payload);
        });
        app.handle_page_call(std::move(incoming));
    }
};

ipc_transport::ipc_transport(gtk_app& host, std::string invoke_key)
    : impl_(nullptr), invoke_key_(std::move(invoke_key)) {
    impl_ = std::make_unique<impl>(host, invoke_key_);
}

ipc_transport::~ipc_transport() { drop_held_requests(); }

void ipc_transport::drop_held_requests() {
    for (auto& request : impl_->held) {
        const g_error_ptr err(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "the page went away"));
        webkit_uri_scheme_request_finish_error(request.get(), err.get());
    }
    impl_->held.clear();
}

void ipc_transport::install(WebKitWebContext* web_context, WebKitUserContentManager* content) {
    const std::string scheme(config::bridge::k_ipc_scheme);
    webkit_web_context_register_uri_scheme(
        web_context, scheme.c_str(),
        +[](WebKitURISchemeRequest* request, gpointer data) { static_cast<impl*>(data)->on_request(request); },
        impl_.get(), nullptr);
    compat::register_secure_scheme(web_context, scheme.c_str());

    impl_->channel_box.user_data = impl_.get();
    impl_->channel_box.handler = +[](const std::string& text, gpointer data) {
        auto* self = static_cast<impl*>(data);
        // The message channel does not say which page sent the message;
        // the host has one web view per window, and one window.
        WebKitWebView* view = self->app.window_impl("main") ? self->app.window_impl("main")->web_view() : nullptr;
        self->on_channel_message(text, view);
    };
    compat::register_message_channel(content, "tovikIpc", &impl_->channel_box);
}

}  // namespace tovik::fw::gtk
