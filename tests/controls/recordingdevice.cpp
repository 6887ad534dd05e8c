/*
 * Gives QPainter a device whose engine draws nothing and takes notes instead. The painter asks
 * paintEngine() for the engine, reports state changes to updateState() and then calls the draw
 * methods: images and pixmaps become entries in copies, with the composition mode in force, and
 * other drawing adds to a counter. Both add up over the life of the device, so a separate count
 * needs a new device.
 */
#include "tests/controls/recordingdevice.h"

#include <QPaintEngine>
#include <QPixmap>
#include <climits>

class RecordingDevice::Engine : public QPaintEngine {
public:
    // Every feature, so that the painter hands each operation over as it was asked for.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<Copy> copies;
    int others = 0;

    // Has to return true, or the painter would not become active and no drawing would arrive.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // The state carries a fresh composition mode just when its dirty flag is set, so the last one
    // is kept in mode_ for the copies that follow.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyCompositionMode) {
            mode_ = state.compositionMode();
        }
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        copies.push_back({r, sr, image, mode_});
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override {
        copies.push_back({r, sr, pixmap.toImage(), mode_});
    }
    // The counter goes up by one for a call, not for a shape: one drawRects() with five rectangles
    // adds 1.
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { ++others; }
    void drawRects(const QRect*, int) override { ++others; }
    void drawRects(const QRectF*, int) override { ++others; }
    void drawLines(const QLine*, int) override { ++others; }
    void drawLines(const QLineF*, int) override { ++others; }
    void drawEllipse(const QRectF&) override { ++others; }
    void drawEllipse(const QRect&) override { ++others; }
    void drawPath(const QPainterPath&) override { ++others; }
    void drawPoints(const QPointF*, int) override { ++others; }
    void drawPoints(const QPoint*, int) override { ++others; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++others; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++others; }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++others; }

private:
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
};

RecordingDevice::RecordingDevice(QSize size) : size_(size), engine_(std::make_unique<Engine>()) {}

// Defined here, where Engine is a complete type, because the unique_ptr must be able to delete it.
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const {
    return engine_.get();
}

// The reference points into the engine and ends with the device; copy the list to keep it longer.
const std::vector<RecordingDevice::Copy>& RecordingDevice::copies() const {
    return engine_->copies;
}

int RecordingDevice::otherDrawings() const {
    return engine_->others;
}

int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Pixels to millimetres at 96 dots per inch: 25.4 / 96 is written as 254 / 960 to stay
            // in integers, and the fraction is cut off, so 346 pixels give 91.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}
