#pragma once

#include <QPixmap>

#include "toolkit/drawing/bitmap.h"
#include "toolkit/widgets/graphiccontrol.h"

// Covers its whole area with copies of one tile, laid edge to edge from the top-left corner,
// composed off screen and shown in one copy.
class TRyxWallPaperBMP : public TGraphicControl {
    Q_OBJECT
    // Align is TGraphicControl's own, published again to keep the designed list of properties.
    Q_PROPERTY(kelvo::TAlign Align READ align WRITE setAlign)
    Q_PROPERTY(QPixmap Bitmap READ bitmap WRITE setBitmap STORED true)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(int Width READ width WRITE setWidth)

public:
    explicit TRyxWallPaperBMP(QWidget* parent = nullptr);
    ~TRyxWallPaperBMP() override;

    // A copy of the tile; null when the tile is empty.
    QPixmap bitmap() const;
    // Copies the picture into the tile; a null picture empties it. Repaints either way.
    void setBitmap(const QPixmap& value);
    void setBitmap(const QImage& value);
    // nullptr empties the tile.
    void setBitmap(const TBitmap* value);

    // The tile itself; drawing on it shows at the next paint, it is not watched.
    TBitmap& tile() { return *tile_; }

protected:
    void Paint() override;

private:
    void afterWrite();

    std::unique_ptr<TBitmap> tile_;
};
