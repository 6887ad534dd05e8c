/*
 * Runs fontconfig's FcInit on a thread that wait() joins.
 */
#include "toolkit/windowsystem/fontpreload.h"

#include <fontconfig/fontconfig.h>

namespace kelvo {

FontPreload::FontPreload() : thread_([] { FcInit(); }) {}

}  // namespace kelvo
