#include "toolkit/drawing/bitmap.h"

#include <QPainter>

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
    givePixels(std::move(image_));
}

void TBitmap::setWidth(int width) {
    resize(qMax(0, width), height_);
}

void TBitmap::setHeight(int height) {
    resize(width_, qMax(0, height));
}

void TBitmap::resize(int width, int height) {
    if (width == width_ && height == height_) {
        return;
    }
    closeCanvas();
    QImage resized;
    if (width > 0 && height > 0) {
        // A palette picture cannot be painted on, so a resized one becomes true-colour.
        const bool keep = !image_.isNull() && image_.format() != QImage::Format_Indexed8;
        resized = takePixels(width, height, keep ? image_.format() : kBlankFormat);
        // Whitening a screen-sized bitmap costs as much as tiling it, so only a grown picture
        // gets it; one sized up from nothing is left for its owner to cover.
        if (!image_.isNull()) {
            if (image_.width() < width || image_.height() < height) {
                resized.fill(Qt::white);
            }
            QPainter painter(&resized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image_);
        }
    }
    width_ = width;
    height_ = height;
    givePixels(std::move(image_));
    image_ = std::move(resized);
}

void TBitmap::assign(const TBitmap& source) {
    if (&source == this) {
        return;
    }
    closeCanvas();
    image_ = source.image().copy();
    width_ = source.width();
    height_ = source.height();
}

void TBitmap::assign(const QImage& source) {
    closeCanvas();
    // A deep copy: later drawing on either side never shows on the other.
    image_ = source.copy();
    width_ = source.width();
    height_ = source.height();
}

void TBitmap::convertTo(QImage::Format format) {
    if (image_.isNull() || image_.format() == format) {
        return;
    }
    closeCanvas();
    image_.convertTo(format);
}

QPainter& TBitmap::canvas() {
    if (!canvas_) {
        // Painting needs a true-colour surface; a palette picture is recoded first.
        if (!image_.isNull() && image_.format() == QImage::Format_Indexed8) {
            image_.convertTo(QImage::Format_RGB32);
        }
        canvas_ = std::make_unique<QPainter>();
        if (!image_.isNull()) {
            canvas_->begin(&image_);
        }
    }
    return *canvas_;
}

const QImage& TBitmap::image() const {
    closeCanvas();
    return image_;
}

void TBitmap::closeCanvas() const {
    canvas_.reset();
}
