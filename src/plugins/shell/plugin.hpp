// The shell plugin's one granted operation: opening an address with the
// system's default handler, through the App's launcher. Only http, https,
// mailto and tel addresses are ever opened.
#pragma once

#include "framework/app.hpp"
#include "framework/launcher.hpp"
#include "framework/result.hpp"

#include <memory>
#include <string_view>

namespace tovik::plugins::shell {

using fw::check_external_url;

// Checks, then hands the address to the launcher.
fw::result<void> open_with(std::string_view url, fw::launcher& opener);

std::unique_ptr<fw::plugin> make_plugin();

}  // namespace tovik::plugins::shell
