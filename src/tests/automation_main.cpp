// The host as WebKit's WebDriver launches it for the end-to-end tests: the
// real start-up with automation allowed. Only the test build has this
// program; the shipped host never allows automation and has none of the
// switches below.
//
//   --automation            let the WebDriver drive the window
//   --record-opens FILE     the shell plugin appends each address it would
//                           open to FILE instead of starting a program
//   --pick PATH             file dialogs pick PATH (open and save alike);
//                           message boxes are accepted
//   --confirm yes|no        the answer to every window.confirm()
#include "lib/app_lib.hpp"
#include "plugins/dialog/plugin.hpp"
#include "plugins/shell/plugin.hpp"

#include "tovik/context/embedded_site.hpp"

#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace dialog = tovik::plugins::dialog;

// Answers every dialog at once, as a person who always says yes would.
class ScriptedUi final : public dialog::Ui {
public:
    explicit ScriptedUi(std::string pick) : pick_(std::move(pick)) {}

    void show_message(tovik::fw::App&, dialog::MessageRequest, std::function<void(bool)> answered) override {
        answered(true);
    }

    void choose(tovik::fw::App&, dialog::FileRequest,
                std::function<void(std::optional<std::vector<std::string>>)> chosen) override {
        if (pick_.empty()) return chosen(std::nullopt);
        chosen(std::vector<std::string>{pick_});
    }

private:
    std::string pick_;
};

}  // namespace

int main(int argc, char** argv) {
    tovik::app::StartupHooks hooks;
    std::string record_opens, pick, confirm;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--automation") hooks.automation = true;
        else if (arg == "--record-opens" && i + 1 < argc) record_opens = argv[++i];
        else if (arg == "--pick" && i + 1 < argc) pick = argv[++i];
        else if (arg == "--confirm" && i + 1 < argc) confirm = argv[++i];
    }
    hooks.plugin_override = [=](std::string_view name) -> std::unique_ptr<tovik::fw::Plugin> {
        if (name == "shell" && !record_opens.empty()) {
            return tovik::plugins::shell::make_plugin([record_opens](const std::string& uri) {
                std::ofstream(record_opens, std::ios::app) << uri << "\n";
                return tovik::fw::Result<void>();
            });
        }
        if (name == "dialog" && !pick.empty()) return dialog::make_plugin(std::make_unique<ScriptedUi>(pick));
        return nullptr;
    };
    if (!confirm.empty()) hooks.confirm_responder = [confirm](const std::string&) { return confirm == "yes"; };
    tovik::app::run_with(tovik::context::tovik_embedded_site, std::move(hooks));
    return 0;
}
