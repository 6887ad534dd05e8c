#include "platform/standinfonts.h"

#include <QApplication>
#include <QFont>
#include <QToolTip>

#include "platform/formscaling.h"

void StandInFonts::install() {
    // Liberation Sans has Arial's metrics, so captions keep their widths.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

void StandInFonts::setApplicationFont(int screenPpi) {
    QFont font(QFont::substitute(QStringLiteral("Arial")));
    // A whole pixel size, as the form's fonts have, so that both name the same face and size.
    font.setPixelSize(kelvo::FormScaling::mulDiv(8, screenPpi, 72));
    QFont hint = font;
    // Said outright: a weight left unsaid would be inherited from the bold application font.
    hint.setBold(false);
    font.setBold(true);
    QApplication::setFont(font);
    QToolTip::setFont(hint);
}
