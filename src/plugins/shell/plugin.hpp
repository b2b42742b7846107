// The shell plugin's one granted operation: opening an address with the
// system's default handler. Only http, https, mailto and tel addresses are
// ever opened; the launcher is a parameter so that tests never start a
// browser.
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tovik::plugins::shell {

// Hands a checked address to the system; returns the system's error.
using UriLauncher = std::function<fw::Result<void>(const std::string& uri)>;

// The launcher of the running program: the desktop's default handler for
// the address's scheme, started without a shell or a command line.
UriLauncher default_launcher();

// Whether the text may be opened: it starts exactly (lower case) with
// "http://", "https://", "mailto:" or "tel:", is a well-formed address, and
// holds no spaces or control characters. The error says why not.
fw::Result<void> check_external_url(std::string_view url);

// Checks, then launches.
fw::Result<void> open_with(std::string_view url, const UriLauncher& launcher);

std::unique_ptr<fw::Plugin> make_plugin(UriLauncher launcher);

}  // namespace tovik::plugins::shell
