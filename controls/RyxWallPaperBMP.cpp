#include "controls/RyxWallPaperBMP.h"

#include <QPainter>

#include "toolkit/drawing/bitblt.h"

TRyxWallPaperBMP::TRyxWallPaperBMP(QWidget* parent) : TGraphicControl(parent) {
    // Every pixel is painted, so the parent need not paint beneath. An empty tile paints nothing
    // at all (see Paint): the design keeps the flag even then.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAlign(alClient);
    tile_ = std::make_unique<TBitmap>();
}

TRyxWallPaperBMP::~TRyxWallPaperBMP() {
    // The design frees the tile here; the member alone would do the same a moment later.
    tile_.reset();
}

QPixmap TRyxWallPaperBMP::bitmap() const {
    return QPixmap::fromImage(tile_->image());
}

void TRyxWallPaperBMP::setBitmap(const QPixmap& value) {
    setBitmap(value.toImage());
}

void TRyxWallPaperBMP::setBitmap(const QImage& value) {
    if (value.isNull()) {
        setBitmap(static_cast<const TBitmap*>(nullptr));
        return;
    }
    tile_->assign(value);
    afterWrite();
}

void TRyxWallPaperBMP::setBitmap(const TBitmap* value) {
    if (value) {
        tile_->assign(*value);
    } else {
        tile_->setHeight(0);
        tile_->setWidth(0);
    }
    afterWrite();
}

void TRyxWallPaperBMP::afterWrite() {
    // A palette tile would be recoded on every copy; recoding it once here is far cheaper.
    const QImage& picture = tile_->image();
    if (!picture.isNull()) {
        tile_->convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
    }
    update();
}

void TRyxWallPaperBMP::Paint() {
    const int W = width();
    const int H = height();
    TBitmap buffer;
    buffer.setHeight(H);
    buffer.setWidth(W);
    // An empty tile draws nothing at all, not even the background, as designed.
    if (tile_->width() <= 0 || tile_->height() <= 0) {
        return;
    }
    QPainter& target = buffer.canvas();
    for (int y = 0; y < H; y += tile_->height()) {
        for (int x = 0; x < W; x += tile_->width()) {
            kelvo::BitBlt(target, x, y, tile_->width(), tile_->height(), tile_->image(), 0, 0,
                          kelvo::SRCCOPY);
        }
    }
    kelvo::BitBlt(canvas(), 0, 0, W, H, buffer.image(), 0, 0, kelvo::SRCCOPY);
}
