#pragma once

namespace kelvo {

// The faces the window was designed in, or installed faces with Cyrillic standing in for them
// where the system lacks them (Linux lacks both).
class StandInFonts {
public:
    // Maps each design face the system lacks to an installed one.
    static void install();

    // The application's font: the captions' face, bold, at the classic 8 points of a screen of
    // screenPpi. Controls are made in it before the form gives them their own, so the text engine
    // loads no face that the window does not show anyway. Hints keep the regular face.
    static void setApplicationFont(int screenPpi);
};

}  // namespace kelvo
