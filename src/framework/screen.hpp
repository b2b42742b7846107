#pragma once

namespace tovik::fw {

// Whether any part of the rectangle lies on a connected monitor (a saved
// position from a monitor that is gone must not put the window off-screen).
bool rect_on_some_monitor(int x, int y, int width, int height);

// The display's scale factor (device pixels per logical pixel).
double screen_scale_factor();

}  // namespace tovik::fw
