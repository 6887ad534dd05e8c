#include <benchmark/benchmark.h>

#include <QPainter>

#include "controls/RyxWallPaperBMP.h"
#include "toolkit/drawing/bitblt.h"

namespace {

// The window's tile as the resources carry it; without it the figures would be of another picture.
QImage windowTile() {
    QImage tile(QStringLiteral(KELVO_TILE_FILE));
    if (tile.isNull()) {
        qFatal("wallpaper_bench: cannot read the window's tile %s", KELVO_TILE_FILE);
    }
    return tile;
}

// The same tiles without the off-screen step: each copy lands on the widget itself.
class DirectWallpaper : public QWidget {
public:
    QImage tile;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter canvas(this);
        for (int y = 0; y < height(); y += tile.height()) {
            for (int x = 0; x < width(); x += tile.width()) {
                kelvo::BitBlt(canvas, x, y, tile.width(), tile.height(), tile, 0, 0,
                              kelvo::SRCCOPY);
            }
        }
    }
};

enum Tile { kConverted, kPalette };

void setTile(TRyxWallPaperBMP& control, const QImage& tile, Tile kind) {
    control.setBitmap(tile);
    if (kind == kPalette) {
        control.tile().assign(tile);  // as loaded, without the recoding on write
    }
}

QImage tileFor(Tile kind) {
    const QImage tile = windowTile();
    return kind == kPalette ? tile : tile.convertToFormat(QImage::Format_RGB32);
}

void paintOnce(benchmark::State& state, QWidget& widget) {
    widget.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage target(widget.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["Mpix/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * widget.width() * widget.height() / 1e6,
        benchmark::Counter::kIsRate);
}

void BM_OffScreen(benchmark::State& state) {
    TRyxWallPaperBMP control;
    setTile(control, windowTile(), static_cast<Tile>(state.range(2)));
    paintOnce(state, control);
}

void BM_Direct(benchmark::State& state) {
    DirectWallpaper control;
    control.setAttribute(Qt::WA_OpaquePaintEvent);
    control.tile = tileFor(static_cast<Tile>(state.range(2)));
    paintOnce(state, control);
}

// Writing the tile, recoding included: paid once per form load.
void BM_WriteBitmap(benchmark::State& state) {
    const QPixmap tile = QPixmap::fromImage(windowTile());
    TRyxWallPaperBMP control;
    for (auto _ : state) {
        control.setBitmap(tile);
        benchmark::DoNotOptimize(control.tile().image().constBits());
    }
}

// Arguments: width, height, tile kind (0: recoded to the screen's format, 1: 8-bit palette).
void areas(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "palette"});
    for (int kind : {kConverted, kPalette}) {
        b->Args({346, 290, kind});
        b->Args({3840, 2160, kind});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_OffScreen)->Apply(areas);
BENCHMARK(BM_Direct)->Apply(areas);
BENCHMARK(BM_WriteBitmap)->Unit(benchmark::kMicrosecond);

}  // namespace
