// The settings snapshot: a text file in the backup folder with the value of every tweak of the
// catalogue, one line per entry, in thirteen sections that follow the tweak tabs; and the restore
// that puts them back. A restore reads and checks the whole file before it changes anything.
#pragma once

#include "tweak_store.h"

#include <vector>

// Texts of the file name and the time stamp.
CString SnapshotMonthName(int month);        // 1..12: string-table texts 180-191, else "Unknown"
CString SnapshotWeekdayName(int dayOfWeek);  // 0 = Sunday .. 6: texts 173-179, else "Unknown"
// Hours between local time and UTC: "[+1]", "[+0]", "[-5]".
CString TimeZoneTag(const TIME_ZONE_INFORMATION& zone, DWORD zoneId);
// Month abbreviation, "%02d%04d" day and year, "%02d%02d" hour and minute, ".DAT".
CString SnapshotFileName(const SYSTEMTIME& local);
// "Dic 05, 2026, Sábado, 18:35 [+1]".
CString SnapshotTimeStamp(const SYSTEMTIME& local, const CString& zoneTag);

// What the restore will apply: one value per catalogue row that has snapshot lines.
struct CSnapshotItem {
    int tab;
    int row;
    CTweakValue value;
    bool missing;          // stored as -1 (or "-1"): unknown, nothing is applied and nothing deleted
    bool absent[4];        // format 2: the entry's value was absent (ABSENT); the restore removes it
    bool unknown[4];       // format 2: a text that was there but unreadable (-1): left as it is
    int format;            // 1: a file of earlier builds (texts unquoted, no ABSENT), or 2
};

// Checks the lines of a snapshot file (without line ends) and turns them into items. Returns 1, or
// 0 with the 1-based number of the first bad line (one past the end when the file ends early).
int ParseSnapshotFile(const std::vector<CString>& lines, std::vector<CSnapshotItem>& items, int& badLine);

// What a snapshot stores of one row beside its value: which entries were absent. The auto-logon
// password is never stored: its entry is always written as an empty text.
struct CSnapshotRowState {
    CTweakValue value;
    bool absent[4] = {false, false, false, false};
    bool unreadable[4] = {false, false, false, false};   // texts there but not readable: written -1
};

// The whole snapshot text as the file holds it (with "\n" line ends, format 2), for the given
// time stamp and states: one per row of each tab, in table order.
CString FormatSnapshot(const CString& timeStamp, const std::vector<std::vector<CSnapshotRowState>>& states);

// A setting that a restore could not bring back: after the restore its row does not read what the
// file holds (the system refused the write or the deletion, or the row cannot take that value).
struct CSnapshotFailure {
    int tab;
    int row;
    CString label;         // the row's label text, as its tweak page shows it
};

// RestoreSnapshot's results.
enum {
    kSnapshotRestoreFailed = 0,    // the file cannot be opened or is damaged: nothing was changed
    kSnapshotRestored = 1,         // every setting of the file is back
    kSnapshotRestoredPartly = 2,   // applied, but NotRestored() names settings that did not come back
};

// What a snapshot or a restore has to tell the user: the text and the message box type the page
// shows it with (MB_OK with MB_ICONINFORMATION or MB_ICONEXCLAMATION). An empty text says nothing
// (a snapshot taken in mode 99).
struct CSnapshotMessage {
    CString text;
    UINT type = MB_OK | MB_ICONINFORMATION;
};

class CSettingsSnapshot {
public:
    // folder: where snapshot files live (the backup folder of the program by default).
    CSettingsSnapshot();
    explicit CSettingsSnapshot(const CString& folder);

    // Writes a new snapshot file; mode 99 has no completion message. Returns 1 when written and
    // recorded as the last backup in the options; 0 when the file cannot be written, or when it was
    // written but the options refused the record (the message names the file, which is kept).
    int TakeSnapshot(int mode);
    // Applies the named file of the folder: kSnapshotRestored, kSnapshotRestoredPartly (then the
    // message lists NotRestored()) or kSnapshotRestoreFailed (nothing is changed).
    int RestoreSnapshot(const CString& fileName);
    // What the last TakeSnapshot or RestoreSnapshot has to tell the user; the engine never shows it
    // itself.
    const CSnapshotMessage& Message() const { return m_message; }
    // The settings the last restore could not bring back, in file order; empty after a full one.
    const std::vector<CSnapshotFailure>& NotRestored() const { return m_notRestored; }

    // The name and time stamp of the last snapshot taken by this object.
    const CString& FileName() const { return m_fileName; }
    const CString& TimeStampText() const { return m_timeStamp; }
    const CString& Folder() const { return m_folder; }

    TweakStore& Group(TweakGroupKind kind);

private:
    // Reads every row of every tab through its group, with the absent entries.
    std::vector<std::vector<CSnapshotRowState>> ReadAll();
    void RestoreItem(const CSnapshotItem& item);
    bool ItemIsBack(const CSnapshotItem& item);

    CString m_folder;
    CString m_fileName;
    CString m_timeStamp;
    CSnapshotMessage m_message;
    std::vector<CSnapshotFailure> m_notRestored;
    PerformanceTweakSet m_performance;
    ShellTweakSet m_shell;
    IniTweakSet m_ini;
    SecurityTweakSet m_security;
};

// The string-table texts of the snapshot messages.
enum {
    IDS_SNAPSHOT_DONE = 169,
    IDS_SNAPSHOT_CANNOT_CREATE = 170,
    IDS_SNAPSHOT_CANNOT_OPEN = 171,
    IDS_SNAPSHOT_RESTORED = 172,
    IDS_SNAPSHOT_DAMAGED = 192,
    IDS_SNAPSHOT_ENDS_EARLY = 196,
};
// Texts of the outcomes that have no string-table text of their own.
extern const char* const kSnapshotNotRestoredText;   // followed by one label a line
extern const char* const kSnapshotNotRecordedText;   // %s: the file name
