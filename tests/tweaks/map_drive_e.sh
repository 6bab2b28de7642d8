#!/usr/bin/env bash
# Preparation step of test_drive_dialogs_ui, run on the fresh prefix before the program starts: a
# second drive E: (a folder of the prefix mapped in dosdevices), so the pickers list C: and E:.
set -eu
prefix=$1
mkdir -p "$prefix/drive_c/VeltraDriveE"
echo "second drive" > "$prefix/drive_c/VeltraDriveE/readme.txt"
ln -sfn ../drive_c/VeltraDriveE "$prefix/dosdevices/e:"
