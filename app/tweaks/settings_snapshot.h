// The settings snapshot: a text file in the backup folder with the value of every tweak of the
// catalogue, one line per entry, in thirteen sections that follow the tweak tabs; and the restore
// that puts them back. A restore reads and checks the whole file before it changes anything.
#pragma once

#include "tweak_store.h"

#include <vector>

// One entry line, split into its three parts.
struct CSnapshotLine {
    CString name;
    SnapshotType type = kSnapshotNone;
    CString value;
};

enum SnapshotLineError {
    kLineOk = 0,
    kLineMissingParts,     // fewer than two commas
    kLineEmptyName,
    kLineUnknownType,      // not BOOL, LONG or STRING
    kLineBadNumber,        // a BOOL or LONG value that is not a whole number
};

// "name, TYPE, value": the name and type end at the first and second comma, the value is the rest
// of the line (so a text may hold commas); each part is trimmed of blanks. Returns 1, or 0 with the
// reason in *error.
int ParseSnapshotLine(const CString& line, CSnapshotLine& out, SnapshotLineError* error = nullptr);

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
    bool missing;          // stored as -1 (or "-1"): the setting was missing, nothing is applied
};

// Checks the lines of a snapshot file (without line ends) and turns them into items. Returns 1, or
// 0 with the 1-based number of the first bad line (one past the end when the file ends early).
int ParseSnapshotFile(const std::vector<CString>& lines, std::vector<CSnapshotItem>& items, int& badLine);

// The whole snapshot text as the file holds it (with "\n" line ends), for the given time stamp and
// values: one CTweakValue per row of each tab, in table order.
CString FormatSnapshot(const CString& timeStamp, const std::vector<std::vector<CTweakValue>>& values);

class CSettingsSnapshot {
public:
    // folder: where snapshot files live (the backup folder of the program by default).
    CSettingsSnapshot();
    explicit CSettingsSnapshot(const CString& folder);

    // Writes a new snapshot file; mode 99 shows no completion message. Returns 1 when written.
    int TakeSnapshot(int mode);
    // Applies the named file of the folder. Returns 1 when applied; 0 when the file cannot be
    // opened or is damaged (then nothing is changed).
    int RestoreSnapshot(const CString& fileName);

    // The name and time stamp of the last snapshot taken by this object.
    const CString& FileName() const { return m_fileName; }
    const CString& TimeStampText() const { return m_timeStamp; }
    const CString& Folder() const { return m_folder; }

    TweakStore& Group(TweakGroupKind kind);

private:
    // Reads every row of every tab through its group.
    std::vector<std::vector<CTweakValue>> ReadAll();

    CString m_folder;
    CString m_fileName;
    CString m_timeStamp;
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
