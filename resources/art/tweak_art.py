#!/usr/bin/env python3
"""Draws the four buttons of the warning popup in front of the advanced tweak pages (200 x 30)
into this folder and writes ../tweak_art.rc, the resource script that names their bitmaps. Shares
the drawing helpers of art.py; run it with `python3 tweak_art.py` from this folder (needs
/usr/bin/convert).
"""
import os
import shutil

import art
from art import MAGENTA_KEY, PAGE_FACE, push_button, out
from painter import keyed_bmp

ENTRIES = []

# name, label, glyph, style, first id (normal, hover, pressed, disabled follow), use
BUTTONS = [
    ("proceed", "Continuar", "check", "green", 6150, "\"Proceed\" (warning popup)"),
    ("backup", "Copia de seguridad", "backup", "blue", 6154, "\"Backup Now\" (warning popup)"),
    ("autotune", "Ir a Autosintonizar", "autotune", "blue", 6158, "\"Go to AutoTune\" (warning popup)"),
    ("back", "Volver al tema", "undo", "blue", 6162, "\"Back to Topic\" (warning popup)"),
]


def popup_buttons():
    for name, label, glyph, style, base, use in BUTTONS:
        for i, state in enumerate(art.BUTTON_STATES):
            fname = "btn_popup_%s_%s.bmp" % (name, state)
            keyed_bmp(push_button(label, glyph, 200, 30, state, style, 11.0), out(fname), MAGENTA_KEY, PAGE_FACE)
            ENTRIES.append(("IDB_BTN_POPUP_%s_%s" % (name.upper(), state.upper()), fname, "%s, %s" % (use, state)))


def write_rc():
    lines = ["#pragma code_page(1252)",
             "// The buttons of the warning popup. Written by art/tweak_art.py together with the",
             "// pictures; change the script and run it again.",
             '#include "resource.h"', ""]
    for sym, fname, what in ENTRIES:
        lines.append("%-36s BITMAP \"art/%s\"  // %s" % (sym, fname, what))
    lines.append("")
    with open(os.path.join(art.HERE, "..", "tweak_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    try:
        popup_buttons()
        write_rc()
    finally:
        shutil.rmtree(art.TMP, ignore_errors=True)


if __name__ == "__main__":
    main()
