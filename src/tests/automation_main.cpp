// The host as WebKit's WebDriver launches it for the end-to-end tests: the
// real start-up with automation allowed. Only the test build has this
// program; the shipped host never allows automation and has none of the
// switches below.
//
//   --automation            let the WebDriver drive the window
//   --record-opens FILE     each address the host would open is appended to
//                           FILE instead of starting a program
//   --pick PATH             file dialogs pick PATH (open and save alike);
//                           message boxes are accepted
//   --confirm yes|no        the answer to every window.confirm()
#include "lib/app_lib.hpp"

#include "tovik/context/embedded_site.hpp"

#include <fstream>
#include <string>
#include <string_view>

namespace {

// Answers every dialog at once, as a person who always says yes would.
class scripted_dialogs final : public tovik::fw::dialogs {
public:
    explicit scripted_dialogs(std::string pick) : pick_(std::move(pick)) {}

    void show_message(tovik::fw::message_request, std::function<void(bool)> answered) override { answered(true); }

    void choose(tovik::fw::file_request, std::function<void(tovik::fw::picked_paths)> chosen) override {
        if (pick_.empty()) return chosen(std::nullopt);
        chosen(std::vector<std::string>{pick_});
    }

private:
    std::string pick_;
};

// Writes each address to the file instead of opening it.
class recording_launcher final : public tovik::fw::launcher {
public:
    explicit recording_launcher(std::string file) : file_(std::move(file)) {}
    tovik::fw::result<void> open_uri(const std::string& uri) override {
        std::ofstream(file_, std::ios::app) << uri << "\n";
        return {};
    }

private:
    std::string file_;
};

}  // namespace

int main(int argc, char** argv) {
    tovik::app::startup_hooks hooks;
    std::string record_opens, pick, confirm;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--automation") hooks.automation = true;
        else if (arg == "--record-opens" && i + 1 < argc) record_opens = argv[++i];
        else if (arg == "--pick" && i + 1 < argc) pick = argv[++i];
        else if (arg == "--confirm" && i + 1 < argc) confirm = argv[++i];
    }
    if (!record_opens.empty()) hooks.desktop.launcher = std::make_shared<recording_launcher>(record_opens);
    if (!pick.empty()) hooks.desktop.dialogs = std::make_shared<scripted_dialogs>(pick);
    if (!confirm.empty()) hooks.confirm_responder = [confirm](const std::string&) { return confirm == "yes"; };
    tovik::app::run_with(tovik::context::k_tovik_embedded_site, std::move(hooks));
    return 0;
}
