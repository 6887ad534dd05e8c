#include "platform/bitblt.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace kelvo {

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

    const QPainter::CompositionMode mode = dest.compositionMode();
    dest.setCompositionMode(QPainter::CompositionMode_Source);
    dest.drawImage(visible.topLeft(), source, from);
    dest.setCompositionMode(mode);
    return true;
}

}  // namespace kelvo
