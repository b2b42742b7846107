// A top-level window holding one web view. Implemented over the toolkit in
// framework/gtk; this interface keeps toolkit types out of the rest of the
// host.
#pragma once

#include "menu.hpp"
#include "result.hpp"

#include <string>
#include <string_view>

namespace tovik::fw {

enum class WindowEvent { moved, resized, close_requested, destroyed, state_changed };

struct Position {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

class Window {
public:
    virtual ~Window() = default;

    virtual const std::string& label() const = 0;
    // Number of web views in the window (the host's windows have one).
    virtual int webview_count() const = 0;

    virtual Result<void> show() = 0;
    virtual bool is_visible() const = 0;
    virtual Result<void> set_menu(const MenuBar& menu) = 0;

    // Runs a script in the window's page, fire-and-forget: errors are dropped.
    virtual Result<void> eval(std::string_view script) = 0;

    virtual Position outer_position() const = 0;
    virtual Size inner_size() const = 0;
    virtual void set_position(Position position) = 0;
    virtual void set_size(Size size) = 0;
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
