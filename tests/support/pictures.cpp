/*
 * Counts pixels of one colour, and compares two images in a single pass that gathers the number,
 * extent, first place and marked picture of their differences.
 */
#include "tests/support/pictures.h"

#include <algorithm>

namespace kelvo::test {

int countPixels(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour;
        }
    }
    return count;
}

namespace {

// A quarter of the colour, the rest white: the reference stays readable under the marks.
QRgb faded(QRgb c) {
    // Each channel keeps a quarter of its distance from white: 0 becomes 255 - 63 = 192, and 255
    // stays 255.
    auto channel = [](int v) { return 255 - (255 - v) / 4; };
    return qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
}

}  // namespace

PictureDifference compare(const QImage& shown, const QImage& reference) {
    // One common format makes the raw pixel values comparable, however the inputs were stored.
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    const QSize size = a.size().expandedTo(b.size());
    PictureDifference d;
    d.picture = QImage(size, QImage::Format_RGB32);
    const QRgb mark = qRgb(255, 0, 255);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool inA = a.valid(x, y);
            const bool inB = b.valid(x, y);
            // The bounds tests come first, so pixel() is not asked for a place outside either
            // image.
            const bool same = inA && inB && a.pixel(x, y) == b.pixel(x, y);
            d.picture.setPixel(x, y, same ? faded(b.pixel(x, y)) : mark);
            if (!same) {
                ++d.pixels;
                // Uniting with the initially null box gives just this pixel's rectangle.
                d.box |= QRect(x, y, 1, 1);
                if (!d.first) {
                    d.first = QPoint(x, y);
                }
            }
        }
    }
    return d;
}

}  // namespace kelvo::test
