#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

namespace kelvo::test {

// How many pixels of an image have exactly this colour.
int countPixels(const QImage& image, QColor colour);

// Where a picture differs from its reference, pixel for pixel over the area both cover; a size
// that differs counts as the rows or columns only one of them has.
struct PictureDifference {
    int pixels = 0;
    std::optional<QPoint> first;  // in reading order
    QRect box;
    // The reference faded, every differing pixel in pure magenta.
    QImage picture;
};
PictureDifference compare(const QImage& shown, const QImage& reference);

}  // namespace kelvo::test
