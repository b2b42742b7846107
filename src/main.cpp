// Process entry of the desktop host.
#include "lib/app_lib.hpp"

namespace tovikdesktop {

int main() {
    tovik::app::run();
    return 0;
}

}  // namespace tovikdesktop

int main() { return tovikdesktop::main(); }
