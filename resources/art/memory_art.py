#!/usr/bin/env python3
"""Draws the pictures of the free-memory page and the memory monitor bar into this folder and
writes ../memory_art.rc, the resource script that names them. Shares the drawing helpers of
art.py; run it with `python3 memory_art.py` from this folder (needs /usr/bin/convert).

The bar is 272 x 64. Closed, only its left 56 pixels stand on screen: the indicator (or, opened,
the button that closes it) at (8, 12). Opened, the rest shows the totals, the available-memory
bar at (62, 42), 120 x 10, and the free (212, 6), restore (242, 6) and mark (227, 36) buttons, 22 x 22.
"""
import os
import shutil

import art
from art import MAGENTA_KEY, GREEN_KEY, PAGE_FACE, push_button, glyph_png, out, tmp
from painter import Mvg, keyed_bmp, render, vgrad, mix

ENTRIES = []
BAR_W, BAR_H, STRIP = 272, 64, 56
BAR_FACE = "#17355E"


def note(sym, fname, what):
    ENTRIES.append((sym, fname, what))


def free_button():
    ids = ("IDB_BTN_FREEMEM_NORMAL", "IDB_BTN_FREEMEM_HOVER", "IDB_BTN_FREEMEM_PRESSED", "IDB_BTN_FREEMEM_DISABLED")
    for state, sym in zip(art.BUTTON_STATES, ids):
        fname = "btn_freemem_%s.bmp" % state
        keyed_bmp(push_button("Liberar memoria", "chip", 150, 32, state, "green", 11.5), out(fname), MAGENTA_KEY, PAGE_FACE)
        note(sym, fname, '"Liberar memoria" button (free-memory page), %s' % state)


def bar_skin():
    m = Mvg()
    m.rrect(0, 0, BAR_W + 20, BAR_H - 1, 12, fill=vgrad("#2F6BB8", BAR_FACE, 0, BAR_H), stroke="#07172E", sw=1)
    m.rrect(2, 2, BAR_W + 20, BAR_H / 2.0, 10, fill="#FFFFFF", op=0.12)
    m.line([(STRIP - 0.5, 6), (STRIP - 0.5, BAR_H - 7)], "#0A1F3C", sw=1)
    m.line([(STRIP + 0.5, 6), (STRIP + 0.5, BAR_H - 7)], "#FFFFFF", sw=1, op=0.25)
    # the well of the available-memory bar
    m.rect(61, 41, 183, 53, fill="#07172E")
    png = tmp("memmon-skin.png")
    render(BAR_W, BAR_H, [m], png)
    keyed_bmp(png, out("memmon_skin.bmp"), GREEN_KEY, "#0A1F3C")
    note("IDB_MEMMON_SKIN", "memmon_skin.bmp", "memory monitor bar")


def round_button(fname, sym, what, size, c1, c2, mark):
    m = Mvg(4.0)
    r = size / 2.0
    m.circle(r, r, r - 0.3, fill="#07172E")
    m.circle(r, r, r - 1.6, fill=vgrad(c1, c2, 1, size - 1))
    m.ellipse(r, r * 0.55, r * 0.62, r * 0.32, fill="#FFFFFF", op=0.45)
    k = size / 40.0
    if mark == "up":
        m.poly([(r, 9 * k), (r + 9 * k, 21 * k), (r - 9 * k, 21 * k)], fill="#FFFFFF")
        m.rect(r - 3.5 * k, 21 * k, r + 3.5 * k, 31 * k, fill="#FFFFFF")
    elif mark == "mid":
        m.rect(r - 10 * k, r - 3 * k, r + 10 * k, r + 3 * k, fill="#FFFFFF")
    elif mark == "down":
        m.poly([(r, 31 * k), (r + 9 * k, 19 * k), (r - 9 * k, 19 * k)], fill="#FFFFFF")
        m.rect(r - 3.5 * k, 9 * k, r + 3.5 * k, 19 * k, fill="#FFFFFF")
    elif mark == "right":
        m.poly([(r + 9 * k, r), (r - 5 * k, r - 10 * k), (r - 5 * k, r + 10 * k)], fill="#FFFFFF")
    elif mark == "window":
        m.rect(r - 10 * k, r - 8 * k, r + 10 * k, r + 9 * k, fill="#FFFFFF")
        m.rect(r - 8 * k, r - 3 * k, r + 8 * k, r + 7 * k, fill=c2)
    elif mark == "dot":
        m.circle(r, r, 5 * k, fill="#FFFFFF")
    elif mark == "bolt":
        m.poly([(r + 2 * k, 6 * k), (r - 8 * k, 22 * k), (r, 22 * k), (r - 3 * k, 34 * k), (r + 8 * k, 17 * k),
                (r, 17 * k)], fill="#FFFFFF")
    big = tmp("round-%s.png" % fname)
    render(size * 4, size * 4, [m], big)
    small = tmp("round-small-%s.png" % fname)
    art.run([big, "-filter", "box", "-resize", "%dx%d" % (size, size), "PNG32:" + small])
    keyed_bmp(small, out(fname), MAGENTA_KEY, BAR_FACE)
    note(sym, fname, what)


def bar_buttons():
    round_button("memmon_ind_high.bmp", "IDB_MEMMON_IND_HIGH", "monitor indicator, more than 60 % available",
                 40, "#8FE05C", "#2E8A16", "up")
    round_button("memmon_ind_mid.bmp", "IDB_MEMMON_IND_MID", "monitor indicator, 30 % to 60 % available",
                 40, "#FFD36B", "#D08A0C", "mid")
    round_button("memmon_ind_low.bmp", "IDB_MEMMON_IND_LOW", "monitor indicator, 30 % and less available",
                 40, "#F58A7C", "#B3231A", "down")
    round_button("memmon_collapse.bmp", "IDB_MEMMON_COLLAPSE", "monitor: slide back in", 40, "#8CC0F5", "#1D58AA",
                 "right")
    round_button("memmon_restore.bmp", "IDB_MEMMON_RESTORE", "monitor: show the main window", 22, "#8CC0F5",
                 "#1D58AA", "window")
    round_button("memmon_mark.bmp", "IDB_MEMMON_MARK", "monitor: mark", 22, "#C9D6E6", "#6F85A3", "dot")
    colours = {"normal": ("#8FE05C", "#2E8A16"), "hover": ("#B4F08C", "#3FA022"),
               "pressed": ("#2E8A16", "#6CC93A"), "disabled": ("#D5DCE4", "#8C96A3")}
    for state in art.BUTTON_STATES:
        c1, c2 = colours[state]
        round_button("memmon_free_%s.bmp" % state, "IDB_MEMMON_FREE_%s" % state.upper(),
                     "monitor: free memory, %s" % state, 22, c1, c2, "bolt")


def write_rc():
    lines = ["#pragma code_page(1252)",
             "// Pictures of the free-memory page and the memory monitor bar. Written by",
             "// art/memory_art.py together with the pictures; change the script and run it again.",
             '#include "resource.h"', ""]
    for sym, fname, what in ENTRIES:
        lines.append("%-32s BITMAP \"art/%s\"  // %s" % (sym, fname, what))
    lines.append("")
    with open(os.path.join(art.HERE, "..", "memory_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    try:
        free_button()
        bar_skin()
        bar_buttons()
        write_rc()
    finally:
        shutil.rmtree(art.TMP, ignore_errors=True)


if __name__ == "__main__":
    main()
