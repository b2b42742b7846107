// The toolkit window: a GtkWindow holding an optional menu bar above one
// WebKit web view. Private to the framework (and its tests).
#pragma once

#include "../window.hpp"
#include "gobject.hpp"

#include "tovik/context/app_context.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace tovik::fw::gtk {

// Widget pointers double as the window's state: a null window_ makes alive() false, and a null
// view_ makes webview_count() 0. The object can therefore outlast its GTK widgets, so check
// alive() before using the raw pointers from the accessors.
class gtk_webview_window final : public window {
public:
    struct callbacks {
        std::function<void(std::string_view id)> menu_activated;
        // Receives the window itself, so one listener can serve several windows and tell them
        // apart by label().
        std::function<void(gtk_webview_window&, fw::window_event)> window_event;
        std::function<void()> quit_requested;
        // Answers confirmation dialogs without showing one (tests only);
        // unset in the program itself.
        std::function<bool(const std::string& message)> confirm_responder;
    };

    gtk_webview_window(const context::window_config& config, const context::window_icon& icon,
                     WebKitWebContext* web_context,
                     WebKitUserContentManager* content, bool automation, callbacks hooks);
    ~gtk_webview_window() override;

    // Returns a reference into this object; copy it if it must outlive the window, as a reply that
    // arrives later may need.
    const std::string& label() const override { return label_; }
    int webview_count() const override { return view_ ? 1 : 0; }
    result<void> show() override;
    bool is_visible() const override;
    result<void> set_menu(const fw::menu_bar& menu) override;
    result<void> eval(std::string_view script) override;
    position outer_position() const override;
    size inner_size() const override;
    void set_position(position pos) override;
    void set_size(size dims) override;
    bool is_maximized() const override;
    void set_maximized(bool maximized) override;
    bool is_fullscreen() const override;
    void set_fullscreen(bool fullscreen) override;
    bool is_decorated() const override;
    void set_decorated(bool decorated) override;
    void hide() override;
    void center() override;
    void minimize() override;
    void close() override;
    void start_dragging() override;

    void load_uri(const std::string& uri);
    GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
    WebKitWebView* web_view() const { return view_; }
    GtkWidget* menu_bar() const { return menubar_; }
    bool alive() const { return window_ != nullptr; }

private:
    // GTK takes plain C function pointers, so the handlers are static and get the object back
    // through the untyped last argument. A gboolean result of TRUE stops further handling; for the
    // delete event that keeps GTK from destroying the window.
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_unhandled_key(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    void run_predefined(predefined_item item, const about_metadata& about);

    std::string label_;
    // An empty std::function throws when called, so test a hook that may be unset, such as
    // confirm_responder, before calling it.
    callbacks callbacks_;
    GtkWidget* window_ = nullptr;
    GtkWidget* box_ = nullptr;
    GtkWidget* menubar_ = nullptr;
    GtkAccelGroup* accel_group_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // GTK carries out maximise and fullscreen requests asynchronously and reports the outcome in
    // window-state events, so a request alone does not prove that the state changed.
    bool maximized_ = false;
    bool fullscreen_ = false;
    // Handler ids as GLib returns them on connecting. An id is only meaningful together with the
    // instance it was connected on.
    std::vector<gulong> signal_ids_;
};

// Parses "Ctrl+Shift+N", "CmdOrCtrl+=", "F11" into a key and modifiers.
bool parse_accelerator(std::string_view text, guint& key, GdkModifierType& mods);

}  // namespace tovik::fw::gtk
