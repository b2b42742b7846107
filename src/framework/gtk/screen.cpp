/*
 * Asks GDK's default display, afresh on each call, whether a rectangle overlaps a monitor and
 * which scale factor applies, falling back to false and 1.0 without a display.
 */
#include "../screen.hpp"

#include <gtk/gtk.h>

namespace tovik::fw {

bool rect_on_some_monitor(int x, int y, int width, int height) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    // An empty rectangle intersects nothing, so a 0x0 size at (100, 100) is tested as one pixel
    // there.
    const GdkRectangle rect{x, y, width > 0 ? width : 1, height > 0 ? height : 1};
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkRectangle geometry;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
        if (gdk_rectangle_intersect(&rect, &geometry, nullptr)) return true;
    }
    return false;
}

double screen_scale_factor() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    // Some displays name no primary monitor; the first one stands in.
    if (!monitor && display && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    return monitor ? gdk_monitor_get_scale_factor(monitor) : 1.0;
}

}  // namespace tovik::fw
