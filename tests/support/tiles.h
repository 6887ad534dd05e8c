#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <optional>

namespace kelvo::test {

// A tile whose every pixel tells where in the tile it lies, so a misplaced copy shows.
inline QImage coordinateTile(int width, int height) {
    QImage tile(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            tile.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) << 3) | (y >> 8)));
        }
    }
    return tile;
}

// An 8-bit palette tile like the window's wallpaper: 256 distinct colours, no two neighbours alike.
inline QImage paletteTile(int width, int height) {
    QImage tile(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.append(qRgb(i, 255 - i, (i * 37) & 0xFF));
    }
    tile.setColorTable(colours);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            tile.setPixel(x, y, static_cast<uint>((x * 7 + y * 31) & 0xFF));
        }
    }
    return tile;
}

// A target filled with a colour no tile above contains.
inline QImage filledTarget(QSize size) {
    QImage target(size, QImage::Format_RGB32);
    target.fill(qRgb(1, 254, 3));
    return target;
}

// The first pixel, in reading order, of a picture's top-left area that is not the pixel of the tile
// laid from the origin at that place; none when the area is the tile repeated.
inline std::optional<QPoint> firstUntiledPixel(const QImage& picture, const QImage& tile,
                                               QSize area) {
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (QColor(picture.pixel(x, y)) !=
                QColor(tile.pixel(x % tile.width(), y % tile.height()))) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

}  // namespace kelvo::test
