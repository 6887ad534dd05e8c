#include "tests/support/windowsten.h"

#include <QWindow>
#include <stdexcept>

namespace kelvo::test {

namespace {

// The table of WindowsTen::at, by DPI: SM_CXSIZEFRAME, SM_CXFIXEDFRAME, SM_CXPADDEDBORDER,
// SM_CXBORDER, SM_CYCAPTION, and the invisible part of the frame.
constexpr WindowsTen::Scale kScales[] = {
    {96, {4, 3, 4, 1}, 23, 7},    // 100 %
    {120, {5, 4, 5, 1}, 29, 9},   // 125 %
    {144, {6, 5, 6, 1}, 35, 11},  // 150 %
    {168, {7, 5, 7, 1}, 40, 13},  // 175 %
};

}  // namespace

WindowsTen::Scale WindowsTen::at(int dpi) {
    for (const Scale& s : kScales) {
        if (s.dpi == dpi) {
            return s;
        }
    }
    throw std::out_of_range("no metrics of Windows at this DPI");
}

WindowsTen::WindowsTen(int dpi, std::function<QRect()> client, std::function<bool()> shown)
    : invisible(at(dpi).invisible),
      dpi_(dpi),
      client_(std::move(client)),
      shown_(std::move(shown)) {}

WindowsTen::WindowsTen(int dpi, const QWidget* window)
    : WindowsTen(
          dpi, [window] { return QRect(window->mapToGlobal(QPoint()), window->size()); },
          [window] { return window->windowHandle() && window->windowHandle()->isVisible(); }) {}

std::optional<QMargins> WindowsTen::styleFrame(int dpi) const {
    const Scale s = at(dpi);
    const int side = s.metrics.sizeFrame + s.metrics.paddedBorder;
    return QMargins(side, side + s.caption, side, side);
}

std::optional<QRect> WindowsTen::windowRect() const {
    return client_().marginsAdded(*styleFrame(dpi_));
}

std::optional<QRect> WindowsTen::extendedFrameBounds() const {
    if (!composition) {
        return std::nullopt;
    }
    if (!shown()) {
        ++readsBeforeShown;
    }
    if (dwmFailures > 0) {
        --dwmFailures;
        return std::nullopt;
    }
    const QRect outer = *windowRect();
    if (!shown()) {
        return outer;
    }
    ++readsShown;
    return outer.marginsRemoved({invisible, 0, invisible, invisible});
}

}  // namespace kelvo::test
