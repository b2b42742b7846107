// Downloads that pages start, handed to the plugins. Private to the framework.
#pragma once

#include "../app.hpp"

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

namespace tovik::fw::gtk {

// Watches the web context for downloads and hands each one to `offer`, which
// returns false when nobody took it (the download is then cancelled). The
// context must outlive nothing here: the handlers hold only what they are
// given, and `offer` must stay callable for as long as the context lives.
void watch_downloads(WebKitWebContext* context, std::function<bool(std::shared_ptr<download>)> offer);

}  // namespace tovik::fw::gtk
