#pragma once

namespace kelvo {

// What a screen reader sees of the form and its controls, made known to Qt. The program installs
// them as it starts, before any control exists: Qt keeps the interface it builds first for a
// control, so a control made earlier would keep the plain widget's.
class AccessibleInterfaces {
public:
    // The form's, the announcement's, the graphic control's, the flat button's and the spin
    // edit's; once, however often it is called.
    static void install();
};

}  // namespace kelvo
