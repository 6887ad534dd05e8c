#pragma once

#include <QColor>

namespace kelvo {

// The greys of the classic three-dimensional look, for every control that draws its own edges:
// white and the shadow make a raised edge; a sunken one adds the dark shadow inside and the light
// grey along its lower and right sides.
inline constexpr QColor kClassicShadow(128, 128, 128);
inline constexpr QColor kClassicDarkShadow(64, 64, 64);
inline constexpr QColor kClassicLight(192, 192, 192);

}  // namespace kelvo
