#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <ostream>

#include "tests/support/qtvalues.h"

class QWidget;

namespace kelvo::test {

// The widget as it paints itself, one image pixel per widget pixel.
QImage render(QWidget& widget);
// Keeps an image enlarged in the build tree, so that a person can look at it.
void keep(const QImage& image, const QString& name, int zoom = 8);
// The smallest rectangle holding every pixel inside `area` that differs from `background`.
QRect inkBox(const QImage& image, QColor background, QRect area);
QColor at(const QImage& image, int x, int y);

// Events as the window system delivers them to a widget.
void enter(QWidget& widget, QPoint pos);
void leave(QWidget& widget);
void hover(QWidget& widget, QPoint pos);

}  // namespace kelvo::test
