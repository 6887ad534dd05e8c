#include "toolkit/form/applicationfont.h"

#include <QApplication>
#include <QFont>
#include <QToolTip>

#include "toolkit/form/formscaling.h"

namespace kelvo {

void ApplicationFont::set(int screenPpi) {
    QFont font(QFont::substitute(QStringLiteral("Arial")));
    // A whole pixel size, as the form's fonts have, so that both name the same face and size.
    font.setPixelSize(FormScaling::mulDiv(8, screenPpi, 72));
    QFont hint = font;
    // Said outright: a weight left unsaid would be inherited from the bold application font.
    hint.setBold(false);
    font.setBold(true);
    // Fixed captions need no other face; the fields, which take any pasted text, ask for merging
    // themselves. So the fields' first layout, made in this font, shares the captions' face.
    font.setStyleStrategy(QFont::NoFontMerging);
    QApplication::setFont(font);
    QToolTip::setFont(hint);
}

}  // namespace kelvo
