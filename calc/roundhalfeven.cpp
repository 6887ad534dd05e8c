#include "calc/roundhalfeven.h"

#include <cmath>

namespace kelvo {

long double roundHalfEven(long double x) {
    if (!std::isfinite(x)) {
        return x;
    }
    // Both the floor and the difference are exact, so the tie is seen exactly.
    const long double down = std::floor(x);
    const long double diff = x - down;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(down, 2.0L) != 0)) {
        return down + 1;
    }
    return down;
}

}  // namespace kelvo
