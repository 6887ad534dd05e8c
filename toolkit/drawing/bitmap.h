#pragma once

#include <QImage>

#include <memory>

class QPainter;

// A picture with its own size and a canvas to draw on. Width and height are kept apart from the
// pixels, so a bitmap can be W x 0 (no pixels) and still report its width.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // A grown picture keeps its top-left part and gets a white new area; pixels of a bitmap
    // sized up from none are undefined until drawn on.
    void setWidth(int width);
    void setHeight(int height);

    // Copies a picture in its own pixel format (8-bit palette pictures stay so).
    void assign(const TBitmap& source);
    void assign(const QImage& source);

    // Recodes the pixels, e.g. to the screen's format so that copies from it need no conversion.
    void convertTo(QImage::Format format);

    // A painter open on the picture; it stays valid until the size or picture next changes.
    QPainter& canvas();

    // The pixels, with any drawing through the canvas finished; null when the bitmap is empty.
    const QImage& image() const;

private:
    void resize(int width, int height);
    void closeCanvas() const;

    int width_ = 0;
    int height_ = 0;
    QImage image_;
    mutable std::unique_ptr<QPainter> canvas_;
};
