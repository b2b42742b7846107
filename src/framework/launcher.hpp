// Handing an address to the desktop's default handler for its scheme.
#pragma once

#include "result.hpp"

#include <string>
#include <string_view>

namespace tovik::fw {

// Whether the text may be handed to the desktop: it starts exactly (lower
// case) with "http://", "https://", "mailto:" or "tel:", is a well-formed
// address, and holds no spaces or control characters. The error says why
// not.
result<void> check_external_url(std::string_view url);

class launcher {
public:
    virtual ~launcher() = default;
    // Opens the address unless check_external_url refuses it; no shell and
    // no command line are involved. Safe to call from any thread.
    virtual result<void> open_uri(const std::string& uri) = 0;
};

}  // namespace tovik::fw
