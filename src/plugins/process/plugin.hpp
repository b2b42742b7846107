// The process service: "restart" ends the event loop cleanly (so that the
// window state and the databases are saved as on any quit) and asks for the
// program to be started again; "exit" {code} ends the event loop.
//
// The restart itself happens after run() has returned: start-up asks
// restart_requested() and then calls restart_now(), which replaces the
// process image with the program (the newly installed version when an
// update was installed in this run) and the same arguments.
#pragma once

#include <optional>

namespace tovik::plugins {

bool restart_requested();

// The exit code a page asked for with "exit", if it did.
std::optional<int> requested_exit_code();

// Executes the program again with the arguments it was started with. Returns
// only by ending the process: when the exec fails, the failure goes to
// standard error and the process exits with code 1.
[[noreturn]] void restart_now();

}  // namespace tovik::plugins
