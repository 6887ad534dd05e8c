#pragma once

#include <QApplication>
#include <QFont>
#include <QToolTip>

namespace kelvo::test {

// The faces and the application font belong to the whole process: put back as they were found.
struct FontsKept {
    QFont application = QApplication::font();
    QFont hint = QToolTip::font();
    ~FontsKept() {
        QFont::removeSubstitutions(QStringLiteral("Arial"));
        QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
        QApplication::setFont(application);
        QToolTip::setFont(hint);
    }
};

}  // namespace kelvo::test
