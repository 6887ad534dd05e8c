#include "toolkit/windowsystem/fontpreload.h"

namespace kelvo {

// Windows keeps its fonts loaded for every program: there is no font configuration to read ahead.
FontPreload::FontPreload() = default;

}  // namespace kelvo
