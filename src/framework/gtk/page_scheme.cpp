/*
 * Answers the web view's requests for the page scheme from the context's assets: registration
 * stores the context's address with WebKit, and each request casts it back, looks up the response
 * and finishes with its status, type and allowed origin.
 */
#include "page_scheme.hpp"

#include "compat.hpp"
#include "gobject.hpp"

#include "tovik/context/asset_server.hpp"

namespace tovik::fw::gtk {

namespace {

void on_page_request(WebKitURISchemeRequest* request, gpointer user_data) {
    const auto* ctx = static_cast<const context::app_context*>(user_data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const std::string origin = ctx->page_origin();
    context::asset_response response = context::serve_page_request(*ctx->assets, uri ? uri : "", origin);
    // Read before the move below, which leaves response.body unspecified.
    const std::size_t size = response.body.size();
    auto* bytes = new std::vector<std::uint8_t>(std::move(response.body));
    // The buffer is handed to the stream without a copy and freed with it.
    g_bytes_ptr body(g_bytes_new_with_free_func(
        bytes->data(), size, +[](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes));
    compat::finish_scheme_request(request, response.status, response.content_type,
                                  {{"Access-Control-Allow-Origin", response.allow_origin}}, body.get());
}

}  // namespace

void register_page_scheme(WebKitWebContext* web_context, const context::app_context& ctx) {
    // WebKit keeps only this pointer, with no destroy callback, so ctx must outlive request
    // handling. The const_cast merely fits the untyped parameter; the handler restores const.
    webkit_web_context_register_uri_scheme(web_context, ctx.page_scheme.c_str(), on_page_request,
                                           const_cast<context::app_context*>(&ctx), nullptr);
    compat::register_secure_scheme(web_context, ctx.page_scheme.c_str());
}

}  // namespace tovik::fw::gtk
