// A top-level window holding one web view. Implemented over the toolkit in
// framework/gtk; this interface keeps toolkit types out of the rest of the
// host.
#pragma once

#include "menu.hpp"
#include "result.hpp"

#include <string>
#include <string_view>

namespace tovik::fw {

enum class window_event { moved, resized, close_requested, destroyed, state_changed };

struct position {
    int x = 0;
    int y = 0;
};

struct size {
    int width = 0;
    int height = 0;
};

class window {
public:
    virtual ~window() = default;

    virtual const std::string& label() const = 0;
    // Number of web views in the window (the host's windows have one).
    virtual int webview_count() const = 0;

    virtual result<void> show() = 0;
    virtual bool is_visible() const = 0;
    virtual result<void> set_menu(const menu_bar& menu) = 0;

    // Runs a script in the window's page, fire-and-forget: errors are dropped.
    virtual result<void> eval(std::string_view script) = 0;

    virtual position outer_position() const = 0;
    virtual size inner_size() const = 0;
    virtual void set_position(position pos) = 0;
    virtual void set_size(size dims) = 0;
    virtual bool is_maximized() const = 0;
    virtual void set_maximized(bool maximized) = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void set_fullscreen(bool fullscreen) = 0;
    virtual bool is_decorated() const = 0;
    virtual void set_decorated(bool decorated) = 0;
    virtual void hide() = 0;
    virtual void center() = 0;
    virtual void minimize() = 0;
    // Asks the window to close, as the title bar's close button does.
    virtual void close() = 0;
    // Starts moving the window with the pointer (a page's own title bar).
    virtual void start_dragging() = 0;
};

}  // namespace tovik::fw
