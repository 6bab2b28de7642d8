#!/usr/bin/env python3
"""Draws the buttons of the registry optimizer page into this folder and writes
../registry_art.rc, the resource script that names them. Shares the drawing helpers of art.py; run
it with `python3 registry_art.py` from this folder (needs /usr/bin/convert).
"""
import os
import shutil

import art
from art import MAGENTA_KEY, PAGE_FACE, push_button, out
from painter import keyed_bmp

ENTRIES = []
BUTTONS = (
    ("REGSCAN", "regscan", "Explorar registro", "magnifier", "blue", "scan button"),
    ("REGFIX", "regfix", "Arreglar registro", "wrench", "green", "fix button"),
    ("REGUNDO", "regundo", "Deshacer arreglo", "backup", "blue", "undo-the-last-fix button"),
)


def buttons():
    for sym, stem, label, glyph, style, what in BUTTONS:
        for state in art.BUTTON_STATES:
            fname = "btn_%s_%s.bmp" % (stem, state)
            keyed_bmp(push_button(label, glyph, 160, 32, state, style, 11.5), out(fname), MAGENTA_KEY, PAGE_FACE)
            ENTRIES.append(("IDB_BTN_%s_%s" % (sym, state.upper()), fname,
                            '"%s" %s (registry page), %s' % (label, what, state)))


def write_rc():
    lines = ["#pragma code_page(1252)",
             "// Pictures of the registry optimizer page. Written by art/registry_art.py together",
             "// with the pictures; change the script and run it again.",
             '#include "resource.h"', ""]
    for sym, fname, what in ENTRIES:
        lines.append("%-32s BITMAP \"art/%s\"  // %s" % (sym, fname, what))
    lines.append("")
    with open(os.path.join(art.HERE, "..", "registry_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    try:
        buttons()
        write_rc()
    finally:
        shutil.rmtree(art.TMP, ignore_errors=True)


if __name__ == "__main__":
    main()
