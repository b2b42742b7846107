#include "app_lib.hpp"

namespace tovik::app {

bool dispatch_command(fw::App&, fw::Invoke&&) {
    // The application's own commands are added with the page bridge; until
    // then every name is left to the framework's "not found" answer.
    return false;
}

}  // namespace tovik::app
