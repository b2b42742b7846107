#pragma once

#include "tovik/context/app_context.hpp"

#include <webkit2/webkit2.h>

namespace tovik::fw::gtk {

// Serves the embedded site under the context's page scheme. The scheme is
// registered as secure (pages are a secure context, as over https) and
// CORS-enabled (the router fetches its payloads from the same origin).
void register_page_scheme(WebKitWebContext* web_context, const context::app_context& ctx);

}  // namespace tovik::fw::gtk
