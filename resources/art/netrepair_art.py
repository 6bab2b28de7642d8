#!/usr/bin/env python3
"""Draws the button of the network repair page ("Reparar red", 150 x 32) into this folder and
writes ../netrepair_art.rc, the resource script that names its four bitmaps. Shares the drawing
helpers of art.py; run it with `python3 netrepair_art.py` from this folder (needs /usr/bin/convert).
"""
import os
import shutil

import art
from art import MAGENTA_KEY, PAGE_FACE, push_button, out
from painter import keyed_bmp

ENTRIES = []


def repair_button():
    for state in art.BUTTON_STATES:
        fname = "btn_netrepair_%s.bmp" % state
        keyed_bmp(push_button("Reparar red", "refresh", 150, 32, state, "green", 11.5), out(fname), MAGENTA_KEY,
                  PAGE_FACE)
        ENTRIES.append(("IDB_BTN_NETREPAIR_%s" % state.upper(), fname,
                        '"Reparar red" button (network repair page), %s' % state))


def write_rc():
    lines = ["#pragma code_page(1252)",
             "// The button of the network repair page. Written by art/netrepair_art.py together with",
             "// the pictures; change the script and run it again.",
             '#include "resource.h"', ""]
    for sym, fname, what in ENTRIES:
        lines.append("%-32s BITMAP \"art/%s\"  // %s" % (sym, fname, what))
    lines.append("")
    with open(os.path.join(art.HERE, "..", "netrepair_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    try:
        repair_button()
        write_rc()
    finally:
        shutil.rmtree(art.TMP, ignore_errors=True)


if __name__ == "__main__":
    main()
