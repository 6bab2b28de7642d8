// The registry page's undo of the last fix: the fix's REGEDIT4 backup is imported and the shortcut
// files copied beside it go back where they were.
#pragma once

#include "fw/cstring.h"

// Undoes the fix whose backup is backupRegPath with UndoRegistryFix (reg_undo.h). Returns 1 when
// everything is back; text receives the lines the page shows: the outcome, where it came from and
// everything that could not be put back.
int UndoRegistryFixForPage(const CString& backupRegPath, CString& text);

// The newest fix backup in the BackUp folder, or "" (for an undo after the program was restarted).
CString NewestRegistryFixBackup();
