#include "toolkit/windowsystem/standinfonts.h"

#include <QFont>

namespace kelvo {

void StandInFonts::install() {
    // Liberation Sans has Arial's metrics, so captions keep their widths.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

}  // namespace kelvo
