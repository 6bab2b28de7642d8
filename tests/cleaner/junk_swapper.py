#!/usr/bin/env python3
"""The other user of junk_race.sh: swaps folders for symbolic links to a throwaway folder and back.

Usage: junk_swapper.py THROWAWAY STOP_FILE COUNT_FILE FOLDER...

Until STOP_FILE exists: every other FOLDER that is there (the odd ones, then the even ones, so a
folder and one inside it can both be given) is renamed aside and a symbolic link to THROWAWAY takes
its name; a moment later each link goes and its folder comes back. The number of links made is
written to COUNT_FILE as it grows. At the end every folder is back under its name.
"""
import os
import sys
import time

throwaway, stop, count_file, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
swaps = 0
written = 0
aside = lambda folder: folder + ".swap"


def restore(folder):
    try:
        if os.path.islink(folder):
            os.unlink(folder)
        if os.path.isdir(aside(folder)) and not os.path.lexists(folder):
            os.rename(aside(folder), folder)
    except OSError:
        pass


turn = 0
while not os.path.exists(stop):
    turn += 1
    for folder in folders[turn % 2::2]:
        try:
            os.rename(folder, aside(folder))
        except OSError:
            continue  # gone: the cleaner removed it
        try:
            os.symlink(throwaway, folder)
            swaps += 1
        except OSError:
            os.rename(aside(folder), folder)
    time.sleep(0.002)
    for folder in reversed(folders):
        restore(folder)
    time.sleep(0.002)
    if swaps - written >= 100 or written == 0:
        with open(count_file, "w") as f:
            f.write(str(swaps))
        written = swaps

for folder in reversed(folders):
    restore(folder)
with open(count_file, "w") as f:
    f.write(str(swaps))
