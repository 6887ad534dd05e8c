#pragma once

// The faces the window was designed in are not on Linux; installed faces with Cyrillic stand in.
class FontSubstitutes {
public:
    static void install();
};
