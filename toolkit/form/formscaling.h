#pragma once

namespace kelvo {

// How a form designed at one resolution is fitted to the screen's: the window font's height is
// converted by the ratio of the resolutions, then every control is scaled by M/16, M being the
// measured height of "0" in that font. Pure arithmetic, so it is tested without a screen.
class FormScaling {
public:
    struct Box {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const Box&, const Box&) = default;
    };

    // value × numerator / denominator, rounded to the nearest integer, halves away from zero.
    static int mulDiv(int value, int numerator, int denominator);

    // A font height (negative: character height in pixels) designed at designPpi, shown at
    // screenPpi.
    static int convertFontHeight(int height, int designPpi, int screenPpi);

    // Edges are scaled, and the size is what lies between the scaled edges, so neighbouring
    // controls stay flush.
    static Box scaleBox(const Box& box, int m, int d);

    // The height of a line of "MS Sans Serif" (the face the window was designed in) for a
    // character height in pixels: the face is a set of bitmap sizes, and the nearest one not
    // larger than asked for is used, as a raster font is.
    static int msSansSerifTextHeight(int characterHeight);
};

}  // namespace kelvo
