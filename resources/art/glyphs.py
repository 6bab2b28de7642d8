"""The pictures of the Veltra skin, each drawn into a 48 x 48 unit box of a Mvg (painter.py).

Every function takes the Mvg and draws on it; keyword arguments vary a picture (the needle of
the gauge, the charge of the brand mark). The same drawings give topic icons, the small icons
of buttons and tabs, banner images and the frames of the animations.
"""
import math

from painter import SANS_B, arc, hgrad, lin, mix, vgrad

OUT = "#1E2C40"          # outline of most pictures
STEEL_L, STEEL, STEEL_D = "#EEF2F7", "#9AA7B8", "#4A5566"
BLUE_L, BLUE, BLUE_D = "#8CC4FF", "#2F74C8", "#123F7A"
GREEN_L, GREEN, GREEN_D = "#A8EC74", "#4CAF2A", "#22620F"
ORANGE_L, ORANGE, ORANGE_D = "#FFD98A", "#F39A1E", "#9A5206"
RED_L, RED, RED_D = "#FF9A8A", "#D8362B", "#7E150E"
YELLOW = "#F7D23A"


def _rot(cx, cy, r, deg):
    return (cx + r * math.cos(math.radians(deg)), cy + r * math.sin(math.radians(deg)))


def gloss(m, cx, cy, rx, ry, op=0.35):
    m.ellipse(cx, cy, rx, ry, fill="#FFFFFF", op=op)


# ---------------------------------------------------------------- brand mark

def brand(m, charge=0.0, glow=0.0):
    """The program's mark: a glossy blue tile with a white V whose strokes fill with green from
    the bottom point up as `charge` goes from 0 to 1, and a green spark."""
    m.rrect(1, 1, 47, 47, 9, fill=vgrad("#3C86DE", "#0F3C78", 1, 47), stroke="#0A2A55", sw=1.5)
    m.rrect(3.5, 3, 44.5, 23, 7, fill=vgrad(mix("#FFFFFF", "#6FA9EC", 0.25 - 0.2 * glow), "#4A8FE0", 3, 23), op=0.9)
    if glow > 0:
        m.rrect(3, 20, 45, 45, 7, fill=vgrad("#0F3C78", "#2E8A16", 20, 45), op=0.6 * glow)
    left, bottom, right = (11, 11), (24, 38), (37, 11)
    m.line([left, bottom, right], "#0A2A55", sw=8.5, op=0.5)
    m.line([left, bottom, right], "#FFFFFF", sw=7)
    if charge > 0:
        t = min(1.0, charge)
        lp = (bottom[0] + (left[0] - bottom[0]) * t, bottom[1] + (left[1] - bottom[1]) * t)
        rp = (bottom[0] + (right[0] - bottom[0]) * t, bottom[1] + (right[1] - bottom[1]) * t)
        m.line([lp, bottom, rp], "#6BE03A", sw=7)
        m.line([lp, bottom, rp], "#D8FFB8", sw=2.2, op=0.7)
    m.circle(38.5, 9.5, 4.6, fill=vgrad("#D9FFB0", "#4CC21E", 5, 14), stroke="#1F6A0C", sw=0.8)


# ---------------------------------------------------------------- topic pictures

def gauge(m, needle=300.0, face="#FFFFFF"):
    cx, cy = 24, 26
    m.circle(cx, cy, 21, fill=vgrad("#6E7C8F", "#1E2C40", 5, 47), stroke=OUT, sw=1.2)
    m.circle(cx, cy, 17.5, fill=vgrad(face, "#CBD6E3", 8, 44))
    m.line(arc(cx, cy, 13.5, 150, 232), GREEN, sw=4)
    m.line(arc(cx, cy, 13.5, 236, 308), YELLOW, sw=4)
    m.line(arc(cx, cy, 13.5, 312, 390), RED, sw=4)
    for a in range(150, 391, 30):
        m.line([_rot(cx, cy, 16.5, a), _rot(cx, cy, 18, a)], OUT, sw=1)
    tip = _rot(cx, cy, 15, needle)
    b1 = _rot(cx, cy, 2.6, needle + 90)
    b2 = _rot(cx, cy, 2.6, needle - 90)
    tail = _rot(cx, cy, 4, needle + 180)
    m.poly([tip, b1, tail, b2], fill=RED, stroke=RED_D, sw=0.8)
    m.circle(cx, cy, 3.4, fill=vgrad("#FFFFFF", STEEL, 22, 30), stroke=OUT, sw=0.8)
    gloss(m, 24, 15, 13, 6.5, 0.4)


def wrench(m):
    # handle from the lower left to the head at the upper right
    a, b = (9, 39), (31, 17)
    d = (b[0] - a[0], b[1] - a[1])
    n = math.hypot(*d)
    ux, uy = d[0] / n, d[1] / n
    px, py = -uy, ux
    w = 3.6
    handle = [(a[0] + px * w, a[1] + py * w), (b[0] + px * w, b[1] + py * w),
              (b[0] - px * w, b[1] - py * w), (a[0] - px * w, a[1] - py * w)]
    fill = lin(STEEL_L, STEEL_D, 10, 10, 38, 38)
    hc = (34, 14)
    # open ring of the head, its mouth facing the upper right
    mouth = -45.0
    outer = arc(hc[0], hc[1], 10.5, mouth + 38, mouth + 322, 30)
    wj = 3.6
    inner = [(hc[0] + math.cos(math.radians(mouth)) * 11 - math.sin(math.radians(mouth)) * -wj,
              hc[1] + math.sin(math.radians(mouth)) * 11 + math.cos(math.radians(mouth)) * -wj),
             (hc[0] - math.sin(math.radians(mouth)) * -wj, hc[1] + math.cos(math.radians(mouth)) * -wj),
             (hc[0] - math.sin(math.radians(mouth)) * wj, hc[1] + math.cos(math.radians(mouth)) * wj),
             (hc[0] + math.cos(math.radians(mouth)) * 11 - math.sin(math.radians(mouth)) * wj,
              hc[1] + math.sin(math.radians(mouth)) * 11 + math.cos(math.radians(mouth)) * wj)]
    m.poly(handle, fill=fill, stroke="#2E3846", sw=1.2)
    m.poly(outer + inner, fill=fill, stroke="#2E3846", sw=1.2)
    m.circle(a[0], a[1], 4.6, fill=fill, stroke="#2E3846", sw=1.2)
    m.circle(a[0], a[1], 1.8, fill="#2E3846")
    m.line([(a[0] + ux * 6 + px * 1.5, a[1] + uy * 6 + py * 1.5),
            (b[0] - ux * 2 + px * 1.5, b[1] - uy * 2 + py * 1.5)], "#FFFFFF", sw=1.3, op=0.7)


def info(m):
    m.circle(24, 24, 21, fill=vgrad("#7DBBFA", "#1454A8", 3, 45), stroke="#0B336B", sw=1.2)
    gloss(m, 24, 13, 15, 8, 0.4)
    m.circle(24, 13.5, 3.4, fill="#FFFFFF")
    m.rrect(20.8, 19.5, 27.2, 37, 2, fill="#FFFFFF")


def help_mark(m):
    m.circle(24, 24, 21, fill=vgrad("#FFC45C", "#D0730A", 3, 45), stroke="#7A3F02", sw=1.2)
    gloss(m, 24, 13, 15, 8, 0.4)
    m.text(14.2, 36.5, "?", SANS_B, 31, "#FFFFFF")


def gear(m, cx=24, cy=24, r=20, teeth=8, fill=None, hub=True):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 360.0 * i / n + 360.0 / n / 2
        rr = r if (i % 4) in (0, 1) else r * 0.76
        pts.append(_rot(cx, cy, rr, a))
    m.poly(pts, fill=fill or lin("#DDE4EC", "#5D6B7E", cx - r, cy - r, cx + r, cy + r), stroke="#2E3846", sw=1.1)
    if hub:
        m.circle(cx, cy, r * 0.42, fill=lin("#6E7C8F", "#F2F5F9", cx - r, cy - r, cx + r, cy + r), stroke="#2E3846", sw=1)
        m.circle(cx, cy, r * 0.2, fill="#2E3846")


def palette(m):
    m.ellipse(23, 27, 21, 16.5, fill=vgrad("#F8E2B4", "#C7975A", 10, 44), stroke="#6E4A22", sw=1.2)
    m.ellipse(30, 35, 4.2, 3.6, fill="#8A6232", stroke="#6E4A22", sw=0.8)
    for (x, y, c) in ((12, 24, RED), (19, 17, YELLOW), (28, 16, GREEN), (36, 22, BLUE), (13, 33, "#9B4FD1")):
        m.circle(x, y, 3.6, fill=c, stroke=mix(c, "#000000", 0.45), sw=0.7)
        m.circle(x - 1, y - 1.2, 1.2, fill="#FFFFFF", op=0.6)
    # brush across the palette
    m.line([(46, 2), (30, 26)], "#3B2614", sw=4.6)
    m.line([(46, 2), (30, 26)], "#B5472B", sw=3.2)
    m.line([(31.5, 23.5), (28.5, 28.5)], STEEL_D, sw=4.4)
    m.poly([(26.5, 27.5), (30.5, 30), (27, 36), (23.5, 38)], fill=BLUE, stroke="#0B336B", sw=0.8)


def chart(m, arrow=True):
    m.rrect(4, 6, 44, 42, 3, fill=vgrad("#FFFFFF", "#D7E2EF", 6, 42), stroke="#3F5572", sw=1.2)
    for y in (16, 24, 32):
        m.line([(8, y), (40, y)], "#B9C7D8", sw=0.7)
    bars = ((9, 31), (17, 25), (25, 20), (33, 13))
    for i, (x, top) in enumerate(bars):
        c1, c2 = (BLUE_L, BLUE) if i < 3 else (GREEN_L, GREEN)
        m.rect(x, top, x + 6, 38, fill=vgrad(c1, c2, top, 38), stroke=mix(c2, "#000000", 0.4), sw=0.6)
    if arrow:
        m.line([(8, 30), (19, 21), (26, 24), (38, 11)], "#FFFFFF", sw=5)
        m.line([(8, 30), (19, 21), (26, 24), (37, 12)], ORANGE, sw=3)
        m.poly([(41, 8), (40, 17), (32, 10)], fill=ORANGE, stroke=ORANGE_D, sw=0.7)


def recycle_bin(m):
    m.poly([(11, 15), (37, 15), (34, 44), (14, 44)], fill=hgrad("#C5E6B6", "#3E8F24", 11, 37), stroke="#1F4F10", sw=1.2)
    for x in (18, 24, 30):
        m.line([(x, 19), (x - (x - 24) * 0.12, 40)], "#1F4F10", sw=1.1, op=0.6)
    m.rrect(8, 9, 40, 15, 2, fill=vgrad("#D9F2CC", "#4E9E33", 9, 15), stroke="#1F4F10", sw=1.2)
    m.rrect(19, 5, 29, 9.5, 2, fill=None, stroke="#1F4F10", sw=1.5)
    # sparkles
    for (x, y, r) in ((40, 26, 4.5), (8, 34, 3.2)):
        m.poly([(x, y - r), (x + r * 0.28, y - r * 0.28), (x + r, y), (x + r * 0.28, y + r * 0.28),
                (x, y + r), (x - r * 0.28, y + r * 0.28), (x - r, y), (x - r * 0.28, y - r * 0.28)],
               fill="#FFF6B0", stroke=ORANGE_D, sw=0.6)


def drive_box(m, y0=22, y1=42):
    m.rrect(3, y0, 45, y1, 3, fill=vgrad("#F3F6FA", "#8D9AAC", y0, y1), stroke="#34404F", sw=1.2)
    m.rect(7, y0 + (y1 - y0) * 0.55, 33, y0 + (y1 - y0) * 0.55 + 2.2, fill="#5B687A")
    m.circle(39, y0 + (y1 - y0) * 0.6, 2, fill=GREEN_L, stroke=GREEN_D, sw=0.7)
    m.line([(6, y0 + 2.5), (42, y0 + 2.5)], "#FFFFFF", sw=1, op=0.8)


def circ_arrow(m, cx, cy, r, a0, a1, color, dark, sw=4.5):
    pts = arc(cx, cy, r, a0, a1, 20)
    m.line(pts, dark, sw=sw + 1.6)
    m.line(pts, color, sw=sw)
    end = pts[-1]
    d = 1 if a1 > a0 else -1
    tang = a1 + 90 * d
    tip = _rot(end[0], end[1], sw * 1.3, tang)
    w1 = _rot(end[0], end[1], sw * 1.05, a1)
    w2 = _rot(end[0], end[1], sw * 1.05, a1 + 180)
    m.poly([w1, tip, w2], fill=color, stroke=dark, sw=0.8)


def backup(m):
    drive_box(m, 26, 44)
    circ_arrow(m, 24, 17, 10, 200, 480, GREEN, GREEN_D, sw=4)


def toolbox(m):
    m.line(arc(24, 17, 9, 180, 360, 12), "#3A4656", sw=5)
    m.line(arc(24, 17, 9, 180, 360, 12), STEEL_L, sw=2.6)
    m.rrect(4, 17, 44, 43, 3, fill=vgrad("#F47A6E", "#A01F16", 17, 43), stroke="#55100A", sw=1.2)
    m.rect(4.6, 25, 43.4, 28, fill="#7E150E", op=0.6)
    m.rrect(20, 23, 28, 30, 1.5, fill=vgrad("#FFF0B0", "#D2A21E", 23, 30), stroke="#7A5A06", sw=0.8)
    m.line([(7, 20), (41, 20)], "#FFFFFF", sw=1.2, op=0.45)


def window(m):
    m.rrect(3, 6, 45, 42, 3, fill="#FFFFFF", stroke="#1E3F6E", sw=1.2)
    m.rect(4, 13, 44, 41, fill=vgrad("#4A9BF0", "#BFE2FF", 13, 41))
    m.poly([(4, 41), (4, 32), (14, 27), (26, 30), (36, 26), (44, 29), (44, 41)], fill=vgrad("#7FD34E", "#2F8A18", 26, 41))
    m.rrect(3, 6, 45, 14, 3, fill=vgrad("#6DA8EE", "#1B56A6", 6, 14), stroke="#1E3F6E", sw=1.2)
    for i, c in enumerate(("#F4C13D", "#7FD34E", "#E8503E")):
        m.circle(34 + 4 * i, 10, 1.5, fill=c)
    m.rect(4, 37, 44, 41, fill="#1E3F6E", op=0.7)
    m.rect(5, 38, 12, 40, fill=GREEN_L)


def computer(m):
    m.rrect(25, 8, 45, 44, 2.5, fill=hgrad("#F3F6FA", "#98A5B7", 25, 45), stroke="#34404F", sw=1.2)
    for y in (13, 17):
        m.rect(28, y, 42, y + 2, fill="#6E7C8F")
    m.circle(35, 38, 1.8, fill=GREEN_L, stroke=GREEN_D, sw=0.6)
    m.poly([(12, 32), (20, 32), (22, 39), (10, 39)], fill=vgrad("#AEB9C8", "#5E6B7D", 32, 39), stroke="#34404F", sw=1)
    m.rrect(5, 38, 27, 42, 1.5, fill=vgrad("#C9D2DE", "#6E7C8F", 38, 42), stroke="#34404F", sw=1)
    m.rrect(2, 6, 30, 33, 2.5, fill=vgrad("#5E6B7D", "#1E2733", 6, 33), stroke="#141A22", sw=1.2)
    m.rect(5, 9, 27, 29, fill=vgrad("#7DBBFA", "#1A5BB0", 9, 29))
    m.poly([(5, 9), (20, 9), (5, 21)], fill="#FFFFFF", op=0.25)


def chip(m):
    for i in range(5):
        p = 14 + i * 5
        for (x1, y1, x2, y2) in ((p - 1.2, 5, p + 1.2, 11), (p - 1.2, 37, p + 1.2, 43),
                                 (5, p - 1.2, 11, p + 1.2), (37, p - 1.2, 43, p + 1.2)):
            m.rect(x1, y1, x2, y2, fill="#D7DEE7", stroke="#6E7C8F", sw=0.5)
    m.rrect(9, 9, 39, 39, 3, fill=lin("#56657A", "#111821", 9, 9, 39, 39), stroke="#05080C", sw=1.2)
    m.rrect(16, 16, 32, 32, 2, fill=lin("#FFE9A3", "#C58C1C", 16, 16, 32, 32), stroke="#6F4D08", sw=0.8)
    m.circle(13.5, 13.5, 1.6, fill="#9AA7B8")
    m.poly([(10, 10), (30, 10), (10, 24)], fill="#FFFFFF", op=0.12)


def globe(m):
    cx, cy, r = 24, 20, 16
    m.line([(8, 42), (cx, cy), (40, 42)], "#2E3846", sw=2.2)
    m.circle(cx, cy, r, fill=vgrad("#9ED6FF", "#1A5BB0", 4, 36), stroke="#0B336B", sw=1.2)
    m.poly([(14, 10), (22, 8), (26, 14), (21, 19), (23, 25), (17, 30), (13, 22), (10, 17)], fill="#5DBE3A", op=0.85)
    m.poly([(29, 22), (36, 20), (38, 27), (32, 33), (28, 29)], fill="#5DBE3A", op=0.85)
    m.ellipse(cx, cy, 7, r, stroke="#FFFFFF", sw=0.9, op=0.55)
    m.line([(cx - r, cy), (cx + r, cy)], "#FFFFFF", sw=0.9, op=0.55)
    gloss(m, 24, 11, 10, 5, 0.4)
    for x in (8, 40):
        m.rrect(x - 6, 37, x + 6, 46, 1.5, fill=vgrad("#7DBBFA", "#1A5BB0", 37, 46), stroke="#141A22", sw=1)


def proc_list(m):
    m.rrect(3, 5, 41, 41, 3, fill="#FFFFFF", stroke="#1E3F6E", sw=1.2)
    m.rrect(3, 5, 41, 12, 3, fill=vgrad("#6DA8EE", "#1B56A6", 5, 12), stroke="#1E3F6E", sw=1.2)
    for i, y in enumerate((16, 21, 26, 31, 36)):
        m.rect(7, y, 10, y + 2.4, fill=(GREEN, BLUE, ORANGE, BLUE, GREEN)[i])
        m.rect(12, y, 36 - (i % 3) * 5, y + 2.4, fill="#8A96A6")
    gear(m, 36, 36, 11, 8)


def shield(m, mark="check"):
    pts = [(24, 3), (42, 9)] + [(42 - 0.4 * t, 9 + t) for t in range(2, 16, 3)] + \
          [(24 + 18 * math.cos(math.radians(a)) * 0.95, 24 + 21 * math.sin(math.radians(a)))
           for a in range(10, 171, 16)] + [(6 + 0.4 * t, 24 - t) for t in range(0, 15, 3)] + [(6, 9)]
    m.poly(pts, fill=hgrad("#6DA8EE", "#123F7A", 6, 42), stroke="#0A2A55", sw=1.3)
    m.poly([(24, 5.5), (24, 43), (8, 26), (8.5, 10.5)], fill="#FFFFFF", op=0.18)
    if mark == "check":
        m.line([(15, 24), (22, 31), (34, 16)], "#0A2A55", sw=6)
        m.line([(15, 24), (22, 31), (34, 16)], GREEN_L, sw=4)


def cube(m, x, y, s, c):
    """An isometric cube whose top corner is at (x, y) and whose edge is s."""
    h = s * 0.5
    top = [(x, y), (x + s, y + h), (x, y + 2 * h), (x - s, y + h)]
    left = [(x - s, y + h), (x, y + 2 * h), (x, y + 2 * h + s), (x - s, y + h + s)]
    right = [(x, y + 2 * h), (x + s, y + h), (x + s, y + h + s), (x, y + 2 * h + s)]
    dark = mix(c, "#000000", 0.5)
    m.poly(top, fill=mix(c, "#FFFFFF", 0.45), stroke=dark, sw=0.9)
    m.poly(left, fill=c, stroke=dark, sw=0.9)
    m.poly(right, fill=mix(c, "#000000", 0.25), stroke=dark, sw=0.9)


def cubes(m):
    cube(m, 15, 20, 10, BLUE)
    cube(m, 33, 20, 10, GREEN)
    cube(m, 24, 3, 10, ORANGE)


def people(m):
    for (x, c1, c2, s) in ((31, "#9CC3EE", "#2F5E9C", 0.9), (18, "#A8E07F", "#2E7D18", 1.0)):
        top = 27 - (1 - s) * 10
        m.rrect(x - 12 * s, top, x + 12 * s, 46, 9 * s, fill=vgrad(c1, c2, top, 46), stroke="#1E2C40", sw=1.1)
        m.circle(x, 17 - (1 - s) * 10, 8 * s, fill=vgrad("#FFE3C4", "#D9A070", 8, 25), stroke="#5A3B1E", sw=1)


def paper(m, fold=True):
    m.poly([(8, 3), (32, 3), (41, 12), (41, 45), (8, 45)], fill=vgrad("#FFFFFF", "#DCE5F0", 3, 45), stroke="#3F5572", sw=1.2)
    if fold:
        m.poly([(32, 3), (32, 12), (41, 12)], fill="#C5D2E2", stroke="#3F5572", sw=1)


def certificate(m):
    paper(m, fold=False)
    for y in (11, 16, 21):
        m.line([(13, y), (36, y)], "#8A96A6", sw=1.6)
    m.poly([(27, 34), (24, 46), (28.5, 43), (31, 47), (33, 35)], fill=RED, stroke=RED_D, sw=0.8)
    m.poly([(33, 34), (32, 46), (35.5, 43), (39, 46), (38, 34)], fill=RED, stroke=RED_D, sw=0.8)
    m.circle(32, 31, 7, fill=vgrad("#FFE08A", "#D08A0E", 24, 38), stroke="#7A4E05", sw=1)
    m.circle(32, 31, 4, stroke="#FFFFFF", sw=0.9, op=0.8)


def policy(m):
    paper(m)
    for i, y in enumerate((15, 24, 33)):
        m.line([(12, y), (15, y + 3), (20, y - 3)], GREEN_D, sw=2.6)
        m.line([(23, y), (36, y)], "#8A96A6", sw=1.8)


def magnifier(m, cx=20, cy=20, r=13):
    hx, hy = cx + r * 0.72, cy + r * 0.72
    m.line([(hx, hy), (hx + r * 0.85, hy + r * 0.85)], "#3A2614", sw=r * 0.55)
    m.line([(hx, hy), (hx + r * 0.85, hy + r * 0.85)], "#8A5A2E", sw=r * 0.35)
    m.circle(cx, cy, r, fill="#CFE8FF", stroke="#2E3846", sw=r * 0.28, op=None)
    m.circle(cx, cy, r, fill="#E6F3FF", op=0.5)
    m.ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.45, r * 0.28, fill="#FFFFFF", op=0.8)


def policy_result(m):
    policy(m)
    magnifier(m.sub(0.55, 20, 20), 20, 20, 13)


def check(m):
    m.line([(9, 25), (20, 36), (40, 12)], "#1F4F10", sw=9)
    m.line([(9, 25), (20, 36), (40, 12)], "#6CCB3A", sw=6)
    m.line([(10, 24), (20, 34)], "#D4FFB0", sw=1.5, op=0.7)


def undo(m):
    circ_arrow(m, 26, 27, 13, 80, -150, ORANGE, ORANGE_D, sw=5.5)


def refresh(m):
    circ_arrow(m, 24, 24, 15, 200, 330, GREEN, GREEN_D, sw=5)
    circ_arrow(m, 24, 24, 15, 20, 150, GREEN, GREEN_D, sw=5)


def floppy(m):
    m.poly([(5, 5), (38, 5), (43, 10), (43, 43), (5, 43)], fill=vgrad("#4A8FE0", "#123F7A", 5, 43), stroke="#0A2A55", sw=1.2)
    m.rect(12, 5, 34, 17, fill=vgrad("#F3F6FA", "#A9B5C4", 5, 17), stroke="#34404F", sw=0.8)
    m.rect(27, 7, 31, 15, fill="#34404F")
    m.rrect(10, 24, 38, 43, 2, fill="#FFFFFF", stroke="#34404F", sw=0.8)
    for y in (30, 35):
        m.line([(14, y), (34, y)], "#9AA7B8", sw=1.2)


def play(m):
    m.circle(24, 24, 21, fill=vgrad("#9BE86A", "#2E8A16", 3, 45), stroke="#1B5A0A", sw=1.2)
    gloss(m, 24, 13, 15, 8, 0.4)
    m.poly([(18, 13), (36, 24), (18, 35)], fill="#FFFFFF", stroke="#1B5A0A", sw=0.8)


def arrow_left(m, color="#FFFFFF"):
    m.poly([(8, 24), (24, 9), (24, 18), (39, 18), (39, 30), (24, 30), (24, 39)], fill=color)


def power(m):
    m.circle(24, 24, 21, fill=vgrad("#9BE86A", "#2E8A16", 3, 45), stroke="#1B5A0A", sw=1.2)
    gloss(m, 24, 13, 15, 8, 0.35)
    m.line(arc(24, 26, 11, 305, 595, 24), "#FFFFFF", sw=4)
    m.line([(24, 10), (24, 24)], "#FFFFFF", sw=4)


def disk_manager(m):
    drive_box(m, 20, 38)
    m.sub(0.5, 24, 2).poly([(24, 4), (40, 22), (30, 22), (30, 38), (18, 38), (18, 22), (8, 22)],
                             fill=ORANGE, stroke=ORANGE_D, sw=1.4)


def perf(m):
    m.rrect(3, 6, 45, 42, 3, fill=vgrad("#26313F", "#0C1118", 6, 42), stroke="#05080C", sw=1.2)
    for x in range(9, 44, 7):
        m.line([(x, 8), (x, 40)], "#1E6B2C", sw=0.6)
    for y in range(12, 41, 7):
        m.line([(5, y), (43, y)], "#1E6B2C", sw=0.6)
    m.line([(5, 34), (12, 30), (17, 33), (23, 20), (29, 25), (35, 14), (43, 17)], "#6CFF5A", sw=2)
    m.line([(5, 38), (13, 37), (20, 34), (27, 36), (35, 30), (43, 31)], "#FFC14A", sw=1.5)


def module_cube(m):
    cube(m, 24, 6, 16, BLUE)


def processes(m):
    gear(m, 18, 18, 14, 8)
    gear(m, 33, 33, 11, 8, fill=lin("#FFD98A", "#B8640A", 22, 22, 44, 44))


def sysinfo(m):
    computer(m)
    info(m.sub(0.5, 24, 24))


def maintenance(m):
    toolbox(m)


def rocket(m):
    """A rocket climbing to the upper right, with its flame."""
    def R(pts):
        c, sn = math.cos(math.radians(40)), math.sin(math.radians(40))
        return [(24 + (x - 24) * c - (y - 26) * sn, 26 + (x - 24) * sn + (y - 26) * c) for x, y in pts]
    m.poly(R([(19, 33), (24, 47), (29, 33)]), fill=lin(YELLOW, "#E8501E", 24, 30, 14, 44), stroke=ORANGE_D, sw=0.8)
    m.poly(R([(21.5, 33), (24, 41), (26.5, 33)]), fill="#FFF3B0")
    for side in (-1, 1):
        fin = [(24 + side * 7, 22), (24 + side * 13, 31), (24 + side * 13, 37), (24 + side * 7, 32)]
        m.poly(R(fin), fill=vgrad(RED_L, RED_D, 22, 37), stroke="#5E120C", sw=1)
    body = [(17, 33), (17, 20), (18.5, 13), (21, 8), (24, 3), (27, 8), (29.5, 13), (31, 20), (31, 33)]
    m.poly(R(body), fill=lin("#FFFFFF", "#8D9AAC", 10, 10, 36, 30), stroke="#2E3846", sw=1.2)
    m.poly(R([(19.6, 11), (21, 8), (24, 3), (27, 8), (28.4, 11)]), fill=RED, stroke="#5E120C", sw=0.9)
    cx, cy = R([(24, 19)])[0]
    m.circle(cx, cy, 4.2, fill=vgrad("#BFE2FF", "#2F74C8", cy - 4, cy + 4), stroke="#2E3846", sw=1.1)
    m.circle(cx - 1.2, cy - 1.2, 1.3, fill="#FFFFFF", op=0.8)


def optimize(m):
    rocket(m)


def autotune(m):
    gauge(m, needle=320)
    m.sub(0.42, 27, 27).poly([(28, 2), (10, 26), (22, 26), (16, 46), (38, 18), (25, 18), (32, 2)],
                              fill=YELLOW, stroke="#8A5A06", sw=2.4)


def options(m):
    gear(m)


def customize(m):
    palette(m)


def benchmark(m):
    chart(m)
