#!/usr/bin/env python3
"""Draws the calculator's three pictures into resources/, and the icon at the desktop's sizes.

Standard library only; the noise is seeded, so every run writes the same bytes.
Run from anywhere: python3 scripts/make_pictures.py
"""

import os
import random
import struct
import zlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")




def bmp_info_header(width, height, bits, colours_used, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0, colours_used, 0)


def palette_bytes(palette, entries):
    # RGBQUAD order is blue, green, red, reserved; unused entries stay black.
    out = bytearray()
    for i in range(entries):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        out += bytes((b, g, r, 0))
    return bytes(out)


def bmp8(pixels, palette):
    height, width = len(pixels), len(pixels[0])
    stride = (width + 3) & ~3
    rows = bytearray()
    for row in reversed(pixels):  # bottom-up
        rows += bytes(row) + bytes(stride - width)
    info = bmp_info_header(width, height, 8, 256, len(rows))
    colours = palette_bytes(palette, 256)
    offset = 14 + len(info) + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return header + info + colours + bytes(rows)


def ico4(pixels, palette, transparent):
    height, width = len(pixels), len(pixels[0])
    xor = bytearray()
    mask = bytearray()
    xor_stride = ((width * 4 + 31) // 32) * 4
    mask_stride = ((width + 31) // 32) * 4
    for row in reversed(pixels):
        line = bytearray()
        for x in range(0, width, 2):
            # Transparent pixels are black in the colour bits so that the AND/XOR pair shows through.
            a = 0 if row[x] == transparent else row[x]
            b = 0 if x + 1 >= width or row[x + 1] == transparent else row[x + 1]
            line.append((a << 4) | b)
        xor += line + bytes(xor_stride - len(line))
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p == transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    black = palette_bytes(palette, 16)
    info = bmp_info_header(width, height * 2, 4, 0, len(xor) + len(mask))
    image = info + black + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_rgba(pixels, palette, transparent):
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for p in row:
            if p == transparent:
                raw += bytes(4)
            else:
                raw += bytes(palette[p]) + b"\xff"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + chunk(b"IEND", b"")
    )




def canvas(width, height, fill):
    return [[fill] * width for _ in range(height)]


def rect(img, x0, y0, x1, y1, colour):
    """Fills the inclusive rectangle x0..x1, y0..y1."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def frame(img, x0, y0, x1, y1, colour):
    rect(img, x0, y0, x1, y0, colour)
    rect(img, x0, y1, x1, y1, colour)
    rect(img, x0, y0, x0, y1, colour)
    rect(img, x1, y0, x1, y1, colour)


def bevel(img, x0, y0, x1, y1, light, dark):
    rect(img, x0, y0, x1, y0, light)
    rect(img, x0, y0, x0, y1, light)
    rect(img, x0, y1, x1, y1, dark)
    rect(img, x1, y0, x1, y1, dark)



TILE_W, TILE_H = 114, 109
SHADES = 10


def periodic_blur(field, radius):
    """Box blur with wrap-around, so the result tiles like the input."""
    h, w = len(field), len(field[0])
    rows = [[sum(r[(x + d) % w] for d in range(-radius, radius + 1)) for x in range(w)] for r in field]
    n = (2 * radius + 1) ** 2
    return [[sum(rows[(y + d) % h][x] for d in range(-radius, radius + 1)) / n for x in range(w)] for y in range(h)]


def make_tile():
    rng = random.Random(19990415)
    white = [[rng.random() for _ in range(TILE_W)] for _ in range(TILE_H)]
    coarse = periodic_blur(white, 2)
    fine = periodic_blur(white, 1)
    grain = [[rng.random() for _ in range(TILE_W)] for _ in range(TILE_H)]
    field = [
        [0.45 * coarse[y][x] + 0.35 * fine[y][x] + 0.20 * grain[y][x] for x in range(TILE_W)] for y in range(TILE_H)
    ]
    # Quantise by rank so the shade mix is fixed: mostly light plaster, a few dark speckles.
    share = [0.015, 0.025, 0.04, 0.06, 0.08, 0.11, 0.15, 0.19, 0.18, 0.15]  # darkest .. lightest
    order = sorted(range(TILE_W * TILE_H), key=lambda i: field[i // TILE_W][i % TILE_W])
    img = canvas(TILE_W, TILE_H, 0)
    bounds, total = [], 0.0
    for s in share:
        total += s
        bounds.append(round(total * len(order)))
    shade = 0
    for rank, i in enumerate(order):
        while rank >= bounds[shade]:
            shade += 1
        img[i // TILE_W][i % TILE_W] = shade
    palette = []
    for k in range(SHADES):
        v = round(169 + (225 - 169) * k / (SHADES - 1))
        palette.append((v, v, v))
    return img, palette



EXIT_PALETTE = [
    (255, 255, 255),  # 0 background, also the transparent colour
    (0, 0, 0),  # 1 outline
    (255, 140, 0),  # 2 orange
    (255, 190, 80),  # 3 light orange
    (200, 90, 0),  # 4 dark orange
    (139, 90, 43),  # 5 brown
    (101, 60, 25),  # 6 dark brown
    (176, 122, 66),  # 7 light brown
    (40, 28, 18),  # 8 doorway darkness
    (230, 200, 60),  # 9 brass knob
]


def make_exit():
    img = canvas(32, 32, 0)
    # Door frame with the dark doorway.
    rect(img, 12, 3, 25, 29, 6)
    rect(img, 14, 5, 23, 29, 8)
    frame(img, 11, 2, 26, 29, 1)
    rect(img, 14, 5, 23, 5, 1)
    # Threshold line.
    rect(img, 6, 29, 31, 29, 1)
    # Open door leaf, hinged on the right of the doorway, swung towards the viewer.
    for x in range(24, 31):
        k = x - 24
        top = 5 - k // 2
        bottom = 28 + k // 3
        rect(img, x, top, x, bottom, 5)
        img[top][x] = 1
        img[bottom][x] = 1
        if x in (24, 30):
            rect(img, x, top, x, bottom, 1)
        elif 26 <= x <= 29:
            rect(img, x, top + 3, x, 15, 7)
            rect(img, x, 18, x, bottom - 3, 7)
    rect(img, 28, 16, 28, 17, 9)
    # Arrow running right into the doorway.
    rect(img, 2, 14, 14, 18, 2)
    for x in range(14, 23):
        half = 22 - x
        rect(img, x, 16 - half, x, 16 + half, 2)
    # Shade the lower half, highlight the top edge, then outline.
    for y in range(17, 32):
        for x in range(32):
            if img[y][x] == 2:
                img[y][x] = 4
    for x in range(3, 14):
        img[15][x] = 3
    arrow = {(x, y) for y in range(32) for x in range(32) if img[y][x] in (2, 3, 4)}
    for x, y in arrow:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if 0 <= nx < 32 and 0 <= ny < 32 and (nx, ny) not in arrow:
                img[ny][nx] = 1
    assert img[31][0] == 0
    return img, EXIT_PALETTE



ICON_PALETTE = [
    (0, 0, 0),  # 0 black: outline, and the colour bits under the mask
    (0, 128, 128),  # 1 teal
    (0, 176, 176),  # 2 light teal
    (0, 80, 80),  # 3 dark teal
    (255, 255, 255),  # 4 white
    (192, 192, 192),  # 5 silver
    (128, 128, 128),  # 6 grey
    (80, 80, 80),  # 7 dark grey
    (0, 64, 32),  # 8 dark green screen
    (0, 160, 64),  # 9 screen text
    (255, 0, 0),  # 10 red lamp
    (0, 255, 0),  # 11 green lamp
    (128, 0, 0),  # 12 lamp rim
    (224, 224, 224),  # 13 light grey
    (160, 160, 160),  # 14 mid grey
    (255, 0, 255),  # 15 transparent marker, never visible
]
TRANSPARENT = 15


def make_icon():
    img = canvas(32, 32, TRANSPARENT)
    # Grey device body.
    rect(img, 2, 15, 29, 29, 5)
    bevel(img, 3, 16, 28, 28, 13, 6)
    frame(img, 2, 15, 29, 29, 0)
    rect(img, 3, 30, 29, 30, 7)  # drop shadow
    rect(img, 30, 16, 30, 30, 7)
    # Dark green screen with a line of text.
    rect(img, 5, 18, 21, 26, 8)
    bevel(img, 5, 18, 21, 26, 7, 13)
    for x in range(7, 20, 2):
        img[21][x] = 9
        img[22][x] = 9
    rect(img, 7, 24, 14, 24, 9)
    # Two lamps.
    rect(img, 24, 19, 26, 21, 10)
    img[19][24] = 4
    frame(img, 23, 18, 27, 22, 0)
    rect(img, 24, 24, 26, 26, 11)
    img[24][24] = 4
    frame(img, 23, 23, 27, 27, 0)
    # Teal keypad panel on top, sitting on the body.
    rect(img, 4, 1, 27, 15, 1)
    bevel(img, 5, 2, 26, 14, 2, 3)
    frame(img, 4, 1, 27, 15, 0)
    # Four columns by three rows of white keys.
    for row in range(3):
        for col in range(4):
            x = 7 + col * 5
            y = 4 + row * 3 + row
            rect(img, x, y, x + 3, y + 1, 4)
            rect(img, x + 1, y + 2, x + 4, y + 2, 3)
            rect(img, x + 4, y + 1, x + 4, y + 2, 3)
    return img, ICON_PALETTE




# The sizes a desktop's hicolor theme looks for, the design's own 32 x 32 among them; the build
# installs and checks the same list.
with open(os.path.join(RESOURCES, "hicolor", "sizes.txt")) as f:
    ICON_SIZES = [int(v) for v in f.read().split()]
DESIGN_SIZE = 32


def scale_nearest(pixels, size):
    """Nearest neighbour: each pixel takes the design's pixel under its centre, and a centre on the
    line between two takes the right or lower one (16 keeps pixels 1, 3 .. 31; 24 drops 1, 5 .. 29;
    64, 128 and 256 repeat each pixel in a square; 48 doubles every second one)."""
    n = len(pixels)
    source = [(2 * i + 1) * n // (2 * size) for i in range(size)]
    return [[pixels[y][x] for x in source] for y in source]


def write(name, data):
    path = os.path.join(RESOURCES, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs(RESOURCES, exist_ok=True)
    tile, tile_palette = make_tile()
    write("tile.bmp", bmp8(tile, tile_palette))
    exit_glyph, exit_palette = make_exit()
    write("exit.bmp", bmp8(exit_glyph, exit_palette))
    icon, icon_palette = make_icon()
    write("icon.ico", ico4(icon, icon_palette, TRANSPARENT))
    write("icon.png", png_rgba(icon, icon_palette, TRANSPARENT))
    for size in ICON_SIZES:
        if size == DESIGN_SIZE:
            continue  # icon.png
        scaled = scale_nearest(icon, size)
        write(f"hicolor/{size}x{size}.png", png_rgba(scaled, icon_palette, TRANSPARENT))


if __name__ == "__main__":
    main()
