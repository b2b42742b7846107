// The dialog plugin without a person in front of it: argument reading, the
// answers that reach the page, and the file-system scope widening after a
// pick, with scripted dialogs in place of GTK.
#include "plugins/testing/fake_app.hpp"
#include "plugins/dialog/plugin.hpp"
#include "plugins/fs/plugin.hpp"
#include "plugins/fs/scope.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace tovik::plugins;
using namespace tovik::plugins::testing;
using nlohmann::json;

// Answers each dialog with the next scripted answer and remembers what it
// was asked to show.
class scripted_dialogs final : public tovik::fw::dialogs {
public:
    struct state {
        std::deque<bool> message_answers;
        std::deque<std::optional<std::vector<std::string>>> picks;
        std::vector<dialog::message_request> messages;
        std::vector<tovik::fw::file_request> choosers;
    };
    explicit scripted_dialogs(std::shared_ptr<state> st) : state_(std::move(st)) {}

    void show_message(dialog::message_request request, std::function<void(bool)> answered) override {
        state_->messages.push_back(request);
        bool answer = false;  // no scripted answer: the dialog was closed
        if (!state_->message_answers.empty()) {
            answer = state_->message_answers.front();
            state_->message_answers.pop_front();
        }
        answered(answer);
    }
    void choose(tovik::fw::file_request request, std::function<void(tovik::fw::picked_paths)> chosen) override {
        state_->choosers.push_back(request);
        std::optional<std::vector<std::string>> pick;
        if (!state_->picks.empty()) {
            pick = state_->picks.front();
            state_->picks.pop_front();
        }
        chosen(std::move(pick));
    }

private:
    std::shared_ptr<state> state_;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<fake_app>(root_.path());
        fs_plugin_ = &app_->add(fs::make_plugin(fs::scope_config{fs::default_global_patterns(), {}}));
        app_->use({std::make_shared<scripted_dialogs>(ui_), nullptr, nullptr});
        dialog_plugin_ = &app_->add(dialog::make_plugin());
        make_dirs(root_ / "docs/Backup/media");
        make_dirs(root_ / "docs/Flat/sub");
    }
    outcome dialog_call(std::string command, json args) {
        return invoke(*app_, *dialog_plugin_, {std::move(command), std::move(args)});
    }
    outcome fs_call(std::string command, json args) { return invoke(*app_, *fs_plugin_, {std::move(command), std::move(args)}); }

    temp_dir root_;
    std::shared_ptr<scripted_dialogs::state> ui_ = std::make_shared<scripted_dialogs::state>();
    std::unique_ptr<fake_app> app_;
    tovik::fw::plugin* fs_plugin_ = nullptr;
    tovik::fw::plugin* dialog_plugin_ = nullptr;
};

TEST_F(DialogTest, ConfirmAndAskAnswerTrueOnlyWhenAccepted) {
    ui_->message_answers = {true, false};
    EXPECT_EQ(dialog_call("confirm", {{"message", "Delete 3 files?"}}).json(), true);
    EXPECT_EQ(dialog_call("confirm", {{"message", "Delete 3 files?"}}).json(), false);
    // Closed without an answer.
    EXPECT_EQ(dialog_call("ask", {{"message", "Discard?"}}).json(), false);
    EXPECT_EQ(dialog_call("message", {{"message", "Saved"}}).json(), nullptr);

    ASSERT_EQ(ui_->messages.size(), 4u);
    EXPECT_EQ(ui_->messages[0].kind, dialog::message_kind::confirm);
    EXPECT_EQ(ui_->messages[0].message, "Delete 3 files?");
    EXPECT_EQ(ui_->messages[0].title, "Tovik");
    EXPECT_EQ(ui_->messages[0].accept_label, "OK");
    EXPECT_EQ(ui_->messages[0].refuse_label, "Cancel");
    EXPECT_EQ(ui_->messages[2].accept_label, "Yes");
    EXPECT_EQ(ui_->messages[2].refuse_label, "No");
}

TEST(DialogArgs, MessageArgumentsTable) {
    struct test_case {
        const char* name;
        dialog::message_kind kind;
        json args;
        bool ok;
    };
    const test_case cases[] = {
        {"plain", dialog::message_kind::message, {{"message", "x"}}, true},
        {"markup is just text", dialog::message_kind::message, {{"message", "<b>%s%n</b>"}}, true},
        {"no message", dialog::message_kind::confirm, json::object(), false},
        {"message not text", dialog::message_kind::confirm, {{"message", 5}}, false},
        {"not an object", dialog::message_kind::ask, json::array({"x"}), false},
        {"known kind", dialog::message_kind::message, {{"message", "x"}, {"kind", "warning"}}, true},
        {"unknown kind", dialog::message_kind::message, {{"message", "x"}, {"kind", "fatal"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(dialog::parse_message(c.kind, c.args, "Tovik").ok(), c.ok) << c.name;

    auto labelled = dialog::parse_message(dialog::message_kind::confirm,
                                          {{"message", "m"}, {"title", "T"}, {"kind", "error"},
                                           {"okButtonLabel", "Delete"}, {"cancelLabel", "Keep"}},
                                          "Tovik");
    ASSERT_TRUE(labelled.ok());
    EXPECT_EQ(labelled.value().title, "T");
    EXPECT_EQ(labelled.value().level, dialog::message_level::error);
    EXPECT_EQ(labelled.value().accept_label, "Delete");
    EXPECT_EQ(labelled.value().refuse_label, "Keep");
    EXPECT_EQ(labelled.value().message, "m");
}

TEST(DialogArgs, FileRequestTable) {
    struct test_case {
        const char* name;
        json args;
        bool ok;
    };
    const test_case cases[] = {
        {"nothing", json::object(), true},
        {"null", nullptr, true},
        {"filters", {{"filters", {{{"name", "Backups"}, {"extensions", {"zip", ".ZIP"}}}}}}, true},
        {"every file", {{"filters", {{{"name", "All"}, {"extensions", {"*"}}}}}}, true},
        {"filters not a list", {{"filters", "zip"}}, false},
        {"filter without extensions", {{"filters", {{{"name", "x"}}}}}, false},
        {"extension with a path", {{"filters", {{{"extensions", {"../x"}}}}}}, false},
        {"extension with a pattern", {{"filters", {{{"extensions", {"*.exe"}}}}}}, false},
        {"NUL in the default path", {{"defaultPath", std::string("a\0b", 3)}}, false},
        {"not an object", json::array(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(dialog::parse_file_request(false, c.args).ok(), c.ok) << c.name;

    auto request = dialog::parse_file_request(
        false, {{"directory", true}, {"multiple", false}, {"recursive", true}, {"defaultPath", "/home"},
                {"filters", {{{"name", "Backups"}, {"extensions", {".zip"}}}}}});
    ASSERT_TRUE(request.ok());
    EXPECT_TRUE(request.value().directory);
    EXPECT_TRUE(request.value().recursive);
    EXPECT_FALSE(request.value().multiple);
    EXPECT_EQ(request.value().default_path, "/home");
    ASSERT_EQ(request.value().filters.size(), 1u);
    EXPECT_EQ(request.value().filters[0].extensions, std::vector<std::string>{"zip"});

    // A save dialog never picks several files or folders.
    auto save = dialog::parse_file_request(true, {{"multiple", true}, {"directory", true}});
    ASSERT_TRUE(save.ok());
    EXPECT_FALSE(save.value().multiple);
    EXPECT_FALSE(save.value().directory);
}

TEST_F(DialogTest, RecursiveFolderPickLetsTheBackupWriteEverythingBelow) {
    const std::string folder = root_ / "docs/Backup";
    // Before the pick the folder is out of bounds.
    EXPECT_FALSE(fs_call("write_text_file", {{"path", folder + "/project.json"}, {"data", "{}"}}).ok);

    ui_->picks = {std::vector<std::string>{folder}};
    auto picked = dialog_call("open", {{"directory", true}, {"multiple", false}, {"recursive", true}});
    ASSERT_TRUE(picked.ok) << picked.error();
    EXPECT_EQ(picked.json(), folder);

    EXPECT_TRUE(fs_call("write_text_file", {{"path", folder + "/project.json"}, {"data", "{}"}}).ok);
    EXPECT_TRUE(fs_call("write_file", {{"path", folder + "/media/a.png"}, {"data", {1}}}).ok);
    EXPECT_FALSE(fs_call("write_text_file", {{"path", root_ / "docs/outside.txt"}, {"data", "x"}}).ok);
}

TEST_F(DialogTest, FolderPickWithoutRecursionAdmitsDirectChildrenOnly) {
    const std::string folder = root_ / "docs/Flat";
    ui_->picks = {std::vector<std::string>{folder}};
    ASSERT_TRUE(dialog_call("open", {{"directory", true}}).ok);
    EXPECT_TRUE(fs_call("write_text_file", {{"path", folder + "/a.txt"}, {"data", "a"}}).ok);
    EXPECT_FALSE(fs_call("write_text_file", {{"path", folder + "/sub/b.txt"}, {"data", "b"}}).ok);
}

TEST_F(DialogTest, SavePickAdmitsThatFileOnly) {
    const std::string target = root_ / "docs/My Novel.docx";
    EXPECT_FALSE(fs_call("write_file", {{"path", target}, {"data", {1}}}).ok);
    ui_->picks = {std::vector<std::string>{target}};
    auto picked = dialog_call("save", {{"defaultPath", "My Novel.docx"}});
    ASSERT_TRUE(picked.ok);
    EXPECT_EQ(picked.json(), target);
    EXPECT_EQ(ui_->choosers.back().default_path, "My Novel.docx");
    EXPECT_TRUE(ui_->choosers.back().save);
    EXPECT_TRUE(fs_call("write_file", {{"path", target}, {"data", {1}}}).ok);
    EXPECT_FALSE(fs_call("write_file", {{"path", root_ / "docs/Other.docx"}, {"data", {1}}}).ok);
}

TEST_F(DialogTest, CancelledDialogsAnswerNullAndWidenNothing) {
    auto save = dialog_call("save", json::object());
    ASSERT_TRUE(save.ok);
    EXPECT_EQ(save.json(), nullptr);
    auto open = dialog_call("open", {{"directory", true}, {"recursive", true}});
    EXPECT_EQ(open.json(), nullptr);
    EXPECT_FALSE(fs_call("write_text_file", {{"path", root_ / "docs/x.txt"}, {"data", "x"}}).ok);
}

TEST_F(DialogTest, MultipleFilePicksComeBackAsAListAndEachJoinsTheScope) {
    const std::string a = root_ / "docs/a.png";
    const std::string b = root_ / "docs/b.png";
    write_file(a, "A");
    write_file(b, "B");
    ui_->picks = {std::vector<std::string>{a, b, "relative/c.png", std::string("/bad\xff.png")}};
    auto picked = dialog_call("open", {{"multiple", true}, {"filters", {{{"name", "Images"}, {"extensions", {"png"}}}}}});
    ASSERT_TRUE(picked.ok);
    EXPECT_EQ(picked.json(), (json{a, b}));
    EXPECT_EQ(fs_call("read_file", {{"path", b}}).body, "B");
    // A picked file does not open its folder.
    EXPECT_FALSE(fs_call("read_dir", {{"path", root_ / "docs"}}).ok);
}

TEST_F(DialogTest, SinglePickIsAPathNotAList) {
    const std::string a = root_ / "docs/a.zip";
    ui_->picks = {std::vector<std::string>{a}};
    EXPECT_EQ(dialog_call("open", json::object()).json(), a);
}

TEST_F(DialogTest, BadArgumentsAreRefusedBeforeAnyDialogShows) {
    EXPECT_FALSE(dialog_call("confirm", {{"msg", "x"}}).ok);
    EXPECT_FALSE(dialog_call("open", {{"filters", "zip"}}).ok);
    EXPECT_TRUE(ui_->messages.empty());
    EXPECT_TRUE(ui_->choosers.empty());
    EXPECT_FALSE(dialog_call("prompt", {{"message", "x"}}).handled);
}

}  // namespace

namespace {

// A download as the engine would hand it over, recording the decision.
class recorded_download final : public tovik::fw::download {
public:
    explicit recorded_download(std::string name) : name_(std::move(name)) {}
    const std::string& suggested_name() const override { return name_; }
    void save_to(const std::string& path, std::function<void(tovik::fw::result<void>)> finished) override {
        saved_to = path;
        this->finished = std::move(finished);
    }
    void cancel() override { cancelled = true; }

    std::optional<std::string> saved_to;
    std::function<void(tovik::fw::result<void>)> finished;
    bool cancelled = false;

private:
    std::string name_;
};

}  // namespace

TEST(DialogDownloads, ProposedNameTable) {
    struct test_case {
        std::string suggested, proposed;
    };
    const std::vector<test_case> cases = {
        {"notes.txt", "notes.txt"},
        {"drawing-1718000000123.png", "drawing-1718000000123.png"},
        {"../../.bashrc", ".bashrc"},
        {"C:\\Users\\x\\evil.exe", "evil.exe"},
        {"folder/", "download"},
        {"..", "download"},
        {"  ", "download"},
        {"", "download"},
    };
    for (const auto& c : cases) EXPECT_EQ(dialog::download_file_name(c.suggested), c.proposed) << c.suggested;
}

TEST_F(DialogTest, DownloadGoesWhereTheSaveDialogPointsAndAFailureIsTold) {
    const std::string target = root_ / "docs/notes.txt";
    write_file(target, "an older file");
    ui_->picks = {std::vector<std::string>{target}};
    auto download = std::make_shared<recorded_download>("../notes.txt");
    ASSERT_TRUE(dialog_plugin_->on_download(*app_, download));
    ASSERT_EQ(ui_->choosers.size(), 1u);
    EXPECT_TRUE(ui_->choosers[0].save);
    EXPECT_EQ(ui_->choosers[0].default_path, "notes.txt");
    EXPECT_EQ(download->saved_to, target);
    EXPECT_FALSE(download->cancelled);
    // The engine writes the file; the page gains no access to the path.
    EXPECT_FALSE(fs_call("read_file", {{"path", target}}).ok);

    ASSERT_TRUE(download->finished);
    download->finished(tovik::fw::make_error("download", "No space left on device"));
    ASSERT_EQ(ui_->messages.size(), 1u);
    EXPECT_EQ(ui_->messages[0].message, "The download could not be saved: No space left on device");
    EXPECT_EQ(ui_->messages[0].level, dialog::message_level::error);
}

TEST_F(DialogTest, CancelledOrUnusableDownloadPickCancelsTheDownload) {
    const std::vector<std::optional<std::vector<std::string>>> answers = {
        std::nullopt, std::vector<std::string>{"relative/notes.txt"}, std::vector<std::string>{std::string("/bad\xff.txt")}};
    for (const auto& answer : answers) {
        ui_->picks = {answer};
        auto download = std::make_shared<recorded_download>("notes.txt");
        ASSERT_TRUE(dialog_plugin_->on_download(*app_, download));
        EXPECT_TRUE(download->cancelled);
        EXPECT_FALSE(download->saved_to.has_value());
    }
    EXPECT_TRUE(ui_->messages.empty());
}
