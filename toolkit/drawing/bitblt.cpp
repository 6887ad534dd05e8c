#include "toolkit/drawing/bitblt.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cstring>

namespace kelvo {
namespace {

// Between pictures of one 32-bit format on a plain image painter a copy is a row-wise memcpy,
// several times faster than the painter's own path.
bool copyRows(QPainter& dest, QPoint to, const QImage& source, const QRect& from) {
    QPaintDevice* device = dest.device();
    if (device->devType() != QInternal::Image || dest.hasClipping() ||
        dest.worldTransform().type() != QTransform::TxNone) {
        return false;
    }
    auto* target = static_cast<QImage*>(device);
    if (target->format() != source.format() || source.depth() != 32) {
        return false;
    }
    const qsizetype targetStride = target->bytesPerLine();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* to_row = target->bits() + to.y() * targetStride + qsizetype(to.x()) * 4;
    const uchar* from_row = source.constBits() + from.y() * sourceStride + qsizetype(from.x()) * 4;
    const auto bytes = static_cast<std::size_t>(from.width()) * 4;
    for (int row = 0; row < from.height(); ++row) {
        std::memcpy(to_row, from_row, bytes);
        to_row += targetStride;
        from_row += sourceStride;
    }
    return true;
}

}  // namespace

bool BitBlt(QPainter& dest, int x, int y, int width, int height, const QImage& source, int sx,
            int sy, RasterOp rop) {
    if (rop != SRCCOPY || !dest.isActive() || source.isNull() || width <= 0 || height <= 0) {
        return false;
    }
    // Cut the rectangle to the source first, moving the target by what is cut off its top-left.
    QRect from = QRect(sx, sy, width, height).intersected(source.rect());
    QRect to(x + (from.x() - sx), y + (from.y() - sy), from.width(), from.height());
    // Then to the device, in the canvas's coordinates (the widget's, during a paint).
    const QPaintDevice* device = dest.device();
    QRect bounds(0, 0, device->width(), device->height());
    if (dest.worldMatrixEnabled()) {
        bounds = dest.worldTransform().inverted().mapRect(bounds);
    }
    const QRect visible = to.intersected(bounds);
    if (visible.isEmpty()) {
        return false;
    }
    from.translate(visible.x() - to.x(), visible.y() - to.y());
    from.setSize(visible.size());

    if (copyRows(dest, visible.topLeft(), source, from)) {
        return true;
    }
    const QPainter::CompositionMode mode = dest.compositionMode();
    dest.setCompositionMode(QPainter::CompositionMode_Source);
    dest.drawImage(visible.topLeft(), source, from);
    dest.setCompositionMode(mode);
    return true;
}

}  // namespace kelvo
