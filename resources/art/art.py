#!/usr/bin/env python3
"""Draws every picture of the Veltra skin into this folder and writes ../art.rc, the resource
script that names them. Run through make-art.sh; every file is drawn anew on each run.

Sizes follow the main window's layout: the window is 702 x 542 (it is centred at half the
screen size minus 351, 271), the topic buttons stand on the row y = 75 and the pages fill the
client area from (18, 112), 666 x 412, down to the bottom frame.
"""
import math
import os
import shutil
import sys
import tempfile

import glyphs
import sheet
from painter import (COND, COND_B, SANS, SANS_B, Mvg, check_keyed, fit_size, hex_rgb, hgrad, keyed_bmp,
                     mix, plain_bmp, read_bmp, render, run, text_width, to_8bit, vgrad, write_gif, write_ico)

HERE = os.path.dirname(os.path.abspath(__file__))
TMP = tempfile.mkdtemp(prefix="veltra-art-")

GREEN_KEY = "#00FF00"     # main window, pages, help panel, minimise and close buttons
MAGENTA_KEY = "#FF00FF"   # splash, page buttons, back button, tree image
SILVER_KEY = "#C0C0C0"    # topic buttons

MAIN_W, MAIN_H = 702, 542
PAGE_X, PAGE_Y, PAGE_W, PAGE_H = 18, 112, 666, 412
TAB_Y, TAB_H = 75, 37
TAB_BAND = "#0E2647"      # the strip of the main skin behind the topic buttons (all three skins)
PAGE_TOP = "#DDE9F7"      # top of a page's header shading; a selected topic button ends in it
PAGE_FACE = "#F9F9F9"     # page face, also the background of the animated pictures
HELP_W, HELP_H = 240, 386

# Everything the resource script names: (id, symbol, resource type, file, purpose).
MANIFEST = []


def tmp(name):
    return os.path.join(TMP, name)


def out(name):
    return os.path.join(HERE, name)


def note(rid, symbol, rtype, fname, purpose):
    MANIFEST.append((rid, symbol, rtype, fname, purpose))


# ------------------------------------------------------------------ pictures as PNG files

_glyph_cache = {}


def glyph_png(name, size, faded=False, **kw):
    """A picture of glyphs.py at size x size pixels (drawn four times larger, then reduced)."""
    key = (name, size, faded, tuple(sorted(kw.items())))
    if key in _glyph_cache:
        return _glyph_cache[key]
    path = tmp("glyph-%d.png" % len(_glyph_cache))
    big = size * 4
    m = Mvg(big / 48.0)
    getattr(glyphs, name)(m, **kw)
    render(big, big, [m], path)
    args = [path, "-filter", "box", "-resize", "%dx%d" % (size, size)]
    if size <= 20:
        args += ["-unsharp", "0x0.6+0.6+0"]
    if faded:
        args += ["-modulate", "100,0", "-channel", "A", "-evaluate", "multiply", "0.45", "+channel"]
    run(args + ["PNG32:" + path])
    _glyph_cache[key] = path
    return path


def faded_png(src, opacity):
    path = tmp("faded-%d.png" % len(_glyph_cache))
    _glyph_cache[("faded", src, opacity)] = path
    run([src, "-channel", "A", "-evaluate", "multiply", str(opacity), "+channel", "PNG32:" + path])
    return path


def text_center(m, cx, baseline, txt, font, size, fill, shadow=None, op=None):
    w = text_width(txt, font, size)
    if shadow:
        m.text(cx - w / 2.0 + 1, baseline + 1, txt, font, size, shadow, op=0.55)
    m.text(cx - w / 2.0, baseline, txt, font, size, fill, op=op)


def split_two(txt):
    words = txt.split()
    best = None
    for i in range(1, len(words)):
        a, b = " ".join(words[:i]), " ".join(words[i:])
        score = max(len(a), len(b))
        if best is None or score < best[0]:
            best = (score, a, b)
    return best[1], best[2]


# ------------------------------------------------------------------ main window skins

SKINS = {
    # id: (file, purpose, title top, title bottom, gloss top, gloss bottom, frame top, frame bottom, accent)
    708: ("skin_main_xp.bmp", "main window skin on Windows XP",
          "#4A93EA", "#1A56AE", "#9CC8F7", "#4C8FE2", "#1A4A8C", "#0D2850", "#FFB23F"),
    707: ("skin_main_vista.bmp", "main window skin on Windows Vista and later",
          "#3A4352", "#0C1016", "#7A8696", "#2E3744", "#1C232D", "#090C11", "#3FC3E8"),
    709: ("skin_main_classic.bmp", "main window skin on other Windows versions",
          "#8EA3BF", "#4F6785", "#D3DEEB", "#91A6C2", "#4A6180", "#2C3D55", "#FFB23F"),
}


def main_skin(rid):
    fname, purpose, t1, t2, g1, g2, f1, f2, accent = SKINS[rid]
    W, H = MAIN_W, MAIN_H
    m = Mvg()
    m.rrect(0, 0, W - 1, H - 1, 18, fill=vgrad(f1, f2, 0, H), stroke="#050A12", sw=1)
    # title area with its gloss
    m.rrect(1, 1, W - 2, 74, 17, fill=vgrad(t1, t2, 1, 74))
    m.rect(1, 40, W - 2, 74, fill=vgrad(mix(t1, t2, 0.55), t2, 40, 74))
    m.rrect(3, 2, W - 4, 38, 16, fill=vgrad(g1, g2, 2, 38), op=0.85)
    m.ellipse(560, 8, 220, 40, fill="#FFFFFF", op=0.08)
    m.line([(18, 72), (W - 18, 72)], accent, sw=1.2, op=0.9)
    # strip behind the topic buttons (their outlines are smoothed against TAB_BAND)
    band = {708: TAB_BAND, 707: "#0F1A2A", 709: "#233A5C"}[rid]
    m.rect(1, 73, W - 2, PAGE_Y, fill=band)
    m.line([(1, 73.5), (W - 2, 73.5)], "#FFFFFF", sw=1, op=0.18)
    # client area behind the pages, with a thin bevel
    m.rect(PAGE_X - 2, PAGE_Y, PAGE_X + PAGE_W + 1, PAGE_Y + PAGE_H + 1, fill="#06101F")
    m.rect(PAGE_X, PAGE_Y, PAGE_X + PAGE_W - 1, PAGE_Y + PAGE_H - 1, fill=mix(f1, f2, 0.5))
    # name and slogan
    m.text(80, 44, "Veltra", SANS_B, 31, "#06182F", op=0.45)
    m.text(78, 42, "Veltra", SANS_B, 31, "#FFFFFF")
    x = 78 + text_width("Veltra", SANS_B, 31) + 8
    m.text(x + 1, 44, "2008", COND_B, 31, "#06182F", op=0.45)
    m.text(x, 42, "2008", COND_B, 31, "#FFC24D" if rid != 707 else "#5FD3F2")
    m.text(79, 61, "Optimización y mantenimiento del sistema", COND, 12, "#DCEBFF" if rid != 709 else "#F2F6FB")
    # foot line
    foot = "Veltra 2008  ·  © 2008 Orvanti"
    text_center(m, W / 2.0, H - 5, foot, COND, 10, "#9DB6D6" if rid != 707 else "#8895A6")
    png = tmp("main-%d.png" % rid)
    logo = glyph_png("brand", 50)
    render(W, H, [m, (logo, 20, 11)], png)
    bmp24 = tmp("main-%d.bmp" % rid)
    keyed_bmp(png, bmp24, GREEN_KEY, "#000000")
    to_8bit(bmp24, out(fname))
    note(rid, {708: "IDB_SKIN_MAIN_XP", 707: "IDB_SKIN_MAIN_VISTA", 709: "IDB_SKIN_MAIN_CLASSIC"}[rid],
         "BITMAP", fname, purpose)


def page_skin():
    W, H = PAGE_W, PAGE_H
    m = Mvg()
    m.rrect(0, 0, W - 1, H - 1, 10, fill=PAGE_FACE, stroke="#6F8DB5", sw=1)
    m.rrect(1, 1, W - 2, 30, 9, fill=PAGE_TOP)
    m.rect(1, 12, W - 2, 104, fill=vgrad(PAGE_TOP, PAGE_FACE, 12, 104))
    m.line([(12, H - 26), (W - 12, H - 26)], "#D5DFEB", sw=1)
    m.text(14, H - 9, "Veltra 2008", COND_B, 10, "#A9B9CC")
    png = tmp("page.png")
    mark = faded_png(glyph_png("brand", 56), 0.06)
    render(W, H, [m, (mark, W - 68, H - 86)], png)
    bmp24 = tmp("page.bmp")
    keyed_bmp(png, bmp24, GREEN_KEY, mix("#1A4A8C", "#0D2850", 0.5))
    to_8bit(bmp24, out("skin_page.bmp"))
    # the animations (AutoTune at (100, 180), hardware at (200, 120), 480 x 50 each) paint their
    # own 0xF9F9F9 background: the face under them must be exactly that colour
    w, h, bits, rgb = read_bmp(out("skin_page.bmp"))
    face = bytes(hex_rgb(PAGE_FACE))
    for x0, y0, x1, y1 in ((100, 180, 580, 230), (200, 120, w - 3, 170)):
        for y in range(y0, y1):
            for x in range(x0, x1):
                if rgb[(y * w + x) * 3:(y * w + x) * 3 + 3] != face:
                    sys.exit("skin_page.bmp: (%d, %d) is not the face colour" % (x, y))
    note(417, "IDB_SKIN_PAGE", "BITMAP", "skin_page.bmp", "face of every title and item page")


def help_skin():
    W, H = HELP_W, HELP_H
    m = Mvg()
    m.rrect(-30, 0, W - 1, H - 1, 14, fill=vgrad("#FFFFFF", "#E6EFFA", 0, H), stroke="#3F5F8C", sw=1)
    m.rect(0, 1, 27, H - 2, fill=hgrad("#2C6CC0", "#123F7A", 0, 27))
    m.line([(27.5, 1), (27.5, H - 2)], "#0A2A55", sw=1)
    m.line([(28.5, 1), (28.5, H - 2)], "#FFFFFF", sw=1, op=0.8)
    m.parts.append("push graphic-context font '%s' font-size 13 fill '#FFFFFF' "
                   "translate 19,%d rotate -90 text 0,0 'Ayuda de Veltra' pop graphic-context"
                   % (COND_B, H - 16))
    m.line([(36, 20), (190, 20)], "#B7C8DD", sw=1)
    png = tmp("help.png")
    render(W, H, [m, (glyph_png("help_mark", 20), 4, 6)], png)
    bmp24 = tmp("help.bmp")
    keyed_bmp(png, bmp24, GREEN_KEY, "#4A5566")
    to_8bit(bmp24, out("skin_help.bmp"))
    note(450, "IDB_SKIN_HELP", "BITMAP", "skin_help.bmp", "sliding help panel")


def splash():
    W, H = 480, 300
    m = Mvg()
    m.rrect(0, 0, W - 1, H - 1, 18, fill=vgrad("#2B6FC4", "#0A2448", 0, H), stroke="#050A12", sw=1)
    m.rrect(3, 2, W - 4, 120, 16, fill=vgrad("#8CC0F5", "#3A7DD2", 2, 120), op=0.55)
    m.ellipse(330, 300, 300, 110, fill="#4A93EA", op=0.18)
    m.ellipse(150, 330, 320, 90, fill="#FFFFFF", op=0.05)
    m.text(172, 113, "Veltra", SANS_B, 58, "#06182F", op=0.5)
    m.text(170, 110, "Veltra", SANS_B, 58, "#FFFFFF")
    m.text(172, 163, "2008", COND_B, 46, "#06182F", op=0.5)
    m.text(170, 160, "2008", COND_B, 46, "#FFC24D")
    m.text(172, 190, "Optimización y mantenimiento del sistema", COND, 13.5, "#DCEBFF")
    m.rrect(30, 226, W - 30, 236, 5, fill="#06182F", op=0.55)
    m.rrect(31, 227, 31 + (W - 62) * 0.62, 235, 4, fill=vgrad("#B6F08C", "#3E9E1E", 227, 235))
    m.text(30, 256, "Cargando los componentes del programa…", COND, 11, "#BFD6F2")
    text_w = text_width("Versión 6.0", COND_B, 11)
    m.text(W - 30 - text_w, 256, "Versión 6.0", COND_B, 11, "#FFFFFF")
    m.text(30, 284, "© 2008 Orvanti. Todos los derechos reservados.", COND, 10, "#8FAED6")
    png = tmp("splash.png")
    render(W, H, [m, (glyph_png("brand", 128), 26, 40)], png)
    keyed_bmp(png, out("splash.bmp"), MAGENTA_KEY, "#1A2A40")
    note(141, "IDB_SPLASH", "BITMAP", "splash.bmp", "splash window")


# ------------------------------------------------------------------ buttons

TAB_STATES = ("normal", "hover", "selected")


def tab_button(label, glyph, w, state):
    h = TAB_H
    m = Mvg()
    if state == "selected":
        m.rrect(0, 0, w - 1, h + 10, 7, fill=vgrad("#FFFFFF", PAGE_TOP, 0, h), stroke="#8FA9C9", sw=1)
        m.rect(1, h - 1, w - 2, h, fill=PAGE_TOP)
        ink, shadow = "#12325C", None
    else:
        hover = state == "hover"
        m.rrect(0, 0, w - 1, h + 10, 7, fill="#071830")
        m.rrect(1, 1, w - 2, h + 10, 6, fill=vgrad("#3D7BCB" if hover else "#2C62AA",
                                                   "#1F569C" if hover else "#143C72", 1, h))
        m.rrect(2, 2, w - 3, 18, 5, fill=vgrad("#B4D6FA" if hover else "#78A8E6",
                                               "#5B94DC" if hover else "#3B72BD", 2, 18))
        if hover:
            m.rect(1, h - 4, w - 2, h - 1, fill=vgrad("#FFD27A", "#F08A12", h - 4, h - 1))
        ink, shadow = "#FFFFFF", "#061530"
    layers = [m]
    t = Mvg()
    if isinstance(label, tuple):       # two lines with the picture on the left
        layers.append((glyph_png(glyph, 16), 5, 10))
        for i, line in enumerate(label):
            size = fit_size(line, COND_B, 10.5, w - 28)
            text_center(t, 24 + (w - 28) / 2.0, 17 + 12 * i, line, COND_B, size, ink, shadow)
    else:
        layers.append((glyph_png(glyph, 16), (w - 16) // 2, 4))
        size = fit_size(label, COND_B, 10.5, w - 8)
        text_center(t, w / 2.0, 32, label, COND_B, size, ink, shadow)
    layers.append(t)
    png = tmp("tab-%s-%s.png" % (glyph, state))
    render(w, h, layers, png)
    return png


TOPIC_BUTTONS = [
    # name, label, glyph, width, (normal id, hover id, selected id), what it is
    ("autotune", "Autosintonizar", "autotune", 90, (409, 332, 408), "topic button AutoTune"),
    ("sysinfo", ("Información", "del Sistema"), "info", 92, (410, 412, 411), "topic button System information"),
    ("optimize", "Optimización", "optimize", 90, (413, 415, 414), "topic button Optimization"),
    ("customize", "Personalización", "customize", 90, (418, 419, 422), "topic button Customization"),
    ("maintenance", "Mantenimiento", "wrench", 90, (434, 435, 436), "topic button Maintenance"),
    ("options", "Opciones", "options", 90, (426, 427, 428), "topic button Options"),
    ("help", "Ayuda", "help_mark", 80, (429, 430, 431), "topic button Help"),
]


def topic_buttons():
    for name, label, glyph, w, ids, what in TOPIC_BUTTONS:
        for state, rid in zip(TAB_STATES, ids):
            fname = "tab_%s_%s.bmp" % (name, state)
            keyed_bmp(tab_button(label, glyph, w, state), out(fname), SILVER_KEY, TAB_BAND)
            sym = "IDB_TAB_%s_%s" % (name.upper(), state.upper())
            extra = " (also its pressed and disabled state)" if state == "selected" else ""
            note(rid, sym, "BITMAP", fname, "%s, %s%s" % (what, state, extra))


BUTTON_STATES = ("normal", "hover", "pressed", "disabled")

STYLES = {
    "blue": dict(border="#173F75", body=("#4F8AD6", "#1F4F95"), gloss=("#B4D5F8", "#5E97DE"),
                 hbody=("#72ABEF", "#2E68B8"), hgloss=("#D6EAFF", "#7FB3F0")),
    "green": dict(border="#1B5A0A", body=("#6CC93A", "#2E8A16"), gloss=("#D2F5B4", "#79CF48"),
                  hbody=("#8FE05C", "#3FA022"), hgloss=("#E6FFD0", "#9BE06A")),
}


def push_button(label, glyph, w, h, state, style="blue", size=11.0):
    st = STYLES[style]
    r = 6 if h < 36 else 8
    m = Mvg()
    ink, shadow, off = "#FFFFFF", "#061530", 0
    if state == "disabled":
        m.rrect(0, 0, w - 1, h - 1, r, fill=vgrad("#EEF1F5", "#C9D1DB", 0, h), stroke="#A3ADBA", sw=1)
        ink, shadow = "#8C96A3", None
    elif state == "pressed":
        m.rrect(0, 0, w - 1, h - 1, r, fill=st["border"])
        m.rrect(1, 1, w - 2, h - 2, r - 1, fill=vgrad(st["body"][1], st["body"][0], 1, h))
        m.rrect(1, 1, w - 2, 4, r - 1, fill="#000000", op=0.18)
        off = 1
    else:
        hover = state == "hover"
        if hover:
            m.rrect(0, 0, w - 1, h - 1, r, fill="#E07A0C")
            m.rrect(1.5, 1.5, w - 2.5, h - 2.5, r - 1, fill=st["border"])
        else:
            m.rrect(0, 0, w - 1, h - 1, r, fill=st["border"])
        body = st["hbody"] if hover else st["body"]
        gl = st["hgloss"] if hover else st["gloss"]
        inset = 2.5 if hover else 1
        m.rrect(inset, inset, w - 1 - inset, h - 1 - inset, r - 1, fill=vgrad(body[0], body[1], 1, h))
        # the gloss fades into the body at half height, so no edge runs through the label
        mid = mix(mix(body[0], body[1], 0.5), "#FFFFFF", 0.1)
        m.rrect(inset + 1, inset + 0.5, w - 2 - inset, h / 2.0, r - 2, fill=vgrad(gl[0], mid, inset, h / 2.0))
    layers = [m]
    t = Mvg()
    isz = min(22, h - 10)
    text_x0 = 6
    if glyph:
        layers.append((glyph_png(glyph, isz, faded=(state == "disabled")), 7 + off, (h - isz) // 2 + off))
        text_x0 = 7 + isz + 4
    avail = w - text_x0 - 6
    fs = fit_size(label, COND_B, size, avail, smallest=size - 1.5)
    if text_width(label, COND_B, fs) <= avail:
        text_center(t, text_x0 + avail / 2.0 + off, h / 2.0 + fs * 0.36 + off, label, COND_B, fs, ink, shadow)
    else:
        a, b = split_two(label)
        fs = min(fit_size(a, COND_B, size - 0.5, avail), fit_size(b, COND_B, size - 0.5, avail))
        for i, line in enumerate((a, b)):
            base = h / 2.0 - 1.5 + fs * (i * 1.05) + off
            text_center(t, text_x0 + avail / 2.0 + off, base, line, COND_B, fs, ink, shadow)
    layers.append(t)
    png = tmp("btn-%s-%s-%s-%d.png" % (glyph, state, style, w))
    render(w, h, layers, png)
    return png


PAGE_BUTTONS = [
    # name, label, glyph, w, h, style, ids in creation order (normal, hover, pressed, disabled), use
    ("autotune", "Autosintonizar", "autotune", 170, 40, "green", (355, 358, 359, 357),
     "AutoTune start button (AutoTune page)"),
    ("apply", "Aplicar", "check", 100, 28, "blue", (376, 374, 377, 375), "apply button of the tweak pages"),
    ("undo", "Deshacer", "undo", 100, 28, "blue", (379, 381, 380, 382), "undo button of the tweak pages"),
    ("refresh", "Actualizar", "refresh", 112, 30, "blue", (445, 447, 446, 448),
     "refresh button (OS, hardware and process pages)"),
    ("save", "Guardar", "floppy", 112, 30, "blue", (478, 480, 481, 479), "save button (Options page)"),
    ("process", "Procesos", "processes", 120, 28, "blue", (510, 512, 513, 511), "process table button (process page)"),
    ("module", "Módulos", "module_cube", 120, 28, "blue", (514, 516, 517, 515), "module table button (process page)"),
    ("disk_analyse", "Analizar", "chart", 112, 30, "blue", (5110, 5111, 5112, 5113), "analyse button (disk page)"),
    ("disk_check", "Comprobar", "magnifier", 112, 30, "blue", (5114, 5115, 5116, 5117), "check button (disk page)"),
    ("disk_defrag", "Desfragmentar", "disk_manager", 130, 30, "blue", (5118, 5119, 5120, 5121),
     "defragment button (disk page)"),
    ("disk_cancel", "Cancelar", "undo", 112, 30, "blue", (5122, 5123, 5124, 5125), "cancel button (disk page)"),
]

# The launcher buttons of the local tools page: four bitmaps from a base id, created in the
# order base, base + 2, base + 3, base + 1.
TOOL_BUTTONS = [
    ("startup", "Administrador de inicio", "power", 558),
    ("disks", "Administrador de discos", "disk_manager", 562),
    ("certificates", "Certificados", "certificate", 566),
    ("regedit", "Editor del registro", "cubes", 570),
    ("perfmon", "Monitor de rendimiento", "perf", 574),
    ("users", "Usuarios y grupos", "people", 578),
    ("grouppolicy", "Directiva de grupo", "policy", 582),
    ("rsop", "Directiva resultante", "policy_result", 586),
    ("secpol", "Seguridad local", "shield", 590),
]


def page_buttons():
    for name, label, glyph, w, h, style, ids, what in PAGE_BUTTONS:
        size = 13 if h >= 36 else 11
        for state, rid in zip(BUTTON_STATES, ids):
            fname = "btn_%s_%s.bmp" % (name, state)
            keyed_bmp(push_button(label, glyph, w, h, state, style, size), out(fname), MAGENTA_KEY, PAGE_FACE)
            note(rid, "IDB_BTN_%s_%s" % (name.upper(), state.upper()), "BITMAP", fname, "%s, %s" % (what, state))
    for name, label, glyph, base in TOOL_BUTTONS:
        ids = (base, base + 2, base + 3, base + 1)
        for state, rid in zip(BUTTON_STATES, ids):
            fname = "tool_%s_%s.bmp" % (name, state)
            keyed_bmp(push_button(label, glyph, 140, 30, state, "blue", 10.5), out(fname), MAGENTA_KEY, PAGE_FACE)
            note(rid, "IDB_TOOL_%s_%s" % (name.upper(), state.upper()), "BITMAP", fname,
                 "local tools page: %s, %s" % (label, state))


def caption_buttons():
    for kind, rid, sym, what in (("close", 432, "IDB_BTN_CLOSE", "close button (main window and help panel)"),
                                 ("minimize", 433, "IDB_BTN_MINIMIZE", "minimise button (main window)")):
        size = 22
        m = Mvg(4 * size / 22.0)
        if kind == "close":
            c1, c2, rim = "#F58A7C", "#B3231A", "#4E0C07"
        else:
            c1, c2, rim = "#8CC0F5", "#1D58AA", "#0A2448"
        m.circle(11, 11, 10.7, fill=rim)
        m.circle(11, 11, 9.5, fill=vgrad(c1, c2, 1, 21))
        m.ellipse(11, 6.6, 6.6, 3.8, fill="#FFFFFF", op=0.45)
        if kind == "close":
            m.line([(7.5, 7.5), (14.5, 14.5)], "#FFFFFF", sw=2.4)
            m.line([(14.5, 7.5), (7.5, 14.5)], "#FFFFFF", sw=2.4)
        else:
            m.line([(6.8, 13.6), (15.2, 13.6)], "#FFFFFF", sw=2.6)
        png = tmp("caption-%s.png" % kind)
        render(4 * size, 4 * size, [m], png)
        run([png, "-filter", "box", "-resize", "%dx%d" % (size, size), "PNG32:" + png])
        fname = "btn_%s.bmp" % kind
        keyed_bmp(png, out(fname), GREEN_KEY, rim)
        note(rid, sym, "BITMAP", fname, what + ", all four states")


def back_button():
    size = 28
    m = Mvg(4 * size / 48.0)
    m.circle(24, 24, 23, fill="#123F7A")
    m.circle(24, 24, 21, fill=vgrad("#7DB5F5", "#1D58AA", 3, 45))
    m.ellipse(24, 14, 15, 8, fill="#FFFFFF", op=0.4)
    glyphs.arrow_left(m.sub(0.62, 9, 9))
    png = tmp("back.png")
    render(4 * size, 4 * size, [m], png)
    run([png, "-filter", "box", "-resize", "%dx%d" % (size, size), "PNG32:" + png])
    keyed_bmp(png, out("btn_back.bmp"), MAGENTA_KEY, PAGE_FACE)
    note(236, "IDB_BTN_BACK", "BITMAP", "btn_back.bmp", "back button of the pages, all four states")


def small_bitmaps():
    keyed_bmp(glyph_png("computer", 16), out("tree_computer.bmp"), MAGENTA_KEY, "#FFFFFF")
    note(204, "IDB_TREE_COMPUTER", "BITMAP", "tree_computer.bmp", "root image of the hardware tree")
    W, H = 200, 120
    m = Mvg()
    m.rect(0, 0, W - 1, H - 1, fill=vgrad("#1C2430", "#050709", 0, H))
    m.ellipse(100, 140, 120, 50, fill="#F39A1E", op=0.18)
    m.ellipse(100, 145, 80, 40, fill="#FFD24A", op=0.15)
    m.text(104, 52, "CPU", SANS_B, 30, "#FFFFFF")
    m.text(104, 72, "Prueba de", COND, 12, "#9DB6D6")
    m.text(104, 87, "funcionamiento", COND, 12, "#9DB6D6")
    m.rect(0, 0, W - 1, H - 1, stroke="#3A4656", sw=1)
    png = tmp("burnin.png")
    render(W, H, [m, (glyph_png("chip", 76), 18, 20)], png)
    plain_bmp(png, out("burnin_cpu.bmp"), "#000000")
    note(240, "IDB_BURNIN_PICTURE", "BITMAP", "burnin_cpu.bmp", "CPU burn-in page picture, shown while no test runs")


# ------------------------------------------------------------------ icons and banner images

def icon(name, fname, **kw):
    write_ico([glyph_png(name, s, **kw) for s in (16, 32, 48)], out(fname))


ITEM_ICONS = [
    (229, "IDI_ITEM_BENCHMARK", "chart", "item_benchmark.ico", "topic item Banco de pruebas (AutoTune page)"),
    (228, "IDI_ITEM_BACKUP", "backup", "item_backup.ico", "topic item backup and restore (Maintenance)"),
    (389, "IDI_ITEM_CLEANER", "recycle_bin", "item_cleaner.ico", "topic item junk cleaner (Maintenance)"),
    (443, "IDI_ITEM_LOCALTOOLS", "wrench", "item_localtools.ico", "topic item local system tools (Maintenance)"),
    (441, "IDI_ITEM_OS", "window", "item_os.ico", "topic item operating system (System information)"),
    (442, "IDI_ITEM_COMPUTER", "computer", "item_computer.ico", "topic item computer (System information)"),
    (233, "IDI_ITEM_HARDWARE", "chip", "item_hardware.ico", "topic item hardware (System information)"),
    (232, "IDI_ITEM_NETWORK", "globe", "item_network.ico", "topic item network (System information)"),
    (444, "IDI_ITEM_PROCESSES", "proc_list", "item_processes.ico", "topic item processes (System information)"),
    (900, "IDI_ITEM_REGISTRY", "cubes", "item_registry.ico", "topic item registry optimizer (Optimization)"),
    (901, "IDI_ITEM_HARDDISK", "disk_manager", "item_harddisk.ico", "topic item hard disk (Optimization)"),
    (902, "IDI_ITEM_TWEAKS", "processes", "item_tweaks.ico", "topic item performance tweaks (Optimization)"),
    (903, "IDI_ITEM_OPTTOOLS", "toolbox", "item_opttools.ico", "topic item optimization tools (Optimization)"),
    (904, "IDI_ITEM_DESKTOP", "palette", "item_desktop.ico", "topic item user interface (Customization)"),
    (905, "IDI_ITEM_SYSTEM", "gear", "item_system.ico", "topic item system (Customization)"),
    (906, "IDI_ITEM_LOGON", "people", "item_logon.ico", "topic item log on and off (Customization)"),
    (907, "IDI_ITEM_CUSTNET", "globe", "item_custnet.ico", "topic item network (Customization)"),
    (908, "IDI_ITEM_SECURITY", "shield", "item_security.ico", "topic item security (Customization)"),
    (909, "IDI_ITEM_MISC", "play", "item_misc.ico", "topic item miscellaneous (Customization)"),
    (910, "IDI_ITEM_FREEMEM", "chip", "item_freemem.ico", "topic item free memory (optimization tools)"),
    (911, "IDI_ITEM_BURNIN", "perf", "item_burnin.ico", "topic item CPU burn-in test (optimization tools)"),
    (912, "IDI_ITEM_UNINSTALL", "module_cube", "item_uninstall.ico", "topic item program uninstaller (optimization tools)"),
    (913, "IDI_ITEM_NETREPAIR", "refresh", "item_netrepair.ico", "topic item network repair (optimization tools)"),
]

BANNERS = [
    (226, "IDR_PNG_BANNER_AUTOTUNE", "autotune", "banner_autotune.png", "banner image of the AutoTune and benchmark pages"),
    (604, "IDR_PNG_BANNER_MAINTENANCE", "toolbox", "banner_maintenance.png", "banner image of the Maintenance pages"),
    (605, "IDR_PNG_BANNER_OPTIMIZE", "rocket", "banner_optimize.png", "banner image of the Optimization pages"),
    (606, "IDR_PNG_BANNER_OPTIONS", "gear", "banner_options.png", "banner image of the Options page"),
    (607, "IDR_PNG_BANNER_SYSINFO", "sysinfo", "banner_sysinfo.png", "banner image of the System information pages"),
    (608, "IDR_PNG_BANNER_CUSTOMIZE", "palette", "banner_customize.png", "banner image of the Customization pages"),
]


def icons():
    icon("brand", "veltra.ico")
    note(154, "IDI_VELTRA", "ICON", "veltra.ico", "window icon (main window, class VLT6_APP)")
    for i in range(5):
        fname = "tray_%d.ico" % (i + 1)
        icon("brand", fname, charge=i / 4.0, glow=i / 4.0)
        what = "tray icon at rest and first animation frame" if i == 0 else "tray animation frame %d" % (i + 1)
        note(155 + i, "IDI_TRAY_%d" % (i + 1), "ICON", fname, what)
    for rid, sym, glyph, fname, what in ITEM_ICONS:
        icon(glyph, fname)
        note(rid, sym, "ICON", fname, what)
    for rid, sym, glyph, fname, what in BANNERS:
        run([glyph_png(glyph, 52), "-strip", "-define", "png:exclude-chunks=date,time", "PNG32:" + out(fname)])
        note(rid, sym, "PNG", fname, what)


# ------------------------------------------------------------------ animations

def anim_autotune():
    """A gauge whose needle swings while glossy blocks run along a track."""
    W, H = 480, 50
    frames = []
    n = 24
    for f in range(n):
        t = f / float(n)
        m = Mvg()
        m.rrect(62, 16, 472, 34, 9, fill=vgrad("#C9D5E3", "#EEF2F7", 16, 34), stroke="#8FA3BC", sw=1)
        track = 410 - 8
        for k in range(3):
            x = 66 + ((t + k / 3.0) % 1.0) * (track + 60) - 60
            x0, x1 = max(66, x), min(468, x + 60)
            if x1 - x0 > 4:
                m.rrect(x0, 19, x1, 31, 6, fill=vgrad("#8CC4FF", "#1D58AA", 19, 31))
                m.rrect(x0 + 2, 20, x1 - 2, 25, 3, fill="#FFFFFF", op=0.45)
        swing = 0.5 - 0.5 * math.cos(2 * math.pi * t)
        needle = 165 + swing * 210
        png = tmp("at-%02d.png" % f)
        render(W, H, [m, (glyph_png("gauge", 46, needle=round(needle, 1)), 6, 2)], png, bg=PAGE_FACE)
        frames.append(png)
    write_gif(frames, 6, out("anim_autotune.gif"))
    note(612, "IDR_GIF_AUTOTUNE", "GIF", "anim_autotune.gif", "animation of the AutoTune analysis (AutoTune page)")


def anim_hardware():
    """A chip and a row of lights with a green light that sweeps to and fro. The control stands at
    x = 200 of a 666 pixel wide page, so only its first 450 pixels or so are seen: the picture
    keeps to them and leaves the rest plain."""
    W, H = 480, 50
    count = 15
    path = list(range(count)) + list(range(count - 2, 0, -1))
    frames = []
    for f, pos in enumerate(path):
        m = Mvg()
        m.line([(50, 25), (440, 25)], "#9FB1C6", sw=2)
        for i in range(count):
            x = 60 + i * 25.5
            d = abs(i - pos)
            lit = max(0.0, 1.0 - d / 3.0)
            top = mix("#D5DEE8", "#C8FF9E", lit)
            bottom = mix("#8EA0B6", "#2E9E12", lit)
            m.rrect(x, 16, x + 17, 34, 3, fill=vgrad(top, bottom, 16, 34), stroke=mix("#5E6E82", "#1B5A0A", lit), sw=1)
            m.rrect(x + 2, 17.5, x + 15, 23, 2, fill="#FFFFFF", op=0.5)
        png = tmp("hw-%02d.png" % f)
        render(W, H, [m, (glyph_png("chip", 44), 4, 3)], png, bg=PAGE_FACE)
        frames.append(png)
    write_gif(frames, 5, out("anim_hardware.gif"))
    note(621, "IDR_GIF_HARDWARE", "GIF", "anim_hardware.gif", "animation while the hardware tree is built (hardware page)")


# ------------------------------------------------------------------ resource script

def write_rc():
    lines = ["#pragma code_page(1252)",
             "// The pictures of the Veltra skin. Written by art/make-art.sh together with the",
             "// pictures; change the drawing script and run it again rather than editing this file.",
             "// Every ICON resource of the program belongs here: windres numbers icon images per",
             "// script, so icons in a second script would collide with these at link time.",
             '#include "resource.h"',
             ""]
    for rtype in ("BITMAP", "ICON", "PNG", "GIF"):
        entries = sorted((e for e in MANIFEST if e[2] == rtype), key=lambda e: e[0])
        for rid, sym, _, fname, what in entries:
            lines.append("%-32s %-6s \"art/%s\"  // %s" % (sym, rtype, fname, what))
        lines.append("")
    with open(os.path.join(HERE, "..", "art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def check_ids():
    """Every symbol must be defined in resource.h with its number, and no number may be used
    twice for the same resource type."""
    defined = {}
    with open(os.path.join(HERE, "..", "resource.h"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and parts[0] == "#define":
                defined[parts[1]] = parts[2]
    seen = set()
    for rid, sym, rtype, fname, what in MANIFEST:
        if os.environ.get("ART_PRINT_IDS"):
            print("#define %-32s %-5d // %s" % (sym, rid, what))
            continue
        if defined.get(sym) != str(rid):
            sys.exit("resource.h: %s should be %d (found %s)" % (sym, rid, defined.get(sym)))
        if (rtype, rid) in seen:
            sys.exit("%s %d is used twice" % (rtype, rid))
        seen.add((rtype, rid))


def check_bitmaps():
    keys = {}
    for rid, sym, rtype, fname, what in MANIFEST:
        if rtype != "BITMAP" or fname == "burnin_cpu.bmp":
            continue
        if fname.startswith(("skin_", "btn_close", "btn_minimize")):
            key = GREEN_KEY
        elif fname.startswith("tab_"):
            key = SILVER_KEY
        else:
            key = MAGENTA_KEY
        keys[fname] = key
    for fname, key in sorted(keys.items()):
        w, h, bits, nkey, box = check_keyed(out(fname), key)
        # a skinned window takes the size of its outline's bounding box, so skins must fill theirs
        if fname.startswith(("skin_", "splash")) and box != (0, 0, w, h):
            sys.exit("%s: drawn part %s does not fill the %dx%d bitmap" % (fname, box, w, h))


def help_text(sid):
    """A text of the string table, with its line breaks."""
    with open(os.path.join(HERE, "..", "strings.rc"), encoding="utf-8") as f:
        for line in f:
            parts = line.strip().split(" ", 1)
            if parts[0] == str(sid):
                return parts[1].strip().strip('"').replace("\\n", "\n")
    return ""


def main():
    try:
        for rid in (708, 707, 709):
            main_skin(rid)
        page_skin()
        help_skin()
        splash()
        caption_buttons()
        topic_buttons()
        page_buttons()
        back_button()
        small_bitmaps()
        icons()
        anim_autotune()
        anim_hardware()
        check_bitmaps()
        check_ids()
        write_rc()
        docs = os.path.join(HERE, "..", "..", "docs")
        os.makedirs(docs, exist_ok=True)
        sheet.contact_sheet(MANIFEST, HERE, TMP, os.path.join(docs, "art-sheet.png"))
        sheet.mockup(HERE, TMP, os.path.join(docs, "main-window-mockup.png"), help_text(133))
    finally:
        shutil.rmtree(TMP, ignore_errors=True)


if __name__ == "__main__":
    main()
