#pragma once

namespace kelvo {

// The faces the window was designed in, or installed faces with Cyrillic standing in for them
// where the system lacks them (Linux lacks both).
class StandInFonts {
public:
    // Maps each design face the system lacks to an installed one.
    static void install();
};

}  // namespace kelvo
