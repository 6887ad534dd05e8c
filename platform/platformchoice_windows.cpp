#include "platform/platformchoice.h"

namespace kelvo {

// Windows has one window system, and the program carries its plugin built in.
void PlatformChoice::apply() {}

}  // namespace kelvo
