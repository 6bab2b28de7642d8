/*
 * Helpers behind the drive pickers and the hotfix list: splitting the drive-root list, matching
 * and collecting drive letters, converting between the policy masks and letter strings through
 * SecurityTweakSet, and formatting hotfix lines.
 */
#include "drive_policies.h"

#include "tweak_store.h"

#include <cctype>

// The buffer holds NUL-terminated roots ended by an empty string; "C:\\", "D:\\" with reported 8
// gives both roots. A reported length above capacity means a cut list, so it is refused.
bool SplitDriveRoots(const char* buffer, DWORD reported, DWORD capacity, std::vector<CString>& roots)
{
    roots.clear();
    if (!buffer || reported == 0 || reported > capacity) return false;
    for (DWORD at = 0; at < reported && buffer[at];) {
        CString root(buffer + at);
        at += static_cast<DWORD>(root.GetLength()) + 1;
        roots.push_back(root);
    }
    return true;
}

bool DriveLetterChosen(const char* root, const CString& letters)
{
    if (!root || !root[0]) return false;
    // Letters match case-insensitively on the root's first character.
    const char letter = static_cast<char>(::toupper(static_cast<unsigned char>(root[0])));
    for (int i = 0; i < letters.GetLength(); ++i)
        if (::toupper(static_cast<unsigned char>(letters[i])) == letter) return true;
    return false;
}

CString CheckedDriveLetters(const std::vector<CDriveItemState>& items)
{
    CString letters;
    for (const CDriveItemState& item : items)
        if (item.checked && !item.text.IsEmpty()) letters += item.text[0];
    return letters;
}

CString ReadPickerLetters(DrivePicker picker)
{
    SecurityTweakSet security;
    long mask = -1;
    int found = picker == kPickerHide ? security.GetHiddenDrives(mask) : security.GetBlockedDrives(mask);
    CString letters;
    // With no mask found the letters stay empty, so no drive is ticked.
    if (found) SecurityTweakSet::MaskToDriveLetters(mask, letters);
    return letters;
}

int ApplyPickerLetters(DrivePicker picker, const CString& letters)
{
    PerformanceTweakSet performance;
    // The reboot marker is set before the mask is written, whatever the write returns.
    performance.MarkRebootRequired();
    long mask = 0;
    SecurityTweakSet::DriveLettersToMask(letters, mask);
    SecurityTweakSet security;
    return picker == kPickerHide ? security.SetHiddenDrives(mask) : security.SetBlockedDrives(mask);
}

CString HotfixDateText(const SYSTEMTIME& local)
{
    CString date;
    date.Format("%d/%02d/%02d  %02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute);
    return date;
}

CString FormatHotfixLine(const char* name, const SYSTEMTIME& local)
{
    CString line;
    // Names are padded to 30 characters so the dates line up; a longer name is not cut and pushes
    // its date to the right.
    line.Format("%-30s%s\r\n", name ? name : "", HotfixDateText(local).GetString());
    return line;
}
