// The decisions of the system-log page and the Options page, apart from their windows: what a file
// of the BackUp folder is (by its first line, whatever its name says), which files the page lists,
// how a stored option shows in its check box, and the text of the start-up entry.
#pragma once

#include <string>

// What a file of the BackUp folder holds.
enum BackupFileKind {
    kBackupOther = 0,   // neither: never restored
    kBackupSnapshot,    // a settings snapshot: restored by the snapshot restore only
    kBackupRegedit,     // a REGEDIT4 file (the registry fix, the uninstaller): restored by the importer only
};

// The kind of a file from its first bytes (a few hundred are enough). A snapshot begins with its
// header line "-------------- Environment Settings --------------", a registry backup with the line
// "REGEDIT4"; either line may end in CR LF, LF or the end of the bytes.
BackupFileKind ClassifyBackupFile(const std::string& head);

// Whether a file name is one the page lists: ".DAT" (snapshots) or ".reg" (registry backups), in
// any case. What the file is comes from its content, not from this.
bool IsListedBackupName(const std::string& name);

// The check box state (0 unticked, 1 ticked) of a stored option when the page loads: -1 (never
// stored) ticks the box of an option that is on by default; 1 and 2 tick it (a two-state box shows
// the indeterminate 2 as ticked); 0 and any other value leave it unticked.
int OptionBoxState(int stored, bool onByDefault);

// The start-up entry's text for the program's path: the path in double quotes, so that a path
// with blanks ("C:\Program Files\...") cannot be taken for a shorter program and its arguments.
std::string RunValueText(const std::string& modulePath);
