// The list of drives that the drive pickers and the disk page's drive choice show: the type names
// (English in the hide picker, Spanish words elsewhere), the item texts, and the list control itself
// with the system's small icons.
#pragma once

#include "fw/cstring.h"

#include <windows.h>

enum DrivePicker {
    kPickerHide,     // "NoDrives": hidden from My Computer and Explorer (English type names)
    kPickerBlock,    // "NoViewOnDrive": contents blocked (Spanish type names)
};

// The type names each picker shows (English in the hide picker, Spanish words in the block picker).
struct CDrivePickerTable {
    const char* system;       // the fixed drive holding the system folder
    const char* localDisk;    // any other fixed drive
    const char* cdrom;
    const char* ramDisk;
    const char* network;
    const char* floppy;       // the removable drive A:
    const char* removable;    // any other removable drive
};
const CDrivePickerTable& PickerTable(DrivePicker picker);

// The type name a picker shows for a drive: root is "C:\", driveType is what GetDriveTypeA gives
// and systemFolder the folder GetSystemDirectoryA gives.
CString DriveTypeName(DrivePicker picker, const char* root, UINT driveType, const char* systemFolder);
// The list item: "C: (System)".
CString DriveItemText(const char* root, const CString& typeName);

// The drive lists of the pickers and of the disk page's drive choice: one column "Logical Drives"
// 185 pixels wide, the system's small icons, the given extended list-view style.
void SetUpDriveList(HWND list, DWORD extendedStyle);
// Appends the item for a drive root ("C:\") with its text and the drive's own shell icon; its index.
int AddDriveItem(HWND list, const char* root, const char* text);
// The system folder (GetSystemDirectory), empty when it cannot be had.
CString SystemFolderPath();
