#pragma once

namespace kelvo {

// Rounds to the nearest integer, a tie to the even one (12.5 -> 12, 37.5 -> 38, -2.5 -> -2),
// whatever the floating-point rounding mode is. Both a written field value and a calculation's
// answer round this way. Infinity and NaN come back as they are.
long double roundHalfEven(long double x);

}  // namespace kelvo
