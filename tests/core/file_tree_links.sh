#!/usr/bin/env bash
# Preparation step of test_file_tree, run on the fresh prefix before the program starts: puts in
# what a Windows program cannot make under Wine, a Unix symbolic link to a folder (seen from Windows
# as a folder with the reparse-point attribute): C:\VeltraLinks\tree\sub\dirlink leads to
# C:\VeltraLinks\target, which the test fills with throwaway files.
set -eu
prefix=$1
mkdir -p "$prefix/drive_c/VeltraLinks/tree/sub" "$prefix/drive_c/VeltraLinks/target"
ln -sfn "$prefix/drive_c/VeltraLinks/target" "$prefix/drive_c/VeltraLinks/tree/sub/dirlink"
