#pragma once

#include <cstdint>

class QImage;
class QPainter;

namespace kelvo {

// Raster operations of the block copy; only the plain copy is used.
enum class RasterOp : std::uint32_t { SrcCopy = 0x00CC0020 };
inline constexpr RasterOp SRCCOPY = RasterOp::SrcCopy;

// Copies the width x height rectangle at (sx, sy) of source to (x, y) on the canvas, pixels as
// they are (no blending). Parts outside the source or the canvas's device are left out.
// Returns false when nothing could be copied (inactive canvas, empty source or rectangle).
bool BitBlt(QPainter& dest, int x, int y, int width, int height, const QImage& source, int sx,
            int sy, RasterOp rop);

}  // namespace kelvo
