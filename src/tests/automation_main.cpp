// The host as WebKit's WebDriver launches it for the end-to-end tests: the
// real start-up, with automation allowed. Only the test build has this
// program; the shipped host never allows automation.
#include "lib/app_lib.hpp"

#include "tovik/context/embedded_site.hpp"

#include <string_view>

int main(int argc, char** argv) {
    tovik::app::StartupHooks hooks;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--automation") hooks.automation = true;
    tovik::app::run_with(tovik::context::tovik_embedded_site, std::move(hooks));
    return 0;
}
