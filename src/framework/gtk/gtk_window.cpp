/*
 * Wraps one top-level GTK window that stacks an optional menu bar above a WebKit view in a
 * vertical box. The constructor builds the widgets and connects their signals; the static handlers
 * get the object back through the user-data pointer, update its state and report to the owner
 * through callbacks_. GTK can destroy the window while this object lives on: on_destroy then
 * clears window_ and view_, and operations that touch the widgets test those pointers first. Menus
 * enter through set_menu, which converts labels and shortcut text for GTK and routes a click to
 * run_predefined or to the owner's menu callback.
 */
#include "gtk_window.hpp"

#include "compat.hpp"

#include <cctype>
#include <string>
#include <vector>

namespace tovik::fw::gtk {

namespace {

// Lowers byte by byte, for matching modifier and key names. The cast to unsigned char matters
// because tolower is undefined for negative values, which a plain char can hold for non-ASCII
// bytes.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The standard items keep the desktop's usual labels ("&" marks the access
// key) and shortcuts. Only shortcuts that no page relies on are bound as real
// keys; the edit shortcuts are shown but left to the web view, which performs
// them on the focused content itself.
struct predefined_defaults {
    // Written with "&" access keys, so it has to pass through to_mnemonic before GTK sees it.
    const char* label;
    // In the form parse_accelerator reads; empty means the item shows no shortcut.
    const char* accelerator;
    bool bind;
};

// Used by set_menu only for predefined items that bring no text of their own. A value outside the
// switch yields an empty label, which set_menu then rejects as an item without text.
predefined_defaults defaults_of(predefined_item item) {
    switch (item) {
        case predefined_item::about: return {"&About", "", false};
        case predefined_item::quit: return {"&Exit", "", false};
        case predefined_item::undo: return {"Undo", "Ctrl+Z", false};
        case predefined_item::redo: return {"Redo", "Ctrl+Y", false};
        case predefined_item::cut: return {"Cu&t", "Ctrl+X", false};
        case predefined_item::copy: return {"&Copy", "Ctrl+C", false};
        case predefined_item::paste: return {"&Paste", "Ctrl+V", false};
        case predefined_item::select_all: return {"Select &All", "Ctrl+A", false};
        case predefined_item::minimize: return {"&Minimize", "Ctrl+M", true};
        case predefined_item::maximize: return {"Ma&ximize", "", false};
    }
    return {"", "", false};
}

// "&" access keys become the toolkit's "_" mnemonics; "&&" is a literal "&".
std::string to_mnemonic(std::string_view label) {
    // "Cu&t" becomes "Cu_t" and "A && B" becomes "A & B". A literal underscore has to be doubled,
    // since GTK would otherwise take it as a mnemonic mark: "a_b" becomes "a__b".
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') {
            out += '&';
            // Skips the second "&" of the pair, which would otherwise be read as an access key
            // mark of its own.
            ++i;
        } else if (label[i] == '&') {
            out += '_';
        } else if (label[i] == '_') {
            out += "__";
        } else {
            out += label[i];
        }
    }
    return out;
}

// What one menu entry does when activated. It lives on the heap, owned by the entry's signal
// connection, which deletes it when the connection's closure goes away.
struct menu_activation {
    gtk_webview_window* window;
    std::function<void()> run;
};

}  // namespace

// Turns shortcut text into a GDK key and modifier mask, and returns false for empty text, an
// unknown modifier or an unknown key name. Both outputs are reset first and may be partly filled
// on failure, so callers must use them only when the result is true.
bool parse_accelerator(std::string_view text, guint& key, GdkModifierType& mods) {
    key = 0;
    mods = static_cast<GdkModifierType>(0);
    // "Ctrl+Shift+N": every part but the last is a modifier. A trailing "++"
    // names the plus key itself.
    std::vector<std::string> parts;
    std::string_view rest = text;
    std::string last;
    // "Ctrl++" gives last "+" and leaves "Ctrl" to be split below. Without this step the split on
    // "+" would lose the key, because the separator and the key are the same character.
    if (rest.size() >= 2 && rest.ends_with("++")) {
        last = "+";
        rest.remove_suffix(2);
    } else if (rest == "+") {
        last = "+";
        rest = {};
    }
    // "Ctrl+Shift+N" splits into "Ctrl", "Shift" and "N". An empty part, as at the start of "+N",
    // is kept and later fails as an unknown modifier.
    while (!rest.empty()) {
        auto plus = rest.find('+');
        parts.emplace_back(rest.substr(0, plus));
        rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
    }
    // With no plus key found above, the final part is the key and must leave the list, or the loop
    // below would reject it as a modifier.
    if (last.empty()) {
        if (parts.empty()) return false;
        last = parts.back();
        parts.pop_back();
    }
    for (const std::string& part : parts) {
        const std::string p = lower(part);
        if (p == "ctrl" || p == "control" || p == "cmdorctrl" || p == "commandorcontrol" || p == "cmd" ||
            p == "command")
            mods = static_cast<GdkModifierType>(mods | GDK_CONTROL_MASK);
        else if (p == "shift")
            mods = static_cast<GdkModifierType>(mods | GDK_SHIFT_MASK);
        else if (p == "alt" || p == "option")
            mods = static_cast<GdkModifierType>(mods | GDK_MOD1_MASK);
        else if (p == "super" || p == "meta")
            mods = static_cast<GdkModifierType>(mods | GDK_SUPER_MASK);
        else
            return false;
    }
    const std::string p = lower(last);
    // A single character is mapped in lower case, so "Ctrl+N" and "Ctrl+n" give the same key.
    // Shift counts only when it is named as a modifier, never because the letter is a capital.
    if (last.size() == 1) {
        key = gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(static_cast<unsigned char>(last[0]))));
    } else if (p == "plus") {
        key = GDK_KEY_plus;
    } else if (p == "minus") {
        key = GDK_KEY_minus;
    } else {
        // GDK key names are case-sensitive, so the name is tried as written and then with only its
        // first letter capitalized: "delete" fails at first and is found as "Delete", "f5" as
        // "F5". The name cannot be empty here, since text ending in "++" or equal to "+" was
        // handled above; that makes name[0] valid.
        std::string name = last;
        key = gdk_keyval_from_name(name.c_str());
        if (key == GDK_KEY_VoidSymbol || key == 0) {
            name = p;
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            key = gdk_keyval_from_name(name.c_str());
        }
    }
    // gdk_keyval_from_name reports an unknown name as GDK_KEY_VoidSymbol, so a test against zero
    // alone would let bad names through.
    return key != 0 && key != GDK_KEY_VoidSymbol;
}

// Builds the complete widget tree but leaves the window itself hidden; show() makes it appear.
// Each signal handler receives this object's raw address, so the object must stay at one place in
// memory while the widgets exist.
gtk_webview_window::gtk_webview_window(const context::window_config& config, const context::window_icon& icon,
                                   WebKitWebContext* web_context,
                                   WebKitUserContentManager* content, bool automation, callbacks hooks)
    : label_(config.label), callbacks_(std::move(hooks)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), config.width, config.height);
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    // GDK_HINT_MIN_SIZE tells GTK to read only the two minimum fields of the hints; the zeroed
    // rest is ignored.
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window_), config.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window_), config.decorations);
    gtk_window_set_accept_focus(GTK_WINDOW(window_), config.focus);
    if (config.center) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_window_set_role(GTK_WINDOW(window_), config.label.c_str());
    if (!icon.rgba.empty()) compat::set_window_icon(GTK_WINDOW(window_), icon.rgba.data(), icon.width, icon.height);

    // This object keeps its own reference to the group, released in the destructor, because
    // set_menu binds shortcuts to it each time a menu is built.
    accel_group_ = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(window_), accel_group_);

    box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), box_);

    view_ = WEBKIT_WEB_VIEW(compat::new_web_view(web_context, content, automation));
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    // Media may start without a user gesture; developer tools stay off.
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    // The view is packed from the end and takes all spare space, while set_menu packs the bar from
    // the start, so a menu can be added or replaced later without moving the view out of the tree.
    gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);
    // Shows the box and its contents only. Showing window_ here would put the window on screen
    // before its owner asked for it.
    gtk_widget_show_all(box_);

    g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
    // Runs after the web view's own handler, which claims every key it sends
    // to the page; only keys the page left unhandled come back this far.
    g_signal_connect_after(view_, "key-press-event", G_CALLBACK(on_unhandled_key), this);
    // A request to close the web view (a test driver ending its session)
    // closes the window the way its close button does.
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                         static_cast<gtk_webview_window*>(self)->close();
                     }),
                     this);
    // The ids are kept for the window's handlers so that the destructor can detach them before it
    // destroys the window.
    signal_ids_.push_back(g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this));
    signal_ids_.push_back(g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this));
    signal_ids_.push_back(g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this));
    signal_ids_.push_back(g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this));
}

// If GTK has already destroyed the window, window_ is null and only the shortcut group is left to
// release. Otherwise the window is destroyed here, without the owner receiving a destroyed event,
// because the handlers are detached first.
gtk_webview_window::~gtk_webview_window() {
    if (window_) {
        // Disconnect first: destroying the widget would otherwise call back
        // into this half-destroyed object.
        for (gulong id : signal_ids_) g_signal_handler_disconnect(window_, id);
        signal_ids_.clear();
        gtk_widget_destroy(window_);
        window_ = nullptr;
    }
    if (accel_group_) g_object_unref(accel_group_);
}

// window.confirm() must hand its caller a boolean, and only after the user
// answered: the page's script waits while a native dialog is open, and an
// action that asked goes ahead only on "OK". Closing the dialog counts as
// "Cancel".
gboolean gtk_webview_window::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    auto* w = static_cast<gtk_webview_window*>(self);
    // Returning FALSE leaves alerts, prompts and the other dialog types to WebKit's own handling.
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    const std::string message = webkit_script_dialog_get_message(dialog);
    // A responder supplies the answer at once and no native dialog opens. As the answer is set
    // before the handler returns, no extra reference to the dialog is needed on this path.
    if (w->callbacks_.confirm_responder) {
        webkit_script_dialog_confirm_set_confirmed(dialog, w->callbacks_.confirm_responder(message));
        return TRUE;
    }
    // The handler returns before the user has answered, so the script dialog needs a reference to
    // survive until the response arrives. The response callback gives it back.
    webkit_script_dialog_ref(dialog);
    // The message comes from the page, so it is passed as an argument to "%s"; used as the format
    // itself, a percent sign in it would be interpreted.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(w->window_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_OK_CANCEL, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(w->window_)));
    // Any response but OK, including the one GTK sends when the box is closed, answers false. The
    // answer must be set before webkit_script_dialog_close, which lets the waiting script
    // continue, and the reference is dropped only after both calls.
    g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                         auto* script_dialog = static_cast<WebKitScriptDialog*>(data);
                         webkit_script_dialog_confirm_set_confirmed(script_dialog, response == GTK_RESPONSE_OK);
                         webkit_script_dialog_close(script_dialog);
                         webkit_script_dialog_unref(script_dialog);
                         gtk_widget_destroy(GTK_WIDGET(d));
                     }),
                     dialog);
    gtk_widget_show(box);
    return TRUE;
}

// The engine performs no undo or redo for keys by itself, so Ctrl+Z in a
// plain text field would do nothing. When the page did not handle the key
// (an editor with its own history does), the standard editing command runs
// on the focused content, as the Edit menu's items do.
gboolean gtk_webview_window::on_unhandled_key(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* w = static_cast<gtk_webview_window*>(self);
    if (!w->view_) return FALSE;
    // The default mask drops lock states such as Caps Lock, which would otherwise make the exact
    // comparisons below fail. Those comparisons also keep Ctrl+Alt+Z from counting as undo.
    const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
    // Shift or Caps Lock delivers "Z" rather than "z". Lowering it lets Ctrl+Shift+Z match redo,
    // and Ctrl+Z match undo with Caps Lock on.
    const guint key = gdk_keyval_to_lower(event->keyval);
    const bool undo = mods == GDK_CONTROL_MASK && key == GDK_KEY_z;
    const bool redo = (mods == GDK_CONTROL_MASK && key == GDK_KEY_y) ||
                      (mods == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && key == GDK_KEY_z);
    if (!undo && !redo) return FALSE;
    webkit_web_view_execute_editing_command(w->view_, undo ? WEBKIT_EDITING_COMMAND_UNDO : WEBKIT_EDITING_COMMAND_REDO);
    return TRUE;
}

// GTK sends configure-event for moves as well as size changes, so the owner can get a resized
// event with the size unchanged. Returning FALSE lets GTK's own handling go on.
gboolean gtk_webview_window::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
    auto* w = static_cast<gtk_webview_window*>(self);
    if (w->callbacks_.window_event) w->callbacks_.window_event(*w, window_event::resized);
    return FALSE;
}

gboolean gtk_webview_window::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* w = static_cast<gtk_webview_window*>(self);
    // Both flags are stored before the owner is told, so a callback that asks is_fullscreen() gets
    // the new state.
    w->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    w->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    if (w->callbacks_.window_event) w->callbacks_.window_event(*w, window_event::state_changed);
    return FALSE;
}

// Tells the owner before anything is torn down, so the window and view are still usable in the
// callback. FALSE then lets GTK's default handling destroy the window, which leads to on_destroy.
gboolean gtk_webview_window::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<gtk_webview_window*>(self);
    if (w->callbacks_.window_event) w->callbacks_.window_event(*w, window_event::close_requested);
    return FALSE;  // let it close
}

// Runs when GTK destroys the window while this object still exists. The pointers are cleared
// before the owner is told, so calls made from the callback find no window instead of a dying
// widget. The object is not touched after the callback.
void gtk_webview_window::on_destroy(GtkWidget*, gpointer self) {
    auto* w = static_cast<gtk_webview_window*>(self);
    w->signal_ids_.clear();
    w->window_ = nullptr;
    w->view_ = nullptr;
    if (w->callbacks_.window_event) w->callbacks_.window_event(*w, window_event::destroyed);
}

// Also asks the window system to bring the window to the front, so calling it on a window that is
// already visible raises it.
result<void> gtk_webview_window::show() {
    if (!window_) return make_error("window", "the window no longer exists");
    gtk_widget_show(window_);
    gtk_window_present(GTK_WINDOW(window_));
    return {};
}

// Reads the widget's visible flag, which hide() clears; a minimized window still counts as
// visible.
bool gtk_webview_window::is_visible() const { return window_ && gtk_widget_get_visible(window_); }

void gtk_webview_window::hide() {
    if (window_) gtk_widget_hide(window_);
}

void gtk_webview_window::load_uri(const std::string& uri) {
    if (view_) webkit_web_view_load_uri(view_, uri.c_str());
}

// Builds the whole new bar before touching the current one, so an error leaves the old menu in
// place. Until they are attached, bar, top, items and entry are separate widgets, and each error
// path has to destroy those that exist by then. Entries already appended go with their menu.
result<void> gtk_webview_window::set_menu(const fw::menu_bar& menu) {
    if (!window_) return make_error("menu", "the window no longer exists");
    GtkWidget* bar = gtk_menu_bar_new();
    for (const submenu& sub : menu.menus) {
        if (sub.text.empty()) {
            gtk_widget_destroy(bar);
            return make_error("menu", "a menu needs a title");
        }
        GtkWidget* top = gtk_menu_item_new_with_mnemonic(to_mnemonic(sub.text).c_str());
        GtkWidget* items = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(items), accel_group_);
        for (const menu_item& item : sub.items) {
            if (item.kind == menu_item::item_kind::separator) {
                gtk_menu_shell_append(GTK_MENU_SHELL(items), gtk_separator_menu_item_new());
                continue;
            }
            std::string text = item.text;
            std::string accelerator = item.accelerator;
            bool bind_accelerator = item.accelerator_active;
            // The defaults replace text, shortcut and binding together. A predefined item with its
            // own text keeps its own shortcut settings too, and gets nothing from the table.
            if (item.kind == menu_item::item_kind::predefined && text.empty()) {
                const predefined_defaults defaults = defaults_of(item.predefined);
                text = defaults.label;
                accelerator = defaults.accelerator;
                bind_accelerator = defaults.bind;
            }
            if (text.empty()) {
                gtk_widget_destroy(items);
                gtk_widget_destroy(top);
                gtk_widget_destroy(bar);
                return make_error("menu", "menu item '" + item.id + "' has no text");
            }
            GtkWidget* entry = gtk_menu_item_new_with_mnemonic(to_mnemonic(text).c_str());
            gtk_widget_set_sensitive(entry, item.enabled);
            if (!accelerator.empty()) {
                guint key = 0;
                GdkModifierType mods{};
                // Text that cannot be parsed rejects the entire menu, even when the shortcut would
                // only have been displayed.
                if (!parse_accelerator(accelerator, key, mods)) {
                    gtk_widget_destroy(entry);
                    gtk_widget_destroy(items);
                    gtk_widget_destroy(top);
                    gtk_widget_destroy(bar);
                    return make_error("menu", "invalid accelerator '" + accelerator + "'");
                }
                // Every shortcut is shown; only the bound ones are real keys,
                // the others stay with the page.
                if (bind_accelerator)
                    gtk_widget_add_accelerator(entry, "activate", accel_group_, key, mods, GTK_ACCEL_VISIBLE);
                // Sets the shortcut on the label for display, which by itself binds no key. Copy
                // thus shows Ctrl+C while the key press still goes to the page.
                if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(entry)); GTK_IS_ACCEL_LABEL(child))
                    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(child), key, mods);
            }
            // Holds this object's address, which stays valid because the destructor destroys the
            // window, and with it the menu, before the object is gone. The item's id and metadata
            // are captured by value, since the menu passed in need not outlive this call.
            auto* activation = new menu_activation{this, {}};
            if (item.kind == menu_item::item_kind::predefined) {
                activation->run = [this, which = item.predefined, about = item.about] { run_predefined(which, about); };
            } else {
                activation->run = [this, id = item.id] {
                    if (callbacks_.menu_activated) callbacks_.menu_activated(id);
                };
            }
            // The second function is the closure's destroy notification; it frees the activation,
            // so no other code may delete it.
            g_signal_connect_data(
                entry, "activate",
                G_CALLBACK(+[](GtkMenuItem*, gpointer data) { static_cast<menu_activation*>(data)->run(); }),
                activation, +[](gpointer data, GClosure*) { delete static_cast<menu_activation*>(data); },
                static_cast<GConnectFlags>(0));
            gtk_menu_shell_append(GTK_MENU_SHELL(items), entry);
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), items);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    }
    // Only a fully built bar gets this far. Destroying the old one also removes its shortcuts from
    // the shared group.
    if (menubar_) gtk_widget_destroy(menubar_);
    menubar_ = bar;
    gtk_box_pack_start(GTK_BOX(box_), menubar_, FALSE, FALSE, 0);
    // Position 0 keeps the bar first in the box. It needs its own show_all, as the constructor's
    // call ran before this widget existed.
    gtk_box_reorder_child(GTK_BOX(box_), menubar_, 0);
    gtk_widget_show_all(menubar_);
    return {};
}

// Carries out a standard menu item. Editing items act on the web view's focused content, the
// window items act on the GTK window, and quitting is left to the owner's callback, without which
// it does nothing.
void gtk_webview_window::run_predefined(predefined_item item, const about_metadata& about) {
    if (!view_ || !window_) return;
    switch (item) {
        case predefined_item::undo: webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_UNDO); break;
        case predefined_item::redo: webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_REDO); break;
        case predefined_item::cut: webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_CUT); break;
        case predefined_item::copy: webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_COPY); break;
        case predefined_item::paste: webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_PASTE); break;
        case predefined_item::select_all:
            webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case predefined_item::minimize: gtk_window_iconify(GTK_WINDOW(window_)); break;
        case predefined_item::maximize: gtk_window_maximize(GTK_WINDOW(window_)); break;
        case predefined_item::quit:
            if (callbacks_.quit_requested) callbacks_.quit_requested();
            break;
        case predefined_item::about: {
            // A plain message box: the metadata as "Name: " ... lines, an
            // empty line, then the comments.
            std::string text = "Name: " + about.name + "\nVersion: " + about.version + "\nAuthors: " + about.authors +
                               "\nWebsite: " + about.website;
            if (!about.comments.empty()) text += "\n\n" + about.comments;
            GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                                       GTK_BUTTONS_OK, "%s", text.c_str());
            gtk_window_set_title(GTK_WINDOW(dialog), ("About " + about.name).c_str());
            // The box destroys itself on any response. It is shown without waiting for one, so the
            // main loop and the page keep running behind it.
            g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
            gtk_widget_show(dialog);
            break;
        }
    }
}

// Success means only that a view existed to receive the script; its result or an exception inside
// it is not reported here.
result<void> gtk_webview_window::eval(std::string_view script) {
    if (!view_) return make_error("eval", "the window has no web view");
    compat::evaluate_script(view_, script);
    return {};
}

// Once the window is gone, returns a default-constructed position; inner_size() does the same with
// its size.
position gtk_webview_window::outer_position() const {
    position p;
    if (window_) gtk_window_get_position(GTK_WINDOW(window_), &p.x, &p.y);
    return p;
}

size gtk_webview_window::inner_size() const {
    size s;
    if (window_) gtk_window_get_size(GTK_WINDOW(window_), &s.width, &s.height);
    return s;
}

void gtk_webview_window::set_position(position pos) {
    if (!window_) return;
    // Drops a centering policy left by the configuration or by center(), so that it does not
    // compete with the explicit coordinates.
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_NONE);
    gtk_window_move(GTK_WINDOW(window_), pos.x, pos.y);
}

void gtk_webview_window::set_size(size dims) {
    // GTK accepts only positive sizes for a resize, so a request such as 0 by 600 is ignored as a
    // whole, leaving both dimensions as they were.
    if (!window_ || dims.width <= 0 || dims.height <= 0) return;
    gtk_window_set_default_size(GTK_WINDOW(window_), dims.width, dims.height);
    gtk_window_resize(GTK_WINDOW(window_), dims.width, dims.height);
}

bool gtk_webview_window::is_maximized() const { return window_ && gtk_window_is_maximized(GTK_WINDOW(window_)); }

void gtk_webview_window::set_maximized(bool maximized) {
    if (!window_) return;
    if (maximized) gtk_window_maximize(GTK_WINDOW(window_));
    else gtk_window_unmaximize(GTK_WINDOW(window_));
}

// Answers from the flag on_window_state keeps. After set_fullscreen() the old value is returned
// until the window system confirms the change with a state event.
bool gtk_webview_window::is_fullscreen() const { return fullscreen_; }

void gtk_webview_window::set_fullscreen(bool fullscreen) {
    if (!window_) return;
    if (fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
    else gtk_window_unfullscreen(GTK_WINDOW(window_));
}

bool gtk_webview_window::is_decorated() const { return window_ && gtk_window_get_decorated(GTK_WINDOW(window_)); }

void gtk_webview_window::set_decorated(bool decorated) {
    if (window_) gtk_window_set_decorated(GTK_WINDOW(window_), decorated);
}

void gtk_webview_window::minimize() {
    if (window_) gtk_window_iconify(GTK_WINDOW(window_));
}

// Asks for a close instead of destroying the window directly, so it takes the close button's path:
// on_delete reports close_requested, then on_destroy reports destroyed.
void gtk_webview_window::close() {
    if (window_) gtk_window_close(GTK_WINDOW(window_));
}

// Starts a move handled by the window system, as if the title bar had been grabbed. No mouse event
// is passed in, so the pointer's current screen position, button 1 and GDK_CURRENT_TIME stand in
// for one; without a pointer device nothing happens.
void gtk_webview_window::start_dragging() {
    if (!window_) return;
    GdkDisplay* display = gtk_widget_get_display(window_);
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
}

void gtk_webview_window::center() {
    if (window_) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
}

}  // namespace tovik::fw::gtk
