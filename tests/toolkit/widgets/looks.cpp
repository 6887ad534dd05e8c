/*
 * Paints widgets into images, reads the pixels back, and sends pointer events straight to a
 * widget, so tests can check looks and reactions without a real mouse.
 */
#include "tests/toolkit/widgets/looks.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace kelvo::test {

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    // A new QImage holds arbitrary pixels, so the loud fill makes any spot the widget leaves
    // unpainted show up the same way on each run.
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

void keep(const QImage& image, const QString& name, int zoom) {
    QDir().mkpath(KELVO_LOOKS_DIR);
    image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QDir(KELVO_LOOKS_DIR).filePath(name + ".png"));
}

QRect inkBox(const QImage& image, QColor background, QRect area) {
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. An area wholly in
    // the background colour therefore returns an empty box.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

void enter(QWidget& widget, QPoint pos) {
    QEnterEvent event(pos, pos, widget.mapToGlobal(pos));
    QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

void hover(QWidget& widget, QPoint pos) {
    QMouseEvent event(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace kelvo::test
