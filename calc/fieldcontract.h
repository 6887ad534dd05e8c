#pragma once

#include "calc/rgb.h"

namespace kelvo {

// What the calculations need of a parameter field. Its text is the only place its value lives;
// implementations read and write it through FieldText and raise their change event synchronously,
// inside the operation that changed the text, and never for a write that leaves it as it was.
class FieldContract {
public:
    virtual ~FieldContract() = default;

    // The integer the text spells, read as typed (never clamped), or the minimum.
    virtual long double value() const = 0;
    // Clamps, rounds ties to even and shows plain decimal text.
    virtual void setValue(long double x) = 0;

    virtual Rgb fontColor() const = 0;
    virtual void setFontColor(Rgb color) = 0;
};

}  // namespace kelvo
