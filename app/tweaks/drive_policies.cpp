#include "drive_policies.h"

#include "tweak_store.h"

CString DriveTypeName(DrivePicker picker, const char* root, UINT driveType, const char* systemFolder)
{
    const bool block = picker == kPickerBlock;
    CString drive = CString(root ? root : "").Left(2);
    switch (driveType) {
    case DRIVE_FIXED: {
        CString system = CString(systemFolder ? systemFolder : "").Left(drive.GetLength());
        if (!drive.IsEmpty() && system.CompareNoCase(drive) == 0) return block ? "Sistema" : "System";
        return "Local Disk";
    }
    case DRIVE_CDROM:
        return "CD-ROM";
    case DRIVE_RAMDISK:
        return "RAM Disk";
    case DRIVE_REMOTE:
        return block ? "Red Drive" : "Network Drive";
    case DRIVE_REMOVABLE:
        if (drive.CompareNoCase("A:") == 0) return "3.5 Floppy";
        return block ? "Desprendible Disk" : "Removable Disk";
    default:
        return CString();
    }
}

CString DriveItemText(const char* root, const CString& typeName)
{
    CString drive(root ? root : "");
    drive.TrimRight('\\');
    CString text;
    text.Format("%s (%s)", drive.GetString(), typeName.GetString());
    return text;
}

CString ReadPickerLetters(DrivePicker picker)
{
    SecurityTweakSet security;
    long mask = -1;
    int found = picker == kPickerHide ? security.GetHiddenDrives(mask) : security.GetBlockedDrives(mask);
    CString letters;
    if (found) SecurityTweakSet::MaskToDriveLetters(mask, letters);
    return letters;
}

int ApplyPickerLetters(DrivePicker picker, const CString& letters)
{
    PerformanceTweakSet performance;
    performance.MarkRebootRequired();
    long mask = 0;
    SecurityTweakSet::DriveLettersToMask(letters, mask);
    SecurityTweakSet security;
    return picker == kPickerHide ? security.SetHiddenDrives(mask) : security.SetBlockedDrives(mask);
}

CString FormatHotfixLine(const char* name, const SYSTEMTIME& local)
{
    CString date, line;
    date.Format("%d/%02d/%02d  %02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute);
    line.Format("%-30s%s\r\n", name ? name : "", date.GetString());
    return line;
}
