// Drive policies (hidden and blocked drives) and the hotfix list: the decisions the drive pickers
// and the hotfix dialog make, apart from their windows.
#pragma once

#include "fw/cstring.h"

enum DrivePicker {
    kPickerHide,     // "NoDrives": hidden from My Computer and Explorer (English type names)
    kPickerBlock,    // "NoViewOnDrive": contents blocked (Spanish type names)
};

// The type name a picker shows for a drive: root is "C:\", driveType is what GetDriveTypeA gives
// and systemFolder the folder GetSystemDirectoryA gives.
CString DriveTypeName(DrivePicker picker, const char* root, UINT driveType, const char* systemFolder);
// The list item: "C: (System)".
CString DriveItemText(const char* root, const CString& typeName);

// The letters a picker shows checked: those of its mask, none when the mask is absent.
CString ReadPickerLetters(DrivePicker picker);
// "Aplicar" of a picker: sets the reboot marker and writes the mask of the checked letters (0 when
// none is checked, which shows or unblocks every drive). Returns the write's result.
int ApplyPickerLetters(DrivePicker picker, const CString& letters);

// The hotfix list enumerates with a name buffer of this many characters.
const unsigned kHotfixNameBuffer = 100;
// One line of the hotfix list: the name padded to 30 characters, then the local time of the last
// write as "year/month/day  hour:minute", then CR LF.
CString FormatHotfixLine(const char* name, const SYSTEMTIME& local);
