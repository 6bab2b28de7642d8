"""Drawing helpers for the art scripts: vector shapes written as ImageMagick draw commands (MVG),
text measuring, and the writers for keyed bitmaps, icons and animated GIFs.

Shapes are given in the caller's own unit coordinates; a Mvg object maps them to pixels with a
scale and an offset, so one drawing serves a 16-pixel tray icon and a 52-pixel banner alike.
Only Debian's ImageMagick (/usr/bin/convert) and the Python standard library are used.
"""
import math
import os
import struct
import subprocess

CONVERT = "/usr/bin/convert"   # ImageMagick's own, not a stand-in that may come first on PATH
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")
SANS_B = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
COND = os.path.join(FONT_DIR, "DejaVuSansCondensed.ttf")
COND_B = os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf")
COND_BI = os.path.join(FONT_DIR, "DejaVuSansCondensed-BoldOblique.ttf")
SERIF_B = os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf")


def run(args):
    subprocess.run([CONVERT] + [str(a) for a in args], check=True)


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def lin(c1, c2, x1, y1, x2, y2):
    """A linear gradient fill from c1 at (x1, y1) to c2 at (x2, y2), in unit coordinates."""
    return ("lin", c1, c2, x1, y1, x2, y2)


def vgrad(c1, c2, y1, y2):
    return lin(c1, c2, 0, y1, 0, y2)


def hgrad(c1, c2, x1, x2):
    return lin(c1, c2, x1, 0, x2, 0)


_grad_counter = [0]


class Mvg:
    """Collects draw commands. Unit point (x, y) lands on pixel (x * s + dx, y * s + dy)."""

    def __init__(self, s=1.0, dx=0.0, dy=0.0):
        self.s, self.dx, self.dy = s, dx, dy
        self.parts = []

    # coordinate mapping
    def X(self, x):
        return x * self.s + self.dx

    def Y(self, y):
        return y * self.s + self.dy

    def _p(self, x, y):
        return "%.2f,%.2f" % (self.X(x), self.Y(y))

    def sub(self, s, dx, dy):
        """A drawing in another unit box placed inside this one: unit (x, y) of the new one is
        unit (dx + x * s, dy + y * s) of this one."""
        m = Mvg(self.s * s, self.X(dx), self.Y(dy))
        m.parts = self.parts
        return m

    def _paint(self, fill, stroke, sw, op, extra=""):
        out = ["push graphic-context"]
        if isinstance(fill, tuple):
            _grad_counter[0] += 1
            gid = "g%d" % _grad_counter[0]
            _, c1, c2, x1, y1, x2, y2 = fill
            # ImageMagick starts the gradient over again just past its end point: reach 2 pixels
            # beyond both ends so that the drawn shape never shows the wrap
            ax, ay, bx, by = self.X(x1), self.Y(y1), self.X(x2), self.Y(y2)
            n = max(1e-6, ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5)
            ux, uy = (bx - ax) / n * 2, (by - ay) / n * 2
            out.append("push defs")
            out.append("push gradient '%s' linear %.2f,%.2f %.2f,%.2f" % (gid, ax - ux, ay - uy, bx + ux, by + uy))
            out.append("stop-color '%s' 0" % c1)
            out.append("stop-color '%s' 1" % c2)
            out.append("pop gradient")
            out.append("pop defs")
            out.append("fill 'url(#%s)'" % gid)
        elif fill:
            out.append("fill '%s'" % fill)
        else:
            out.append("fill none")
        if stroke:
            out.append("stroke '%s' stroke-width %.2f" % (stroke, sw * self.s))
            out.append("stroke-linecap round stroke-linejoin round")
        else:
            out.append("stroke none")
        if op is not None:
            # "fill none" and "stroke none" are transparent black: giving them an opacity would draw them
            if fill:
                out.append("fill-opacity %.3f" % op)
            if stroke:
                out.append("stroke-opacity %.3f" % op)
        if extra:
            out.append(extra)
        return out

    def _emit(self, head, body):
        self.parts.extend(head)
        self.parts.append(body)
        self.parts.append("pop graphic-context")
        return self

    def rect(self, x1, y1, x2, y2, fill=None, stroke=None, sw=1.0, op=None):
        return self._emit(self._paint(fill, stroke, sw, op),
                          "rectangle %s %s" % (self._p(x1, y1), self._p(x2, y2)))

    def rrect(self, x1, y1, x2, y2, r, fill=None, stroke=None, sw=1.0, op=None):
        rr = max(0.0, r * self.s)
        return self._emit(self._paint(fill, stroke, sw, op),
                          "roundrectangle %s %s %.2f,%.2f" % (self._p(x1, y1), self._p(x2, y2), rr, rr))

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=1.0, op=None):
        return self.ellipse(cx, cy, r, r, fill, stroke, sw, op)

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=1.0, op=None):
        return self._emit(self._paint(fill, stroke, sw, op),
                          "ellipse %s %.2f,%.2f 0,360" % (self._p(cx, cy), rx * self.s, ry * self.s))

    def poly(self, pts, fill=None, stroke=None, sw=1.0, op=None):
        return self._emit(self._paint(fill, stroke, sw, op),
                          "polygon " + " ".join(self._p(x, y) for x, y in pts))

    def line(self, pts, stroke, sw=1.0, op=None):
        return self._emit(self._paint(None, stroke, sw, op),
                          "polyline " + " ".join(self._p(x, y) for x, y in pts))

    def text(self, x, y, txt, font, size, fill, op=None):
        """Text with its baseline starting at unit point (x, y); size in units."""
        head = self._paint(fill, None, 1, op, "font '%s' font-size %.2f" % (font, size * self.s))
        return self._emit(head, "text %s '%s'" % (self._p(x, y), txt.replace("'", "\\'")))

    def __str__(self):
        return "\n".join(self.parts)


def arc(cx, cy, r, a0, a1, n=24):
    """Points of a circular arc; angles in degrees, 0 = east, counting clockwise (y down)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


_metrics = {}


def text_width(txt, font, size):
    key = (txt, font, size)
    if key not in _metrics:
        out = subprocess.run([CONVERT, "-font", font, "-pointsize", str(size), "label:" + txt,
                              "-format", "%w", "info:"], check=True, capture_output=True, text=True)
        _metrics[key] = int(out.stdout.strip())
    return _metrics[key]


def fit_size(txt, font, size, width, smallest=7.0):
    """The largest size not above `size` (in half-pixel steps) at which txt fits in width."""
    while size > smallest and text_width(txt, font, size) > width:
        size -= 0.5
    return size


def render(w, h, layers, out, bg="none"):
    """Draws layers onto a w x h canvas and writes a PNG. A layer is a Mvg, or a tuple
    (png path, x, y) composited at that pixel position."""
    args = ["-size", "%dx%d" % (w, h), "xc:" + bg]
    for layer in layers:
        if isinstance(layer, tuple):
            path, x, y = layer
            args += [path, "-geometry", "+%d+%d" % (x, y), "-compose", "over", "-composite"]
        else:
            s = str(layer)
            if s:
                args += ["-draw", s]
    run(args + ["PNG32:" + out])


def read_rgba(path):
    out = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"], check=True,
                         capture_output=True, text=True)
    w, h = (int(v) for v in out.stdout.split())
    data = subprocess.run([CONVERT, path, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    return w, h, data


def write_bmp24(path, w, h, rgb):
    """Writes a bottom-up 24-bit Windows bitmap (BITMAPINFOHEADER) from top-down RGB bytes."""
    pitch = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(rgb[y * w * 3:(y + 1) * w * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]      # RGB -> BGR
        rows.append(bytes(row) + b"\0" * (pitch - w * 3))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def read_bmp(path):
    """Reads an uncompressed 8- or 24-bit bitmap: (width, height, bits, top-down RGB bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    off = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, bits, comp = struct.unpack_from("<IiiHHI", data, 14)
    assert comp == 0, path + ": compressed bitmap"
    top_down = h < 0
    h = abs(h)
    rgb = bytearray(w * h * 3)
    if bits == 24:
        pitch = (w * 3 + 3) & ~3
        for y in range(h):
            src = off + (y if top_down else h - 1 - y) * pitch
            row = data[src:src + w * 3]
            d = y * w * 3
            rgb[d + 0:d + w * 3:3] = row[2::3]
            rgb[d + 1:d + w * 3:3] = row[1::3]
            rgb[d + 2:d + w * 3:3] = row[0::3]
    elif bits == 8:
        ncol = struct.unpack_from("<I", data, 46)[0] or 256
        pal = [data[54 + 4 * i:54 + 4 * i + 3][::-1] for i in range(ncol)]
        pitch = (w + 3) & ~3
        for y in range(h):
            src = off + (y if top_down else h - 1 - y) * pitch
            d = y * w * 3
            for x in range(w):
                rgb[d + 3 * x:d + 3 * x + 3] = pal[data[src + x]]
    else:
        raise ValueError("%s: %d bits per pixel" % (path, bits))
    return w, h, bits, bytes(rgb)


def keyed_bmp(png, out, key, edge_bg, tol=12):
    """Turns an RGBA drawing into a 24-bit bitmap whose see-through pixels are the colour `key`.
    Pixels at least half covered keep their colour, blended over edge_bg (the colour the shape
    will stand on, so that its outline stays smooth); the others become the key. A drawn colour
    within `tol` of the key in every channel is pushed away from it, so that only the cut-out
    parts match the key even with a tolerance."""
    w, h, data = read_rgba(png)
    k = hex_rgb(key)
    bg = hex_rgb(edge_bg) if edge_bg else (0, 0, 0)
    rgb = bytearray(w * h * 3)
    for i in range(w * h):
        r, g, b, a = data[4 * i:4 * i + 4]
        if a < 128:
            px = k
        else:
            if a < 255:
                r = (r * a + bg[0] * (255 - a)) // 255
                g = (g * a + bg[1] * (255 - a)) // 255
                b = (b * a + bg[2] * (255 - a)) // 255
            px = [r, g, b]
            if all(abs(px[c] - k[c]) <= tol for c in range(3)):
                # move the channel with most room furthest from the key
                c = max(range(3), key=lambda c: abs(128 - k[c]))
                px[c] = k[c] + (tol + 4) if k[c] < 128 else k[c] - (tol + 4)
        rgb[3 * i:3 * i + 3] = bytes(px)
    write_bmp24(out, w, h, rgb)
    return w, h


def plain_bmp(png, out, bg):
    """An opaque 24-bit bitmap from a drawing, flattened on bg."""
    w, h, data = read_rgba(png)
    b = hex_rgb(bg)
    rgb = bytearray(w * h * 3)
    for i in range(w * h):
        r, g, bl, a = data[4 * i:4 * i + 4]
        rgb[3 * i] = (r * a + b[0] * (255 - a)) // 255
        rgb[3 * i + 1] = (g * a + b[1] * (255 - a)) // 255
        rgb[3 * i + 2] = (bl * a + b[2] * (255 - a)) // 255
    write_bmp24(out, w, h, rgb)


def to_8bit(bmp24, out):
    """Reduces a 24-bit bitmap to 256 colours (dithered), keeping exact colours that are in use
    over large areas such as the key."""
    run([bmp24, "-dither", "FloydSteinberg", "-colors", "256", "-type", "Palette", "-compress", "None", "BMP3:" + out])


def check_keyed(path, key, tol=8):
    """Checks a keyed bitmap: no drawn pixel lies within tol of the key in all channels.
    Returns (width, height, bits, number of key pixels, bounding box of the drawn pixels)."""
    w, h, bits, rgb = read_bmp(path)
    k = bytes(hex_rgb(key))
    nkey = 0
    x0, y0, x1, y1 = w, h, -1, -1
    for y in range(h):
        for x in range(w):
            p = rgb[(y * w + x) * 3:(y * w + x) * 3 + 3]
            if p == k:
                nkey += 1
                continue
            if all(abs(p[c] - k[c]) <= tol for c in range(3)):
                raise SystemExit("%s: pixel (%d, %d) %s is near the key %s" % (path, x, y, p.hex(), key))
            x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
    return w, h, bits, nkey, (x0, y0, x1 + 1, y1 + 1)


def write_ico(pngs, out):
    run(pngs + [out])


def write_gif(frames, delay_cs, out, colors=64):
    """An endlessly looping animated GIF of full frames; delay in hundredths of a second."""
    run(["-delay", str(delay_cs), "-loop", "0"] + frames +
        ["-dither", "None", "-colors", str(colors), "GIF:" + out])
