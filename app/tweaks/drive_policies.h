// Drive policies (hidden and blocked drives) and the hotfix list: the decisions the drive pickers
// and the hotfix dialog make, apart from their windows.
#pragma once

#include "drive_list.h"
#include "fw/cstring.h"

#include <vector>

// The roots ("C:\\") in a GetLogicalDriveStringsA buffer of `capacity` bytes for which the call
// reported `reported`. False, with no roots, when the call failed (0) or the buffer was too small
// (more than the capacity): the picker then says "Need Increase Buffer Size!" and stays empty.
bool SplitDriveRoots(const char* buffer, DWORD reported, DWORD capacity, std::vector<CString>& roots);
// Whether a drive's item is checked when the picker opens: its letter is among the mask's letters.
bool DriveLetterChosen(const char* root, const CString& letters);
// An item of the list when "Aplicar" collects the letters.
struct CDriveItemState {
    CString text;   // "C: (System)"
    bool checked;
};
// The letters "Aplicar" writes: the first character of every checked item's text, in list order.
CString CheckedDriveLetters(const std::vector<CDriveItemState>& items);

// The letters a picker shows checked: those of its mask, none when the mask is absent.
CString ReadPickerLetters(DrivePicker picker);
// "Aplicar" of a picker: sets the reboot marker and writes the mask of the checked letters (0 when
// none is checked, which shows or unblocks every drive). Returns the write's result.
int ApplyPickerLetters(DrivePicker picker, const CString& letters);

// The hotfix list enumerates with a name buffer of this many characters.
const unsigned kHotfixNameBuffer = 100;
// The local time of a hotfix's last write as the list shows it: "2007/03/09  07:05".
CString HotfixDateText(const SYSTEMTIME& local);
// One line of the hotfix list: the name padded to 30 characters, then the local time of the last
// write as "year/month/day  hour:minute", then CR LF.
CString FormatHotfixLine(const char* name, const SYSTEMTIME& local);
