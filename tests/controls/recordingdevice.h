#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <memory>
#include <vector>

// A paint device that keeps no pixels but notes what is drawn on it: each copy of a picture
// with its place, and a count of everything else. A widget rendered onto it shows what its paint
// hands to its canvas.
class RecordingDevice : public QPaintDevice {
public:
    struct Copy {
        QRectF target;
        QRectF source;
        QImage picture;
        QPainter::CompositionMode mode;
    };

    explicit RecordingDevice(QSize size);
    ~RecordingDevice() override;

    QPaintEngine* paintEngine() const override;

    const std::vector<Copy>& copies() const;
    // Lines, shapes, fills, text and tiled pixmaps: any drawing that is not a picture's copy.
    int otherDrawings() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size_;
    std::unique_ptr<Engine> engine_;
};
