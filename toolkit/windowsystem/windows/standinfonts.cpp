#include "toolkit/windowsystem/standinfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace kelvo {

void StandInFonts::install() {
    // Windows has the design's own faces; a system without one gets the nearest installed face.
    // Microsoft Sans Serif is the outline successor of MS Sans Serif, Liberation Sans has
    // Arial's metrics.
    struct Face {
        QString design;
        QStringList standIns;
    };
    const Face faces[] = {
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")}},
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
          QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")}},
    };
    for (const Face& face : faces) {
        if (QFontDatabase::hasFamily(face.design)) {
            continue;
        }
        for (const QString& standIn : face.standIns) {
            if (QFontDatabase::hasFamily(standIn)) {
                QFont::insertSubstitution(face.design, standIn);
                break;
            }
        }
    }
}

}  // namespace kelvo
