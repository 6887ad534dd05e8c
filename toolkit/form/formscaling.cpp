/*
 * Does the integer arithmetic that fits a form to the screen. Font conversion, box edges and line
 * heights past the largest bitmap size go through mulDiv, so they round alike. No state is kept
 * between calls.
 */
#include "toolkit/form/formscaling.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kelvo {

int FormScaling::mulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) {
        return value;
    }
    std::int64_t product = std::int64_t{value} * numerator;
    std::int64_t d = denominator;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    // Doubling the remainder finds a half without fractions: -5 / 2 leaves 1, and 2 >= 2 takes -2
    // to -3.
    const std::int64_t half = (std::llabs(product) % d) * 2;
    std::int64_t q = product / d;
    if (half >= d) {
        q += product < 0 ? -1 : 1;
    }
    return static_cast<int>(q);
}

int FormScaling::convertFontHeight(int height, int designPpi, int screenPpi) {
    return mulDiv(height, screenPpi, designPpi);
}

FormScaling::Box FormScaling::scaleBox(const Box& box, int m, int d) {
    const int left = mulDiv(box.left, m, d);
    const int top = mulDiv(box.top, m, d);
    // Left 1, width 1 at 3/2 gives edges 2 and 3, so width 1; scaling the width alone would give
    // 2.
    return {left, top, mulDiv(box.left + box.width, m, d) - left,
            mulDiv(box.top + box.height, m, d) - top};
}

int FormScaling::msSansSerifTextHeight(int characterHeight) {
    // Character height and line height of each bitmap size of the face.
    constexpr std::array<std::pair<int, int>, 6> sizes{
        {{10, 13}, {13, 16}, {16, 20}, {19, 24}, {24, 29}, {32, 37}}};
    const int h = std::abs(characterHeight);
    if (h < sizes.front().first) {
        return sizes.front().second;
    }
    if (h > sizes.back().first) {
        // Past the largest bitmap the face grows in proportion.
        return mulDiv(h, sizes.back().second, sizes.back().first);
    }
    int line = sizes.front().second;
    // The sizes must stay ascending, as the last one not above h wins: 18 takes the line of 16,
    // 20.
    for (const auto& [character, lineHeight] : sizes) {
        if (character <= h) {
            line = lineHeight;
        }
    }
    return line;
}

}  // namespace kelvo
