#include "platform/fontsubstitutes.h"

#include <QFont>

void FontSubstitutes::install() {
    // Liberation Sans has Arial's metrics, so captions keep their widths.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
