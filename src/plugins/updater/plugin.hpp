// The updater plugin: "check" asks the configured endpoint for a newer
// version, "download_and_install" downloads the offered package, verifies its
// minisign signature against the configured key and installs it (see
// updater_install.hpp for the layout on disk).
//
// The endpoint, the key and the current version come from the application
// context. The options below say where the program is installed and which
// certificates the TLS check trusts; the program uses the defaults, tests
// point them at a scratch folder and a test CA.
#pragma once

#include "framework/app.hpp"
#include "plugins/updater/install.hpp"

#include <memory>
#include <string>

namespace tovik::plugins::updater {

struct options {
    install_layout layout = current_layout();
    // Empty: the system trust store.
    std::string ca_file;
    // The manifest's platform key for this build ("linux-x86_64").
    std::string platform = default_platform();

    static std::string default_platform();
};

std::unique_ptr<fw::plugin> make_plugin(options opts);

}  // namespace tovik::plugins::updater
