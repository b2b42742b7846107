// The desktop services of a running application, over GTK, GIO and the
// session bus. The application makes one of each; tests may make their own.
#pragma once

#include "../dialogs.hpp"
#include "../file_watcher.hpp"
#include "../launcher.hpp"
#include "../notifier.hpp"

#include <memory>

namespace tovik::fw::gtk {

// Modal for the window `main` when it exists. Needs the toolkit up.
std::unique_ptr<dialogs> make_dialogs();
// The desktop's default handler for the address's scheme.
std::unique_ptr<launcher> make_launcher();
// org.freedesktop.Notifications on the session bus.
std::unique_ptr<notifier> make_notifier();
// The system's file monitors, reporting on the main context.
std::unique_ptr<file_watcher> make_file_watcher();

}  // namespace tovik::fw::gtk
