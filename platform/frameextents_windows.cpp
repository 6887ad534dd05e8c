#include "platform/frameextents.h"

namespace kelvo {

// Windows sizes a window's frame itself as soon as the native window exists, and Qt reports it
// from then on through frameGeometry(): there is no manager to ask.
QMargins FrameExtents::ask(WId) {
    return {};
}

}  // namespace kelvo
