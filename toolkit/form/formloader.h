#pragma once

class QFont;
class TForm;

namespace kelvo {

// Finishes loading a form definition: gives each control the font the design stored for it, then
// fits a design made at one resolution to the screen's by measuring the height of "0" in the
// window's font and scaling every control when that differs from the design's.
class FormLoader {
public:
    // Applies each control's stored font height (the "FontHeight" property, negative for a
    // character height in pixels), then fits the design to a screen of screenPpi pixels per inch.
    static void load(TForm& form, int screenPpi);
    // Fits the loaded design to a screen of screenPpi: converts the window font, measures the
    // height of "0" in it and scales every control when that differs from the design's.
    static void scaleToScreen(TForm& form, int screenPpi);
    // The screen resolution to fit to: the primary screen's.
    static int screenPixelsPerInch();
    // The height of a line of "0" in a font, as the design measured it.
    static int textHeightOf(const QFont& font);

private:
    static void scaleControls(TForm& form, int m, int d);
};

}  // namespace kelvo
