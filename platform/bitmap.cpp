#include "platform/bitmap.h"

#include <QPainter>
#include <QPixmap>

#include <utility>

namespace {

// Blank bitmaps are made in the format the screen shows without conversion.
constexpr QImage::Format kBlankFormat = QImage::Format_RGB32;

// Pixels of the last large bitmap released, kept for the next one of the same size: a window's
// paint makes a screen-sized bitmap every time, and fresh pages cost more than the painting.
constexpr qsizetype kSpareMinBytes = 256 * 1024;
thread_local QImage spare;

QImage takePixels(int width, int height, QImage::Format format) {
    if (spare.width() == width && spare.height() == height && spare.format() == format) {
        return std::exchange(spare, QImage());
    }
    return QImage(width, height, format);
}

void givePixels(QImage&& pixels) {
    if (pixels.sizeInBytes() >= kSpareMinBytes && pixels.isDetached()) {
        spare = std::move(pixels);
    }
    pixels = QImage();
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    closeCanvas();
    givePixels(std::move(m_image));
}

void TBitmap::setWidth(int width) {
    resize(qMax(0, width), m_height);
}

void TBitmap::setHeight(int height) {
    resize(m_width, qMax(0, height));
}

void TBitmap::resize(int width, int height) {
    if (width == m_width && height == m_height) {
        return;
    }
    closeCanvas();
    QImage resized;
    if (width > 0 && height > 0) {
        // A palette picture cannot be painted on, so a resized one becomes true-colour.
        const bool keep = !m_image.isNull() && m_image.format() != QImage::Format_Indexed8;
        resized = takePixels(width, height, keep ? m_image.format() : kBlankFormat);
        // Whitening a screen-sized bitmap costs as much as tiling it, so only a grown picture
        // gets it; one sized up from nothing is left for its owner to cover.
        if (!m_image.isNull()) {
            if (m_image.width() < width || m_image.height() < height) {
                resized.fill(Qt::white);
            }
            QPainter painter(&resized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, m_image);
        }
    }
    m_width = width;
    m_height = height;
    givePixels(std::move(m_image));
    m_image = std::move(resized);
}

void TBitmap::assign(const TBitmap& source) {
    if (&source == this) {
        return;
    }
    closeCanvas();
    m_image = source.image().copy();
    m_width = source.width();
    m_height = source.height();
}

void TBitmap::assign(const QImage& source) {
    closeCanvas();
    // A deep copy: later drawing on either side never shows on the other.
    m_image = source.copy();
    m_width = source.width();
    m_height = source.height();
}

void TBitmap::assign(const QPixmap& source) {
    assign(source.toImage());
}

void TBitmap::convertTo(QImage::Format format) {
    if (m_image.isNull() || m_image.format() == format) {
        return;
    }
    closeCanvas();
    m_image.convertTo(format);
}

QPainter& TBitmap::canvas() {
    if (!m_canvas) {
        // Painting needs a true-colour surface; a palette picture is recoded first.
        if (!m_image.isNull() && m_image.format() == QImage::Format_Indexed8) {
            m_image.convertTo(QImage::Format_RGB32);
        }
        m_canvas = std::make_unique<QPainter>();
        if (!m_image.isNull()) {
            m_canvas->begin(&m_image);
        }
    }
    return *m_canvas;
}

const QImage& TBitmap::image() const {
    closeCanvas();
    return m_image;
}

void TBitmap::closeCanvas() const {
    m_canvas.reset();
}
