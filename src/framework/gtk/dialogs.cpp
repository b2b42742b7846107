// The dialogs over GTK. Every dialog is shown without a nested main loop:
// it is modal for the window `main`, its answer arrives through the
// "response" signal, and the event loop keeps serving the page (and other
// calls) meanwhile.
#include "desktop.hpp"

#include "gobject.hpp"

#include <gtk/gtk.h>

#include <utility>

namespace tovik::fw::gtk {

namespace {

// Both response handlers look up the callback holder on the dialog object under this key. Message
// dialogs store a message_answer there and file choosers a chooser_answer, so each handler must
// cast to the type its own dialog stored.
constexpr const char* k_answer_key = "tovik-dialog-answer";

// The window `main`: the framework marks each of its windows with its label
// as the window role.
GtkWindow* main_window() {
    // Stays null when no window has the role; the dialog is then created without a parent.
    GtkWindow* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        const gchar* role = gtk_window_get_role(window);
        if (role && g_str_equal(role, "main")) {
            found = window;
            break;
        }
    }
    // Frees the list cells only. The windows belong to GTK, so the returned pointer is borrowed
    // and is meant for immediate use.
    g_list_free(toplevels);
    return found;
}

// Button labels read "_" as a mnemonic marker; a page's label is shown as
// written.
std::string literal_label(const std::string& label) {
    // Doubles each underscore, which GTK draws as a single one: "save_as" becomes "save__as" and
    // reads "save_as" on the button.
    std::string out;
    for (char c : label) {
        if (c == '_') out += '_';
        out += c;
    }
    return out;
}

// GTK takes its text as UTF-8. Valid text is returned unchanged; otherwise each invalid byte is
// replaced by U+FFFD. The length is passed explicitly, so an embedded NUL also counts as invalid
// instead of cutting the text short.
std::string valid_utf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    const g_char_ptr fixed(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return fixed.get();
}

// Owned by the dialog widget. Whatever ends the dialog, the caller hears
// exactly once; a dialog destroyed without an answer (its window closed,
// the program quitting) counts as refused.
struct message_answer {
    std::function<void(bool)> answered;
    void finish(bool accepted) {
        // The function is emptied before it is called, so a second finish, such as the one from
        // the destructor after a normal response, finds nothing to call.
        if (auto fn = std::exchange(answered, nullptr)) fn(accepted);
    }
    ~message_answer() { finish(false); }
};

// The counterpart for file choosers, with the same one-call rule; an empty optional stands for a
// cancelled choice.
struct chooser_answer {
    std::function<void(picked_paths)> chosen;
    void finish(picked_paths picks) {
        if (auto fn = std::exchange(chosen, nullptr)) fn(std::move(picks));
    }
    ~chooser_answer() { finish(std::nullopt); }
};

// Only the accept button counts as yes; the refuse button, Escape and closing the window all give
// other response codes. The answer is delivered before the destroy, because destroying first would
// let the holder's destructor report a refusal.
void on_message_response(GtkDialog* dialog, gint response, gpointer) {
    if (auto* answer = static_cast<message_answer*>(g_object_get_data(G_OBJECT(dialog), k_answer_key)))
        answer->finish(response == GTK_RESPONSE_ACCEPT);
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_chooser_response(GtkNativeDialog* native, gint response, gpointer) {
    picked_paths picks;
    if (response == GTK_RESPONSE_ACCEPT) {
        // An engaged but empty list to append to. It is reset below if no local file name came
        // back, so the caller gets either at least one path or nothing.
        picks.emplace();
        GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
        for (GSList* item = names; item; item = item->next) picks->emplace_back(static_cast<const char*>(item->data));
        g_slist_free_full(names, g_free);
        if (picks->empty()) picks.reset();
    }
    if (auto* answer = static_cast<chooser_answer*>(g_object_get_data(G_OBJECT(native), k_answer_key)))
        answer->finish(std::move(picks));
    // Unlike destroying a widget, this releases no reference to the object. The one obtained in
    // choose() is still held, and dropping it in the idle callback also deletes the
    // chooser_answer.
    gtk_native_dialog_destroy(native);
    // The last reference goes after the signal emission has finished with
    // the object.
    g_idle_add(
        +[](gpointer object) -> gboolean {
            g_object_unref(object);
            return G_SOURCE_REMOVE;
        },
        native);
}

GtkMessageType message_type(message_level level) {
    switch (level) {
        case message_level::warning: return GTK_MESSAGE_WARNING;
        case message_level::error: return GTK_MESSAGE_ERROR;
        case message_level::question: return GTK_MESSAGE_QUESTION;
        // Info leaves the switch and shares the final return with any value outside the
        // enumeration.
        case message_level::info: break;
    }
    return GTK_MESSAGE_INFO;
}

// A case-blind pattern for one extension ("zip" → "*.[zZ][iI][pP]"), so
// that "COVER.PNG" passes a "png" filter.
std::string extension_pattern(const std::string& extension) {
    // Without this case the pattern would be "*.*", which misses names that have no dot.
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (char c : extension) {
        // Only ASCII letters have two cases here; digits, dots and other bytes are copied, so
        // "mp3" gives "*.[mM][pP]3".
        if (g_ascii_isalpha(c)) {
            pattern += '[';
            pattern += g_ascii_tolower(c);
            pattern += g_ascii_toupper(c);
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// Picks the starting folder, and a name where one applies. An existing absolute directory is
// opened itself; any other path is split into folder and name, and an unusable folder gives way to
// the documents or home folder.
void apply_default_path(GtkFileChooser* chooser, const file_request& request) {
    const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    const std::string fallback_folder =
        documents && g_file_test(documents, G_FILE_TEST_IS_DIR) ? documents : g_get_home_dir();
    // With no path given, an open dialog keeps GTK's own choice of starting folder.
    if (!request.default_path) {
        if (request.save) gtk_file_chooser_set_current_folder(chooser, fallback_folder.c_str());
        return;
    }
    const std::string& path = *request.default_path;
    if (g_path_is_absolute(path.c_str()) && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
        return;
    }
    const g_char_ptr folder(g_path_get_dirname(path.c_str()));
    const g_char_ptr name(g_path_get_basename(path.c_str()));
    // A relative path would be resolved against the process's working directory, so its folder is
    // not used: "report.pdf" splits into "." and "report.pdf", and a save starts in the fallback
    // folder with that name filled in.
    const bool folder_usable = g_path_is_absolute(path.c_str()) && g_file_test(folder.get(), G_FILE_TEST_IS_DIR);
    gtk_file_chooser_set_current_folder(chooser, folder_usable ? folder.get() : fallback_folder.c_str());
    // A save may name a file that does not exist yet, so the name is only typed in as UTF-8 text.
    // An open can only preselect a file that is really there.
    if (request.save)
        gtk_file_chooser_set_current_name(chooser, valid_utf8(name.get()).c_str());
    else if (folder_usable && g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
        gtk_file_chooser_set_filename(chooser, path.c_str());
}

// Keeps no state of its own: each dialog object carries its callback, and both methods return as
// soon as the dialog is shown.
class gtk_dialogs final : public dialogs {
public:
    void show_message(message_request request, std::function<void(bool)> answered) override {
        GtkWindow* parent = main_window();
        // "%s": the page's text is shown literally, never read as a format
        // or as markup.
        GtkWidget* dialog = gtk_message_dialog_new(
            parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
            message_type(request.level), GTK_BUTTONS_NONE, "%s", valid_utf8(request.message).c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), valid_utf8(request.title).c_str());
        // A plain message has nothing to refuse and gets the accept button alone.
        if (request.kind != message_kind::message)
            gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(valid_utf8(request.refuse_label)).c_str(),
                                  GTK_RESPONSE_REJECT);
        gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(valid_utf8(request.accept_label)).c_str(),
                              GTK_RESPONSE_ACCEPT);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        // From here the dialog owns the callback, and the deleter runs when the dialog is
        // finalized, which is how an unanswered dialog still reports.
        g_object_set_data_full(G_OBJECT(dialog), k_answer_key, new message_answer{std::move(answered)},
                               +[](gpointer p) { delete static_cast<message_answer*>(p); });
        g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), nullptr);
        gtk_window_present(GTK_WINDOW(dialog));
    }

    void choose(file_request request, std::function<void(picked_paths)> chosen) override {
        // Save takes precedence over directory when both are set; the title and button label below
        // test in the same order and must stay in step.
        const GtkFileChooserAction action = request.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                            : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                : GTK_FILE_CHOOSER_ACTION_OPEN;
        std::string title = valid_utf8(request.title);
        if (title.empty()) title = request.save ? "Save File" : request.directory ? "Select Folder" : "Open File";
        // The underscores in these fixed labels are real mnemonics, so they bypass literal_label.
        GtkFileChooserNative* native = gtk_file_chooser_native_new(
            title.c_str(), main_window(), action,
            request.save ? "_Save" : request.directory ? "_Select" : "_Open", "_Cancel");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
        // The response handler reads plain file names, which exist only for local files.
        gtk_file_chooser_set_local_only(chooser, TRUE);
        gtk_file_chooser_set_select_multiple(chooser, !request.save && request.multiple);
        if (request.save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!request.directory) {
            for (const auto& f : request.filters) {
                GtkFileFilter* filter = gtk_file_filter_new();
                std::string shown = valid_utf8(f.name);
                std::string patterns;
                for (const auto& ext : f.extensions) {
                    gtk_file_filter_add_pattern(filter, extension_pattern(ext).c_str());
                    // Builds the name shown when the filter has none: "png" and "jpg" give "*.png,
                    // *.jpg".
                    patterns += (patterns.empty() ? "*." : ", *.") + valid_utf8(ext);
                }
                gtk_file_filter_set_name(filter, shown.empty() ? patterns.c_str() : shown.c_str());
                gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
            }
        }
        apply_default_path(chooser, request);
        g_object_set_data_full(G_OBJECT(native), k_answer_key, new chooser_answer{std::move(chosen)},
                               +[](gpointer p) { delete static_cast<chooser_answer*>(p); });
        g_signal_connect(native, "response", G_CALLBACK(on_chooser_response), nullptr);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    }
};

}  // namespace

std::unique_ptr<dialogs> make_dialogs() { return std::make_unique<gtk_dialogs>(); }

}  // namespace tovik::fw::gtk
