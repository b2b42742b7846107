// The real GTK dialogs, answered by the test instead of a person: the
// answer arrives only after the response, a dialog that goes away unanswered
// counts as refused, the page's text is never read as markup, and a chooser
// hands back what was picked. Needs a display (run under Xvfb).
#include "framework/gtk/desktop.hpp"
#include "plugins/testing/fake_app.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace tovik::plugins::testing;

void pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        g_usleep(2000);
    }
}

template <typename T>
T* find_toplevel(GType type) {
    T* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next)
        if (G_TYPE_CHECK_INSTANCE_TYPE(item->data, type) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = static_cast<T*>(item->data);
    g_list_free(toplevels);
    return found;
}

class DialogWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The toolkit's own chooser, never a desktop portal outside the test;
        // settings and recently used files stay inside the test's folders.
        static temp_dir home;
        g_setenv("GTK_USE_PORTAL", "0", TRUE);
        g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
        g_setenv("XDG_DATA_HOME", (home / "data").c_str(), TRUE);
        g_setenv("XDG_CONFIG_HOME", (home / "config").c_str(), TRUE);
        g_setenv("XDG_CACHE_HOME", (home / "cache").c_str(), TRUE);
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    }
    temp_dir root_;
    std::unique_ptr<tovik::fw::dialogs> ui_ = tovik::fw::gtk::make_dialogs();
};

TEST_F(DialogWindowTest, ConfirmAnswersOnlyAfterTheUserAnswers) {
    std::optional<bool> answer;
    tovik::fw::message_request request;
    request.kind = tovik::fw::message_kind::confirm;
    request.title = "Tovik";
    request.message = "<b>Delete</b> %s 3 files?";
    request.level = tovik::fw::message_level::question;
    request.accept_label = "OK";
    request.refuse_label = "Cancel";
    ui_->show_message(request, [&](bool accepted) { answer = accepted; });

    GtkMessageDialog* shown = nullptr;
    pump_until([&] { return (shown = find_toplevel<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG)) != nullptr; });
    ASSERT_NE(shown, nullptr);
    // The event loop keeps running while the dialog is up, and no answer
    // exists yet.
    pump_until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(answer.has_value());

    gchar* text = nullptr;
    gboolean markup = TRUE;
    g_object_get(shown, "text", &text, "use-markup", &markup, nullptr);
    EXPECT_STREQ(text, "<b>Delete</b> %s 3 files?");
    EXPECT_FALSE(markup);
    g_free(text);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(shown)), "Tovik");

    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_ACCEPT);
    pump_until([&] { return answer.has_value(); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
    pump_until([] { return find_toplevel<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG) == nullptr; });
    EXPECT_EQ(find_toplevel<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG), nullptr);
}

TEST_F(DialogWindowTest, RefusedOrDestroyedUnansweredIsFalse) {
    for (int way = 0; way < 3; ++way) {
        std::optional<bool> answer;
        tovik::fw::message_request request;
        request.kind = tovik::fw::message_kind::ask;
        request.message = "Discard?";
        request.accept_label = "Yes";
        request.refuse_label = "No";
        ui_->show_message(request, [&](bool accepted) { answer = accepted; });
        GtkMessageDialog* shown = nullptr;
        pump_until([&] { return (shown = find_toplevel<GtkMessageDialog>(GTK_TYPE_MESSAGE_DIALOG)) != nullptr; });
        ASSERT_NE(shown, nullptr);
        if (way == 0) gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_REJECT);
        if (way == 1) gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_DELETE_EVENT);  // closed by its frame
        if (way == 2) gtk_widget_destroy(GTK_WIDGET(shown));                            // went away unanswered
        pump_until([&] { return answer.has_value(); });
        ASSERT_TRUE(answer.has_value()) << way;
        EXPECT_FALSE(*answer) << way;
    }
}

TEST_F(DialogWindowTest, SaveChooserSuggestsTheNameAndReturnsThePick) {
    std::optional<std::optional<std::vector<std::string>>> res;
    tovik::fw::file_request request;
    request.save = true;
    request.default_path = "My Novel.docx";
    request.filters = {{"Word", {"docx"}}};
    ui_->choose(request, [&](tovik::fw::picked_paths picks) { res = std::move(picks); });

    GtkFileChooserDialog* shown = nullptr;
    pump_until([&] { return (shown = find_toplevel<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)) != nullptr; });
    ASSERT_NE(shown, nullptr);
    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(shown));
    EXPECT_STREQ(name, "My Novel.docx");
    g_free(name);

    const std::string target = root_ / "My Novel.docx";
    ASSERT_TRUE(gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(shown), root_.path().c_str()));
    pump_until([] { return false; }, std::chrono::milliseconds(200));
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_ACCEPT);
    pump_until([&] { return res.has_value(); });
    ASSERT_TRUE(res.has_value());
    ASSERT_TRUE(res->has_value());
    EXPECT_EQ(**res, std::vector<std::string>{target});
}

TEST_F(DialogWindowTest, CancelledChooserGivesNothing) {
    std::optional<std::optional<std::vector<std::string>>> res;
    tovik::fw::file_request request;
    request.directory = true;
    ui_->choose(request, [&](tovik::fw::picked_paths picks) { res = std::move(picks); });
    GtkFileChooserDialog* shown = nullptr;
    pump_until([&] { return (shown = find_toplevel<GtkFileChooserDialog>(GTK_TYPE_FILE_CHOOSER_DIALOG)) != nullptr; });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(shown)), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
    pump_until([&] { return res.has_value(); });
    ASSERT_TRUE(res.has_value());
    EXPECT_FALSE(res->has_value());
}

}  // namespace
