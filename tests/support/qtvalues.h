#pragma once

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <ostream>

// Readable failure messages for the Qt values the tests compare; Qt's types live in the global
// namespace, so argument-dependent lookup finds these there.
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}
inline void PrintTo(const QMargins& m, std::ostream* os) {
    *os << "margins(" << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom()
        << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kelvo::test {

// The field colours of the window: blue at rest, red on the field a command reports on.
constexpr QColor kBlue(0, 0, 255);
constexpr QColor kRed(255, 0, 0);

}  // namespace kelvo::test
