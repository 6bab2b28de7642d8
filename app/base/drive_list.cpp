/*
 * Builds the drive lists' texts and controls. DriveTypeName picks a name from the picker's table
 * by drive type, and DriveItemText joins that name with the drive. SetUpDriveList and then
 * AddDriveItem fill a list view that uses the system image list for its icons.
 */
#include "drive_list.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

const CDrivePickerTable kHideTable = {"System", "Local Disk", "CD-ROM", "RAM Disk",
                                      "Network Drive", "3.5 Floppy", "Removable Disk"};
const CDrivePickerTable kBlockTable = {"Sistema", "Local Disk", "CD-ROM", "RAM Disk",
                                       "Red Drive", "3.5 Floppy", "Desprendible Disk"};

}  // namespace

const CDrivePickerTable& PickerTable(DrivePicker picker)
{
    // Any picker other than the block picker gets the hide table.
    return picker == kPickerBlock ? kBlockTable : kHideTable;
}

CString DriveTypeName(DrivePicker picker, const char* root, UINT driveType, const char* systemFolder)
{
    const CDrivePickerTable& names = PickerTable(picker);
    // Only the drive letter and colon count: "C:\" gives "C:".
    CString drive = CString(root ? root : "").Left(2);
    switch (driveType) {
    case DRIVE_FIXED: {
        // The system folder's first characters are compared without regard to case: with
        // "C:\WINDOWS\system32", drive "C:" is the system drive. An empty root never is.
        CString system = CString(systemFolder ? systemFolder : "").Left(drive.GetLength());
        if (!drive.IsEmpty() && system.CompareNoCase(drive) == 0) return names.system;
        return names.localDisk;
    }
    case DRIVE_CDROM:
        return names.cdrom;
    case DRIVE_RAMDISK:
        return names.ramDisk;
    case DRIVE_REMOTE:
        return names.network;
    case DRIVE_REMOVABLE:
        // Only removable drive A: counts as the floppy.
        if (drive.CompareNoCase("A:") == 0) return names.floppy;
        return names.removable;
    default:
        // Unknown types, and roots without a volume, give an empty name.
        return CString();
    }
}

CString DriveItemText(const char* root, const CString& typeName)
{
    CString drive(root ? root : "");
    // Example: "C:\" with "Local Disk" gives "C: (Local Disk)".
    drive.TrimRight('\\');
    CString text;
    text.Format("%s (%s)", drive.GetString(), typeName.GetString());
    return text;
}

CString SystemFolderPath()
{
    char dir[MAX_PATH] = {};
    UINT n = ::GetSystemDirectoryA(dir, MAX_PATH);
    // A result of 0 means failure and one of MAX_PATH or more a buffer too small; both give an
    // empty path.
    return n > 0 && n < MAX_PATH ? CString(dir) : CString();
}

void SetUpDriveList(HWND list, DWORD extendedStyle)
{
    ListView_SetExtendedListViewStyle(list, extendedStyle);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 185;
    col.pszText = const_cast<char*>("Logical Drives");
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
    SHFILEINFOA sfi{};
    // The system image list is fetched through the "C:\" path; AddDriveItem later supplies each
    // item's own icon index in it.
    HIMAGELIST icons = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("C:\\", 0, &sfi, sizeof sfi, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (icons) ListView_SetImageList(list, icons, LVSIL_SMALL);
}

int AddDriveItem(HWND list, const char* root, const char* text)
{
    SHFILEINFOA info{};
    ::SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Inserted at the current count, so each item goes to the end; the message returns the new
    // index, or -1 on failure.
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<char*>(text);
    item.iImage = info.iIcon;
    return static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}
