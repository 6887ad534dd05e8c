#include "controls/RyxWallPaperBMP.h"

#include <QPainter>

#include "platform/bitblt.h"

TRyxWallPaperBMP::TRyxWallPaperBMP(QWidget* parent) : TGraphicControl(parent) {
    // Every pixel is painted, so the parent need not paint beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAlign(alClient);
    m_tile = std::make_unique<TBitmap>();
}

TRyxWallPaperBMP::~TRyxWallPaperBMP() {
    m_tile.reset();
}

QPixmap TRyxWallPaperBMP::bitmap() const {
    return QPixmap::fromImage(m_tile->image());
}

void TRyxWallPaperBMP::setBitmap(const QPixmap& value) {
    setBitmap(value.toImage());
}

void TRyxWallPaperBMP::setBitmap(const QImage& value) {
    if (value.isNull()) {
        setBitmap(static_cast<const TBitmap*>(nullptr));
        return;
    }
    m_tile->assign(value);
    afterWrite();
}

void TRyxWallPaperBMP::setBitmap(const TBitmap* value) {
    if (value) {
        m_tile->assign(*value);
    } else {
        m_tile->setHeight(0);
        m_tile->setWidth(0);
    }
    afterWrite();
}

void TRyxWallPaperBMP::afterWrite() {
    // A palette tile would be recoded on every copy; recoding it once here is far cheaper.
    const QImage& picture = m_tile->image();
    if (!picture.isNull()) {
        m_tile->convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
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
    if (m_tile->width() <= 0 || m_tile->height() <= 0) {
        return;
    }
    QPainter& target = buffer.canvas();
    for (int y = 0; y < H; y += m_tile->height()) {
        for (int x = 0; x < W; x += m_tile->width()) {
            kelvo::BitBlt(target, x, y, m_tile->width(), m_tile->height(), m_tile->image(), 0, 0,
                          kelvo::SRCCOPY);
        }
    }
    kelvo::BitBlt(canvas(), 0, 0, W, H, buffer.image(), 0, 0, kelvo::SRCCOPY);
}
