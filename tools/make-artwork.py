#!/usr/bin/env python3
"""Draws every picture under gfx/: backgrounds, transport and window buttons,
strip arrows, check boxes, cover placeholders and icons; and the desktop's icons
of the installed program (hicolor theme, with a transparent background).

Pure Python (standard library only), so the output is the same on every run.
Usage: tools/make-artwork.py [output folder [icon folder]]
  (defaults: gfx/ and tools/package/icons/ beside tools/)

Transparency is pure magenta (255, 0, 255) and nothing else: shapes are drawn
anti-aliased into a float canvas with coverage, then flattened with a hard
threshold. A pixel at least half covered becomes opaque, its edge blended into
the colour that lies beneath it on the screen (the "matte", known from the
layout), so edges look smooth in place and no pink fringe can appear.
"""
import math
import os
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)
W, H = 800, 458
# Strip moves repaint the main background from the top-left corner to wipe the old strip, so that
# picture holds only the strip's band: down to the row above the now-playing cover, which a strip
# move does not redraw. Everything below the band comes with the second layer.
STRIP_BAND = 160

# Palette of the dark theme.
BG_TOP = (25, 28, 37)
BG_BOTTOM = (9, 10, 14)
SHELF_TOP = (30, 34, 45)
SHELF_BOTTOM = (17, 19, 26)
EDGE = (9, 10, 13)
RIM = (60, 66, 84)
FACE_TOP = (60, 65, 80)
FACE_BOTTOM = (33, 36, 46)
GLYPH = (226, 229, 240)
ACCENT = (112, 132, 236)
ACCENT_DARK = (64, 80, 176)
ACCENT_LIGHT = (178, 192, 255)
RED_TOP = (184, 60, 64)
RED_BOTTOM = (124, 32, 38)
EJECT_GLYPH = (242, 124, 112)
DIM = (50, 54, 67)
DIM_RIM = (74, 79, 96)


# ---------------------------------------------------------------- shapes ----
# A shape is (sdf, bbox): sdf(x, y) is the signed distance to its outline
# (negative inside), bbox = (x0, y0, x1, y1) bounds the pixels it can touch.

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r,
            (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2))


def ring(cx, cy, r, thickness):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2,
            (cx - r - thickness - 2, cy - r - thickness - 2, cx + r + thickness + 2, cy + r + thickness + 2))


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        dx, dy = abs(x - cx) - hw, abs(y - cy) - hh
        outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
        return outside + min(max(dx, dy), 0.0) - radius
    return sdf, (x0 - 2, y0 - 2, x1 + 2, y1 + 2)


def capsule(points, r):
    """A stroke of radius r along the polyline through points."""
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def sdf(x, y):
        best = 1e9
        for (ax, ay), (bx, by) in segs:
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            length = vx * vx + vy * vy
            t = 0.0 if length == 0 else max(0.0, min(1.0, (px * vx + py * vy) / length))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
        return best - r
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return sdf, (min(xs) - r - 2, min(ys) - r - 2, max(xs) + r + 2, max(ys) + r + 2)


def polygon(points, rounding=0.0):
    """Filled polygon; rounding grows it outward with round corners."""
    n = len(points)

    def sdf(x, y):
        d = 1e18
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        dist = math.sqrt(d)
        return (-dist if inside else dist) - rounding
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    pad = rounding + 2
    return sdf, (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def union(*shapes):
    funcs = [s[0] for s in shapes]
    bb = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
          max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda x, y: min(f(x, y) for f in funcs)), bb


def subtract(a, b):
    fa, fb = a[0], b[0]
    return (lambda x, y: max(fa(x, y), -fb(x, y))), a[1]


def moved(shape, dx, dy):
    f, (x0, y0, x1, y1) = shape
    return (lambda x, y: f(x - dx, y - dy)), (x0 + dx, y0 + dy, x1 + dx, y1 + dy)


def inset(shape, d):
    f, bb = shape
    return (lambda x, y: f(x, y) + d), bb


def mirrored(shape, width):
    """The shape flipped left to right inside a picture width pixels wide."""
    f, (x0, y0, x1, y1) = shape
    return (lambda x, y: f(width - x, y)), (width - x1, y0, width - x0, y1)


# ----------------------------------------------------------------- fills ----

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vgrad(y0, c0, y1, c1):
    def fill(x, y):
        t = min(1.0, max(0.0, (y - y0) / float(y1 - y0)))
        return mix(c0, c1, t)
    return fill


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- canvas ----

class Canvas:
    """Premultiplied float picture: r, g, b in 0..255 scaled by alpha 0..1."""

    def __init__(self, w, h, colour=None):
        self.w, self.h = w, h
        n = w * h
        if colour is None:
            self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n
        else:
            self.r, self.g, self.b = [float(colour[0])] * n, [float(colour[1])] * n, [float(colour[2])] * n
            self.a = [1.0] * n

    def blend(self, i, col, a):
        k = 1.0 - a
        self.r[i] = col[0] * a + self.r[i] * k
        self.g[i] = col[1] * a + self.g[i] * k
        self.b[i] = col[2] * a + self.b[i] * k
        self.a[i] = a + self.a[i] * k

    def fill_all(self, fill):
        for y in range(self.h):
            for x in range(self.w):
                self.blend(y * self.w + x, fill(x, y), 1.0)

    def draw(self, shape, fill, opacity=1.0, soft=1.0):
        """Paints shape with fill (a colour or a function of x, y); soft widens the edge."""
        sdf, (x0, y0, x1, y1) = shape
        x0, y0 = max(0, int(math.floor(x0 - soft))), max(0, int(math.floor(y0 - soft)))
        x1, y1 = min(self.w, int(math.ceil(x1 + soft))), min(self.h, int(math.ceil(y1 + soft)))
        solid = not callable(fill)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = 0.5 - sdf(x + 0.5, y + 0.5) / soft
                if cover <= 0.0:
                    continue
                cover = min(cover, 1.0) * opacity
                self.blend(y * self.w + x, fill if solid else fill(x, y), cover)

    def glow(self, cx, cy, rx, ry, colour, strength):
        """Adds a soft elliptical light."""
        x0, x1 = max(0, int(cx - rx)), min(self.w, int(cx + rx) + 1)
        y0, y1 = max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
                if d < 1.0:
                    self.blend(y * self.w + x, colour, strength * (1.0 - smoothstep(d)))

    def paste(self, other, dx, dy):
        """Composites another canvas over this one at (dx, dy)."""
        for y in range(other.h):
            for x in range(other.w):
                j = y * other.w + x
                a = other.a[j]
                if a <= 0.0:
                    continue
                i = (y + dy) * self.w + x + dx
                k = 1.0 - a
                self.r[i] = other.r[j] + self.r[i] * k
                self.g[i] = other.g[j] + self.g[i] * k
                self.b[i] = other.b[j] + self.b[i] * k
                self.a[i] = a + self.a[i] * k

    def colour(self, x, y):
        i = y * self.w + x
        return self.r[i], self.g[i], self.b[i]


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def flatten(canvas, matte=None, keyed=True):
    """Opaque 8-bit pixels. Keyed: under half covered turns magenta, the rest is
    blended into matte(x, y), the colour that lies beneath on the screen."""
    out = []
    for y in range(canvas.h):
        for x in range(canvas.w):
            i = y * canvas.w + x
            a = canvas.a[i]
            if keyed and a < 0.5:
                out.append(MAGENTA)
                continue
            under = matte(x, y) if (matte and a < 1.0) else (0.0, 0.0, 0.0)
            dither = (BAYER[y & 3][x & 3] + 0.5) / 16.0
            px = [canvas.r[i], canvas.g[i], canvas.b[i]]
            px = tuple(max(0, min(255, int(px[c] + under[c] * (1.0 - a) + dither))) for c in range(3))
            out.append(px if px != MAGENTA else (254, 0, 254))
    return out


# ---------------------------------------------------------------- output ----

def write_png(path, w, h, pixels):
    """RGB pixels, or RGBA when they come with a fourth value."""
    rgba = len(pixels[0]) == 4
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for p in pixels[y * w:(y + 1) * w]:
            raw.extend(p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6 if rgba else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_bmp(path, w, h, pixels):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for r, g, b in pixels[y * w:(y + 1) * w]:
            line.extend((b, g, r))
        data.extend(line + b"\0" * (row - len(line)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def matte_from(pixels, width, ox, oy):
    """The flattened screen beneath a picture placed at (ox, oy)."""
    return lambda x, y: pixels[(y + oy) * width + x + ox]


def crop(pixels, width, x0, y0, w, h):
    return [pixels[(y0 + y) * width + x0 + x] for y in range(h) for x in range(w)]


def paste(pixels, width, picture, w, h, x0, y0):
    """Puts a keyed picture onto pixels at (x0, y0); its magenta leaves them as they were."""
    for y in range(h):
        for x in range(w):
            p = picture[y * w + x]
            if p != MAGENTA:
                pixels[(y0 + y) * width + x0 + x] = p


def over(base, top):
    """Screen pixels: top drawn over base, magenta showing base through."""
    return [b if t == MAGENTA else t for b, t in zip(base, top)]


# ------------------------------------------------------------ background ----

def body_gradient(x, y):
    return mix(BG_TOP, BG_BOTTOM, y / float(H))


def dock(c, top):
    """The full-width bar along the bottom edge that holds the buttons."""
    c.draw(box(-10, top - 8, W + 10, top + 2), (0, 0, 0), opacity=0.45, soft=6)
    c.draw(box(-10, top, W + 10, H + 10), (58, 64, 82))
    c.draw(box(-10, top + 1, W + 10, H + 10), (88, 96, 122))
    c.draw(box(-10, top + 2, W + 10, H + 10), vgrad(top + 2, (32, 35, 46), H, (14, 15, 20)))


def blimp():
    """Main screen: cover shelf with a spotlight, framed information area and
    now-playing cover."""
    c = Canvas(W, H)
    c.fill_all(body_gradient)
    shelf = box(-4, -4, W + 4, 168)
    c.draw(shelf, vgrad(0, SHELF_TOP, 168, SHELF_BOTTOM))
    c.glow(396, 74, 470, 150, (92, 108, 190), 0.22)
    c.glow(396, 160, 360, 14, (120, 140, 236), 0.10)
    c.draw(box(-4, 167, W + 4, 168), (74, 82, 106))
    c.draw(box(-4, 168, W + 4, 176), (0, 0, 0), opacity=0.35, soft=6)
    c.draw(box(214, 171, W + 10, 370, 9), (52, 58, 76))
    c.draw(box(215, 172, W + 10, 370, 8), (0, 0, 0))
    c.draw(box(8, 153, 202, 347, 10), (0, 0, 0), opacity=0.55, soft=5)
    c.draw(box(11, 156, 199, 344, 7), (52, 58, 76))
    c.draw(box(12, 157, 198, 343, 6), (6, 7, 10))
    return c


def buttonback(screen):
    """The dock of the transport row with the groove of the progress bar; the rest is magenta.
    main() then moves everything below the strip's band onto this layer."""
    c = Canvas(W, H)
    dock(c, 350)
    c.draw(box(85, 430, 725, 445, 5), (48, 53, 68))
    c.draw(box(86, 431, 724, 444, 4), (0, 0, 0))
    return flatten(c, matte_from(screen, W, 0, 0))


def helpback():
    """Help screen: header with the credits, a text panel with two insets (sound
    output, player), a light plate that keeps the blue web address readable."""
    c = Canvas(W, H)
    c.fill_all(body_gradient)
    c.draw(box(-4, -4, W + 4, 86), vgrad(0, SHELF_TOP, 86, SHELF_BOTTOM))
    c.glow(380, 42, 360, 70, (92, 108, 190), 0.16)
    c.draw(box(-4, 85, W + 4, 86), (74, 82, 106))
    c.draw(box(98, 88, 792, 374, 12), (0, 0, 0), opacity=0.45, soft=5)
    c.draw(box(100, 90, 790, 372, 11), (50, 56, 72))
    c.draw(box(101, 91, 789, 371, 10), vgrad(91, (27, 30, 40), 371, (19, 21, 28)))
    c.draw(box(110, 242, 780, 312, 8), (14, 16, 21), opacity=0.8)
    c.draw(box(110, 318, 780, 364, 8), (14, 16, 21), opacity=0.8)
    c.draw(box(170, 198, 610, 233, 7), (120, 130, 160))
    c.draw(box(171, 199, 609, 232, 6), vgrad(199, (236, 239, 248), 232, (206, 212, 230)))
    dock(c, 386)
    return c


# -------------------------------------------------------------- buttons ----

def key_face(w, h, radius, top, bottom, rim_colour):
    """A rounded key: dark outline, face with vertical gradient, lit top rim."""
    c = Canvas(w, h)
    c.draw(box(0, 0, w, h, radius + 1), EDGE)
    c.draw(box(1, 1, w - 1, h - 1, radius), vgrad(1, top, h - 1, bottom))
    rim = subtract(box(1.5, 1.5, w - 1.5, h - 1.5, radius), box(1.5, 3, w - 1.5, h - 1.5, radius))
    c.draw(rim, rim_colour, opacity=0.75)
    return c


def glyph(c, shape, colour):
    c.draw(moved(shape, 0, 1.2), (0, 0, 0), opacity=0.45)
    c.draw(shape, colour)


def transport(w, h, make_glyph, colour=GLYPH, face=(FACE_TOP, FACE_BOTTOM), rim=(104, 112, 136)):
    c = key_face(w, h, 12, face[0], face[1], rim)
    glyph(c, make_glyph(w, h), colour)
    return c


def stop_glyph(w, h):
    return box(w / 2 - 10, h / 2 - 10, w / 2 + 10, h / 2 + 10, 3)


def pause_glyph(w, h):
    cx, cy = w / 2, h / 2
    return union(box(cx - 11, cy - 11, cx - 3, cy + 11, 2), box(cx + 3, cy - 11, cx + 11, cy + 11, 2))


def next_glyph(w, h):
    cy = h / 2
    x = w / 2 - 15
    return union(polygon([(x, cy - 9), (x, cy + 9), (x + 13, cy)], 1.2),
                 polygon([(x + 13, cy - 9), (x + 13, cy + 9), (x + 26, cy)], 1.2),
                 box(x + 26, cy - 10, x + 30, cy + 10, 1.2))


def previous_glyph(w, h):
    return mirrored(next_glyph(w, h), w)


def play_glyph(w, h):
    cx, cy = w / 2, h / 2
    return polygon([(cx - 8, cy - 13), (cx - 8, cy + 13), (cx + 16, cy)], 1.5)


def eject_glyph(w, h):
    cx, cy = w / 2, h / 2
    return union(polygon([(cx, cy - 14), (cx - 16, cy + 3), (cx + 16, cy + 3)], 1.5),
                 box(cx - 17, cy + 8, cx + 17, cy + 14, 2))


def small_key(w, h, top, bottom):
    """The square window buttons of the top corners, one pixel apart when side by side."""
    c = Canvas(w, h)
    c.draw(box(1, 2, w - 1, h - 2, 7), EDGE)
    c.draw(box(2, 3, w - 2, h - 3, 6), vgrad(3, top, h - 3, bottom))
    c.draw(subtract(box(2.5, 3.5, w - 2.5, h - 3.5, 6), box(2.5, 5, w - 2.5, h - 3.5, 6)), (130, 136, 160),
           opacity=0.5)
    return c


def close_button():
    c = small_key(29, 30, RED_TOP, RED_BOTTOM)
    cx, cy = 14.5, 15
    glyph(c, union(capsule([(cx - 5, cy - 5), (cx + 5, cy + 5)], 1.7),
                   capsule([(cx - 5, cy + 5), (cx + 5, cy - 5)], 1.7)), (250, 246, 246))
    return c


def minimise_button():
    c = small_key(30, 30, FACE_TOP, FACE_BOTTOM)
    glyph(c, capsule([(10, 19), (20, 19)], 1.8), GLYPH)
    return c


def question_mark(cx, top, size):
    """A '?' whose hook is an arc, then a stem and a dot."""
    r = size * 0.26
    hook = [(cx + r * math.cos(math.radians(a)), top + r + r * math.sin(math.radians(a)))
            for a in range(195, 396, 15)]
    stem_top = (cx, top + 2 * r + size * 0.08)
    stroke = capsule(hook + [stem_top, (cx, top + size * 0.68)], size * 0.09)
    return union(stroke, circle(cx, top + size * 0.9, size * 0.1))


def help_button():
    c = small_key(30, 30, FACE_TOP, FACE_BOTTOM)
    glyph(c, question_mark(15, 7.5, 16), ACCENT_LIGHT)
    return c


def arrow_shape(w, h):
    """A left-pointing arrow: a triangular head on a short shaft."""
    cy = h / 2
    head = polygon([(5, cy), (24, cy - 11), (24, cy + 11)], 1.5)
    shaft = box(20, cy - 5, w - 6, cy + 5, 2.5)
    return union(head, shaft)


def arrow(lit, right):
    w, h = 56, 30
    shape = arrow_shape(w, h)
    if right:
        shape = mirrored(shape, w)
    c = Canvas(w, h)
    if lit:
        c.draw(shape, (20, 26, 60), opacity=0.9, soft=5)
        c.draw(shape, vgrad(3, ACCENT_LIGHT, 27, ACCENT_DARK))
    else:
        c.draw(shape, DIM_RIM)
        c.draw(inset(shape, 1.2), DIM)
    return c


def check_box(kind, size=40):
    f = size / 40.0

    def b(x0, y0, x1, y1, r):
        return box(x0 * f, y0 * f, x1 * f, y1 * f, r * f)

    c = Canvas(size, size)
    c.draw(b(2, 2, 38, 38, 8), EDGE)
    if kind == "checked":
        c.draw(b(3, 3, 37, 37, 7), ACCENT_LIGHT)
        c.draw(b(5, 5, 35, 35, 5.5), vgrad(5 * f, ACCENT, 35 * f, ACCENT_DARK))
        glyph(c, capsule([(11.5 * f, 20.5 * f), (17.5 * f, 27 * f), (29 * f, 12.5 * f)], 2.6 * f), (255, 255, 255))
    elif kind == "unchecked":
        c.draw(b(3, 3, 37, 37, 7), (168, 176, 204))
        c.draw(b(5, 5, 35, 35, 5.5), vgrad(5 * f, (22, 24, 32), 35 * f, (36, 40, 52)))
    else:  # greyed: not available on this device
        c.draw(b(3, 3, 37, 37, 7), (72, 74, 82))
        c.draw(b(5, 5, 35, 35, 5.5), (40, 42, 48))
        c.draw(capsule([(12 * f, 28 * f), (28 * f, 12 * f)], 1.6 * f), (72, 74, 82))
    return c


def ok_button():
    c = key_face(60, 40, 10, ACCENT, ACCENT_DARK, ACCENT_LIGHT)
    o = ring(22.5, 20, 6.8, 3.4)
    k = union(capsule([(35.5, 13), (35.5, 27)], 1.8), capsule([(37, 20.5), (44, 13)], 1.8),
              capsule([(38.5, 19), (44.5, 27)], 1.8))
    glyph(c, union(o, k), (255, 255, 255))
    return c


def progress_groove():
    c = Canvas(640, 15)
    c.draw(box(0, 0, 640, 15, 5), (48, 53, 68))
    c.draw(box(1, 1, 639, 14, 4), (0, 0, 0))
    return c


# ----------------------------------------------------- covers and icons ----

def sleeve(size):
    """Placeholder background: a dark sleeve with a faint record, quiet enough
    for white captions anywhere on it."""
    c = Canvas(size, size, (0, 0, 0))
    c.fill_all(vgrad(0, (46, 50, 63), size, (27, 29, 38)))
    c.draw(subtract(box(0, 0, size, size), box(1, 1, size - 1, size - 1)), (78, 84, 104))
    return c


def faint_record(c, cx, cy, r):
    c.draw(circle(cx, cy, r), (30, 33, 42))
    for k in range(4):
        c.draw(ring(cx, cy, r * (0.55 + 0.12 * k), 0.8), (42, 46, 58))
    c.draw(circle(cx, cy, r * 0.3), (58, 64, 92))
    c.draw(circle(cx, cy, r * 0.05), (22, 24, 31))


def nocover():
    c = sleeve(160)
    faint_record(c, 80, 88, 62)
    return c


def noselection():
    c = sleeve(180)
    faint_record(c, 90, 90, 74)
    note = (84, 96, 156)
    heads = union(circle(72, 118, 10), circle(116, 108, 10))
    stems = union(capsule([(81, 117), (81, 60)], 3), capsule([(125, 107), (125, 50)], 3))
    beam = polygon([(78, 58), (128, 48), (128, 60), (78, 70)], 1)
    glyph(c, union(heads, stems, beam), note)
    return c


def record_logo(c, cx, cy, r):
    """The program's mark: a record with a lit label and a play triangle."""
    c.draw(circle(cx, cy, r), vgrad(cy - r, (58, 63, 80), cy + r, (22, 24, 31)))
    for k in range(3):
        c.draw(ring(cx, cy, r * (0.6 + 0.13 * k), max(0.6, r / 30)), (78, 85, 108), opacity=0.8)
    c.draw(circle(cx, cy, r * 0.42), vgrad(cy - r * 0.42, ACCENT_LIGHT, cy + r * 0.42, ACCENT))
    s = r * 0.2
    c.draw(polygon([(cx - s * 0.7, cy - s), (cx - s * 0.7, cy + s), (cx + s * 1.1, cy)], r * 0.03), (255, 255, 255))


def credits_icon():
    c = Canvas(48, 48)
    record_logo(c, 24, 24, 22.5)
    return c


def desktop_icon(size):
    c = Canvas(size, size)
    record_logo(c, size / 2, size / 2, size * 0.47)
    return c


def unpremultiplied(canvas):
    """8-bit RGBA pixels of a canvas, transparent where nothing was drawn."""
    out = []
    for r, g, b, a in zip(canvas.r, canvas.g, canvas.b, canvas.a):
        if a <= 0.0:
            out.append((0, 0, 0, 0))
            continue
        out.append(tuple(max(0, min(255, int(v / a + 0.5))) for v in (r, g, b)) + (int(a * 255 + 0.5),))
    return out


# Sizes of the desktop icons: menus and docks pick the nearest.
DESKTOP_ICON_SIZES = (48, 64, 128, 256)


def window_icon():
    c = Canvas(32, 32, (20, 22, 29))
    record_logo(c, 16, 16, 15)
    return c


# ------------------------------------------------------------------ main ----

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "gfx")
    icons = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "package", "icons")
    os.makedirs(out, exist_ok=True)

    def save(name, w, h, pixels):
        write_png(os.path.join(out, name), w, h, pixels)

    main_back = flatten(blimp(), keyed=False)
    main_screen = over(main_back, buttonback(main_back))
    band = W * STRIP_BAND
    save("buttonback.png", W, H, [MAGENTA] * band + main_screen[band:])
    help_screen = flatten(helpback(), keyed=False)
    save("helpback.png", W, H, help_screen)

    def placed(name, canvas, screen_pixels, x, y):
        pixels = flatten(canvas, matte_from(screen_pixels, W, x, y))
        save(name, canvas.w, canvas.h, pixels)
        return pixels

    placed("eject.png", transport(92, 70, eject_glyph, EJECT_GLYPH), main_screen, 75, 356)
    placed("stop.png", transport(92, 56, stop_glyph), main_screen, 185, 363)
    placed("pause.png", transport(92, 56, pause_glyph), main_screen, 295, 363)
    placed("previous.png", transport(92, 56, previous_glyph), main_screen, 405, 363)
    placed("play.png", transport(92, 66, play_glyph, (255, 255, 255), (ACCENT, ACCENT_DARK), ACCENT_LIGHT),
           main_screen, 515, 358)
    placed("next.png", transport(92, 56, next_glyph), main_screen, 625, 363)
    # The window buttons sit inside the strip's band, which strip moves repaint without redrawing
    # them: the band's picture carries them too.
    strip_band = main_screen[:band]
    for name, canvas, x in (("close.png", close_button(), 765), ("minimise.png", minimise_button(), 735),
                            ("help.png", help_button(), 5)):
        pixels = placed(name, canvas, main_screen, x, 0)
        paste(strip_band, W, pixels, canvas.w, canvas.h, x, 0)
    save("blimp.png", W, STRIP_BAND, strip_band)
    placed("arrowl.png", arrow(True, False), main_screen, 0, 131)
    placed("arrowlshadow.png", arrow(False, False), main_screen, 0, 131)
    placed("arrowr.png", arrow(True, True), main_screen, 738, 131)
    placed("arrowrshadow.png", arrow(False, True), main_screen, 738, 131)
    placed("progress.png", progress_groove(), main_screen, 85, 430)
    placed("checked.png", check_box("checked"), help_screen, 280, 250)
    placed("unchecked.png", check_box("unchecked"), help_screen, 280, 250)
    placed("uncheckedgray.png", check_box("grey"), help_screen, 400, 250)
    # The smaller boxes of the help screen's last row.
    placed("checkedsmall.png", check_box("checked", 28), help_screen, 280, 362)
    placed("uncheckedsmall.png", check_box("unchecked", 28), help_screen, 280, 362)
    placed("ok.png", ok_button(), help_screen, 350, 400)
    save("empty.png", 420, 26, [MAGENTA] * (420 * 26))
    save("nocover.png", 160, 160, flatten(nocover(), keyed=False))
    save("noselection.png", 180, 180, flatten(noselection(), keyed=False))
    black = [(0, 0, 0)] * (48 * 48)
    save("icon.png", 48, 48, flatten(credits_icon(), matte_from(black, 48, 0, 0)))
    write_bmp(os.path.join(out, "icon.bmp"), 32, 32, flatten(window_icon(), keyed=False))
    for size in DESKTOP_ICON_SIZES:
        folder = os.path.join(icons, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "ondrel.png"), size, size, unpremultiplied(desktop_icon(size)))


if __name__ == "__main__":
    main()
