#include "settings_snapshot.h"

#include "program_options.h"
#include "work_folders.h"

#include "fw/app.h"
#include "fw/clock.h"
#include "fw/file.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>

namespace {

const char* const kHeaderTitle = "-------------- Environment Settings --------------";
const char* const kTimeStampPrefix = "Time Stamp: ";

CString SectionTitle(const char* section)
{
    return CString("-------------- ") + section + " --------------";
}

const char* TypeName(SnapshotType type)
{
    switch (type) {
    case kSnapshotBool: return "BOOL";
    case kSnapshotLong: return "LONG";
    case kSnapshotString: return "STRING";
    default: return "";
    }
}

// A row's stored value counts as missing when its number is -1 or, for rows of texts alone, every
// text is "-1": nothing was there to save, so nothing is put back.
bool IsMissing(const CTweakRow& row, const CTweakValue& v)
{
    const int n = SnapshotEntryCount(row);
    bool hasNumber = false, allTextsMissing = true;
    for (int i = 0; i < n; ++i) {
        if (row.snapshot[i].type == kSnapshotString) {
            if (v.text[row.snapshot[i].slot] != "-1") allTextsMissing = false;
        } else {
            hasNumber = true;
        }
    }
    return hasNumber ? v.number == -1 : allTextsMissing;
}

}  // namespace

CString SnapshotMonthName(int month)
{
    if (month < 1 || month > 12) return "Unknown";
    return LoadStringText(static_cast<UINT>(180 + month - 1));
}

CString SnapshotWeekdayName(int dayOfWeek)
{
    if (dayOfWeek < 0 || dayOfWeek > 6) return "Unknown";
    return LoadStringText(static_cast<UINT>(173 + dayOfWeek));
}

CString TimeZoneTag(const TIME_ZONE_INFORMATION& zone, DWORD zoneId)
{
    // The zone's own offset, not a difference of clock hours: at 00:30 in UTC+1 the UTC hour is 23,
    // and subtracting hours would give -23.
    long bias = zone.Bias;
    if (zoneId == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
    else if (zoneId == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
    const long hours = -bias / 60;
    CString tag;
    if (hours < 0) tag.Format("[%ld]", hours);
    else tag.Format("[+%ld]", hours);
    return tag;
}

CString SnapshotFileName(const SYSTEMTIME& t)
{
    CString name;
    name.Format("%s%02d%04d%02d%02d.DAT", SnapshotMonthName(t.wMonth).GetString(), t.wDay, t.wYear, t.wHour,
                t.wMinute);
    return name;
}

CString SnapshotTimeStamp(const SYSTEMTIME& t, const CString& zoneTag)
{
    CString stamp;
    stamp.Format("%s %02d, %04d, %s, %02d:%02d %s", SnapshotMonthName(t.wMonth).GetString(), t.wDay, t.wYear,
                 SnapshotWeekdayName(t.wDayOfWeek).GetString(), t.wHour, t.wMinute, zoneTag.GetString());
    return stamp;
}

CString FormatSnapshot(const CString& timeStamp, const std::vector<std::vector<CTweakValue>>& values)
{
    CString text;
    text += kHeaderTitle;
    text += "\n\n";
    text += kTimeStampPrefix + timeStamp + "\n";
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        text += "\n" + SectionTitle(tab.section) + "\n\n";
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            const CTweakValue& v = values[static_cast<size_t>(t)][static_cast<size_t>(r)];
            for (int e = 0; e < SnapshotEntryCount(row); ++e) {
                const CSnapshotEntry& entry = row.snapshot[e];
                if (entry.type == kSnapshotString)
                    text.AppendFormat("%s, %s, %s\n", entry.name, TypeName(entry.type), v.text[entry.slot].GetString());
                else
                    text.AppendFormat("%s, %s, %ld\n", entry.name, TypeName(entry.type), v.number);
            }
        }
    }
    return text;
}

int ParseSnapshotFile(const std::vector<CString>& lines, std::vector<CSnapshotItem>& items, int& badLine)
{
    items.clear();
    size_t at = 0;
    auto fail = [&](size_t index) {
        badLine = static_cast<int>(index) + 1;
        items.clear();
        return 0;
    };
    auto expect = [&](const char* text) {
        if (at >= lines.size() || lines[at] != text) return false;
        ++at;
        return true;
    };

    if (!expect(kHeaderTitle) || !expect("")) return fail(at);
    if (at >= lines.size() || lines[at].Left(static_cast<int>(strlen(kTimeStampPrefix))) != kTimeStampPrefix)
        return fail(at);
    ++at;

    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        if (!expect("") || !expect(SectionTitle(tab.section)) || !expect("")) return fail(at);
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            const int n = SnapshotEntryCount(row);
            if (n == 0) continue;
            CSnapshotItem item{t, r, CTweakValue(), false};
            for (int e = 0; e < n; ++e) {
                const CSnapshotEntry& entry = row.snapshot[e];
                CSnapshotLine line;
                if (at >= lines.size() || !ParseSnapshotLine(lines[at], line) || line.type != entry.type ||
                    line.name.CompareNoCase(entry.name) != 0)
                    return fail(at);
                if (entry.type == kSnapshotString) item.value.text[entry.slot] = line.value;
                else item.value.number = std::atol(line.value);
                ++at;
            }
            item.missing = IsMissing(row, item.value);
            items.push_back(item);
        }
    }
    // Blank lines may follow the last section; anything else means the file is not ours.
    for (; at < lines.size(); ++at) {
        CString rest = lines[at];
        if (!rest.Trim().IsEmpty()) return fail(at);
    }
    badLine = 0;
    return 1;
}

CSettingsSnapshot::CSettingsSnapshot() : m_folder(BackUpFolder()) {}

CSettingsSnapshot::CSettingsSnapshot(const CString& folder) : m_folder(folder) {}

TweakStore& CSettingsSnapshot::Group(TweakGroupKind kind)
{
    switch (kind) {
    case kGroupIni: return m_ini;
    case kGroupShell: return m_shell;
    case kGroupPerformance: return m_performance;
    case kGroupSecurity: break;
    }
    return m_security;
}

std::vector<std::vector<CTweakValue>> CSettingsSnapshot::ReadAll()
{
    std::vector<std::vector<CTweakValue>> values(kTweakTabCount);
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        TweakStore& group = Group(tab.group);
        values[static_cast<size_t>(t)].resize(static_cast<size_t>(tab.count));
        for (int r = 0; r < tab.count; ++r)
            if (SnapshotEntryCount(tab.rows[r]) > 0) group.ReadTweak(tab.rows[r], values[static_cast<size_t>(t)][static_cast<size_t>(r)]);
    }
    return values;
}

int CSettingsSnapshot::TakeSnapshot(int mode)
{
    SYSTEMTIME now{};
    VltLocalTime(&now);
    TIME_ZONE_INFORMATION zone{};
    DWORD zoneId = 0;
    VltClock().TimeZone(&zone, &zoneId);
    const CString stamp = SnapshotTimeStamp(now, TimeZoneTag(zone, zoneId));
    const CString name = SnapshotFileName(now);
    const CString path = m_folder + "\\" + name;

    CStdioFile file;
    const UINT flags = CFile::modeCreate | CFile::modeWrite | CFile::typeText;
    if (!file.Open(path, flags)) {
        EnsureFolder(m_folder);
        if (!file.Open(path, flags)) {
            AfxMessageBox(IDS_SNAPSHOT_CANNOT_CREATE, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    const BOOL written = file.WriteString(FormatSnapshot(stamp, ReadAll()));
    file.Close();
    if (!written) {
        // A half-written snapshot would only be refused later: leave none behind.
        DeleteFileA(path);
        AfxMessageBox(IDS_SNAPSHOT_CANNOT_CREATE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    m_fileName = name;
    m_timeStamp = stamp;
    CProgramOptions options;
    options.SetLastBackupFileName(name);
    options.SetLastSystemBackupTime(stamp);

    if (mode != 99) AfxMessageBox(LoadStringText(IDS_SNAPSHOT_DONE) + " " + stamp, MB_OK | MB_ICONINFORMATION);
    return 1;
}

int CSettingsSnapshot::RestoreSnapshot(const CString& fileName)
{
    CStdioFile file;
    if (!file.Open(m_folder + "\\" + fileName, CFile::modeRead | CFile::typeText)) {
        AfxMessageBox(IDS_SNAPSHOT_CANNOT_OPEN, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    std::vector<CString> lines;
    CString line;
    while (file.ReadString(line)) {
        line.TrimRight('\r');
        lines.push_back(line);
    }
    file.Close();

    std::vector<CSnapshotItem> items;
    int badLine = 0;
    if (!ParseSnapshotFile(lines, items, badLine)) {
        CString shown = badLine <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(badLine - 1)]
                                                                   : LoadStringText(IDS_SNAPSHOT_ENDS_EARLY);
        CString message;
        message.Format(LoadStringText(IDS_SNAPSHOT_DAMAGED), badLine, shown.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    for (const CSnapshotItem& item : items) {
        if (item.missing) continue;
        const CTweakTab& tab = TweakTab(item.tab);
        Group(tab.group).ApplyTweak(tab.rows[item.row], item.value);
    }

    SYSTEMTIME now{};
    VltLocalTime(&now);
    TIME_ZONE_INFORMATION zone{};
    DWORD zoneId = 0;
    VltClock().TimeZone(&zone, &zoneId);
    CProgramOptions().SetLastSystemRestoreTime(SnapshotTimeStamp(now, TimeZoneTag(zone, zoneId)));

    AfxMessageBox(IDS_SNAPSHOT_RESTORED, MB_OK | MB_ICONINFORMATION);
    return 1;
}
