#include "toolkit/windowsystem/platformchoice.h"

namespace kelvo {

// Windows has one window system, always there, and the program carries its plug-in built in.
PlatformChoice::PlatformChoice() = default;

}  // namespace kelvo
