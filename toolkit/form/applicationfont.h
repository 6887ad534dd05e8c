#pragma once

namespace kelvo {

// The application's font, the one the form's design starts from.
class ApplicationFont {
public:
    // The captions' face, bold, at the classic 8 points of a screen of screenPpi. Controls are
    // made in it before the form gives them their own, so the text engine loads no face that the
    // window does not show anyway. Hints keep the regular face.
    static void set(int screenPpi);
};

}  // namespace kelvo
