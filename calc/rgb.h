#pragma once

#include <cstdint>

namespace kelvo {

// A 24-bit font colour, as the fields and the window use it.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb clBlue{0, 0, 255};
inline constexpr Rgb clRed{255, 0, 0};

}  // namespace kelvo
