#include "settings_snapshot.h"

#include "resource.h"
#include "tweak_keys.h"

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
const char* const kFormatPrefix = "Format: ";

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
// text is "-1": nothing was there to save (or it could not be read), so nothing is put back.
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

// Where an entry's value lives. root nullptr: a System.ini entry (key = section).
struct CPlace {
    HKEY root;
    const char* key;
    const char* value;
};

const CPlace kAutoLogonPlaces[] = {
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "AutoAdminLogon"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultUserName"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultPassword"},
    {HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "DefaultDomainName"},
};
const int kPasswordEntry = 2;   // the auto-logon row's entry of "DefaultPassword"

bool IsPassword(const CTweakRow& row, int entry) { return row.family == kFamilyRule && row.rule == kRuleAutoLogon && entry == kPasswordEntry; }

// The places of one entry line. A row whose setting is the existence of a key, or a rule whose
// read never reports "missing", has none: it has no absent state of its own.
std::vector<CPlace> EntryPlaces(const CTweakRow& row, int entry)
{
    switch (row.family) {
    case kFamilyKeyPresent:
    case kFamilyKeyAbsent:
        return {};
    case kFamilyDwordBothRoots:
        return {{HKEY_CURRENT_USER, row.key, row.value}, {HKEY_LOCAL_MACHINE, row.key, row.value}};
    case kFamilyRule:
        break;
    default:
        if (!row.value) return {};
        return {{row.root, row.key, row.value}};
    }
    switch (row.rule) {
    case kRuleMaxCmds:
        return {{HKEY_LOCAL_MACHINE, VLT_KEY_LANMAN_WS, entry == 0 ? "MaxCmds" : "MaxThread"}};
    case kRuleMenuShowDelay: return {{HKEY_CURRENT_USER, VLT_KEY_DESKTOP, "MenuShowDelay"}};
    case kRuleShortcutPrefix: return {{HKEY_CURRENT_USER, VLT_KEY_EXPLORER, "link"}};
    case kRuleNoUserNameInStartMenu:
        return {{HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"},
                {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"}};
    case kRuleNoKeyboardIndicators:
        return {{HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoChangeKeyboardNavigationIndicators"},
                {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "NoChangeKeyboardNavigationIndicators"}};
    case kRuleDisableAutoRun:
        return {{HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableLocalMachineRun"},
                {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableLocalMachineRunOnce"},
                {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableCurrentUserRun"},
                {HKEY_LOCAL_MACHINE, VLT_KEY_POLICIES_EXPLORER, "DisableCurrentUserRunOnce"}};
    case kRuleLegalNotice:
        return {{HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, entry == 0 ? "LegalNoticeCaption" : "LegalNoticeText"}};
    case kRuleAutoLogon:
        if (entry < 0 || entry > 3) return {};
        return {kAutoLogonPlaces[entry]};
    case kRuleCachedLogonsCount: return {{HKEY_LOCAL_MACHINE, VLT_KEY_WINLOGON, "cachedlogonscount"}};
    case kRuleDefaultSearch:
        return {{HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Search Bar"},
                {HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Search Page"},
                {HKEY_CURRENT_USER, VLT_KEY_SEARCH_URL, ""},
                {HKEY_CURRENT_USER, VLT_KEY_SEARCH_URL, "provider"},
                {HKEY_CURRENT_USER, VLT_KEY_IE_SEARCH, "SearchAssistant"}};
    case kRuleWindowTitle: return {{HKEY_CURRENT_USER, VLT_KEY_IE_MAIN, "Window Title"}};
    case kRuleMaxConnections:
        return {{HKEY_CURRENT_USER, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPer1_0Server"},
                {HKEY_CURRENT_USER, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPerServer"}};
    case kRuleMediaPlayerTitleBar: return {{HKEY_CURRENT_USER, VLT_KEY_MEDIA_PLAYER_POLICY, "TitleBar"}};
    default: return {};
    }
}

const char* const kIniAbsentProbe = "\x01<absent>\x01";

// 1 present, 0 absent, -1 unknown (the system refused to tell): only a sure absence counts.
int PlacePresence(TweakStore& store, const CPlace& place)
{
    if (place.root) return store.RegistryValuePresence(place.key, place.value, place.root);
    char buf[16] = {};
    GetPrivateProfileStringA(place.key, place.value, kIniAbsentProbe, buf, sizeof buf, store.SystemIniPath());
    return strcmp(buf, kIniAbsentProbe) != 0 ? 1 : 0;
}

// The entry is absent when it has places and none of them surely exists.
bool EntryAbsent(TweakStore& store, const CTweakRow& row, int entry)
{
    const std::vector<CPlace> places = EntryPlaces(row, entry);
    if (places.empty()) return false;
    for (const CPlace& p : places)
        if (PlacePresence(store, p) != 0) return false;
    return true;
}

// Removes whatever exists of the entry's places; 1 when none is left.
int RemoveEntry(TweakStore& store, const CTweakRow& row, int entry)
{
    int ok = 1;
    for (const CPlace& p : EntryPlaces(row, entry)) {
        if (PlacePresence(store, p) == 0) continue;
        if (p.root) {
            if (!store.DeleteRegistryValue(p.key, p.value, p.root)) ok = 0;
        } else if (!WritePrivateProfileStringA(p.key, p.value, nullptr, store.SystemIniPath())) {
            ok = 0;
        }
    }
    return ok;
}

// Texts of the registry that the snapshot keeps as they are stored, place by place: the text rows
// and the texts of the legal notice and the auto logon. (A row read may show a default for an
// empty text; the file keeps the text itself.)
bool IsPlainTextEntry(const CTweakRow& row, int entry)
{
    if (row.snapshot[entry].type != kSnapshotString) return false;
    const std::vector<CPlace> places = EntryPlaces(row, entry);
    return places.size() == 1 && places[0].root != nullptr;
}

// Rows the format 2 restore writes entry by entry at their places instead of through the row's
// apply: the apply of the auto logon blanks the account when it is off, and the text rules
// refuse empty texts that the registry may hold.
bool RestoresByPlace(const CTweakRow& row)
{
    if (row.family == kFamilyRule && row.rule == kRuleAutoLogon) return true;
    const int n = SnapshotEntryCount(row);
    if (n == 0) return false;
    for (int e = 0; e < n; ++e)
        if (!IsPlainTextEntry(row, e)) return false;
    return true;
}

}  // namespace

const char* const kSnapshotNotRestoredText = "No se han podido restaurar estos ajustes:";
const char* const kSnapshotNotRecordedText =
    "La copia de seguridad se ha guardado en %s, pero no se ha podido anotar como la última copia.";

CString SnapshotMonthName(int month)
{
    if (month < 1 || month > 12) return "Unknown";
    return LoadStringText(static_cast<UINT>(IDS_SNAPSHOT_MONTH_FIRST + month - 1));
}

CString SnapshotWeekdayName(int dayOfWeek)
{
    if (dayOfWeek < 0 || dayOfWeek > 6) return "Unknown";
    return LoadStringText(static_cast<UINT>(IDS_SNAPSHOT_WEEKDAY_FIRST + dayOfWeek));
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

CString FormatSnapshot(const CString& timeStamp, const std::vector<std::vector<CSnapshotRowState>>& states)
{
    CString text;
    text += kHeaderTitle;
    text += "\n\n";
    text += kTimeStampPrefix + timeStamp + "\n";
    text.AppendFormat("%s%d\n", kFormatPrefix, kSnapshotFormat);
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        text += "\n" + SectionTitle(tab.section) + "\n\n";
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            const CSnapshotRowState& state = states[static_cast<size_t>(t)][static_cast<size_t>(r)];
            const CTweakValue& v = state.value;
            for (int e = 0; e < SnapshotEntryCount(row); ++e) {
                const CSnapshotEntry& entry = row.snapshot[e];
                text.AppendFormat("%s, %s, ", entry.name, TypeName(entry.type));
                if (IsPassword(row, e)) text += QuoteSnapshotText("");
                else if (state.absent[e]) text += kSnapshotAbsent;
                else if (state.unreadable[e]) text += kSnapshotUnknownText;
                else if (entry.type == kSnapshotString) text += QuoteSnapshotText(v.text[entry.slot]);
                else text.AppendFormat("%ld", v.number);
                text += "\n";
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
    // Files of earlier builds go straight on with the first section; newer ones name their format.
    int format = 1;
    const int prefixLength = static_cast<int>(strlen(kFormatPrefix));
    if (at < lines.size() && lines[at].Left(prefixLength) == kFormatPrefix) {
        CString number;
        number.Format("%d", kSnapshotFormat);
        if (lines[at].Mid(prefixLength) != number) return fail(at);
        format = kSnapshotFormat;
        ++at;
    }

    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        if (!expect("") || !expect(SectionTitle(tab.section)) || !expect("")) return fail(at);
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            const int n = SnapshotEntryCount(row);
            if (n == 0) continue;
            CSnapshotItem item{t, r, CTweakValue(), false, {false, false, false, false}, {false, false, false, false},
                               format};
            bool anyNumberPresent = false, anyNumber = false;
            for (int e = 0; e < n; ++e) {
                const CSnapshotEntry& entry = row.snapshot[e];
                CSnapshotEntryLine line;
                if (at >= lines.size() || !ParseSnapshotEntryLine(lines[at], format, line) ||
                    line.line.type != entry.type || line.line.name.CompareNoCase(entry.name) != 0)
                    return fail(at);
                item.absent[e] = line.absent;
                item.unknown[e] = line.unknown;
                if (entry.type == kSnapshotString) {
                    item.value.text[entry.slot] = line.line.value;
                } else {
                    anyNumber = true;
                    if (!line.absent) {
                        item.value.number = std::atol(line.line.value);
                        anyNumberPresent = true;
                    }
                }
                ++at;
            }
            if (format == 1) {
                item.missing = IsMissing(row, item.value);
            } else {
                // An entry that is there but was unreadable keeps the number -1: nothing is done
                // with it. Rows of numbers are removed only when every entry was absent.
                bool allAbsent = true;
                for (int e = 0; e < n; ++e) allAbsent = allAbsent && item.absent[e];
                if (anyNumber && !anyNumberPresent && !allAbsent) item.value.number = -1;
                item.missing = anyNumber && !allAbsent && item.value.number == -1 && !RestoresByPlace(row);
                // A text that could not be read leaves a row applied as a whole untouched.
                for (int e = 0; e < n; ++e)
                    if (item.unknown[e] && !RestoresByPlace(row)) item.missing = true;
            }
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

std::vector<std::vector<CSnapshotRowState>> CSettingsSnapshot::ReadAll()
{
    std::vector<std::vector<CSnapshotRowState>> states(kTweakTabCount);
    for (int t = 0; t < kTweakTabCount; ++t) {
        const CTweakTab& tab = TweakTab(t);
        TweakStore& group = Group(tab.group);
        std::vector<CSnapshotRowState>& tabStates = states[static_cast<size_t>(t)];
        tabStates.resize(static_cast<size_t>(tab.count));
        for (int r = 0; r < tab.count; ++r) {
            const CTweakRow& row = tab.rows[r];
            const int n = SnapshotEntryCount(row);
            if (n == 0) continue;
            CSnapshotRowState& state = tabStates[static_cast<size_t>(r)];
            group.ReadTweak(row, state.value);
            for (int e = 0; e < n; ++e) {
                state.absent[e] = !IsPassword(row, e) && EntryAbsent(group, row, e);
                if (state.absent[e] || !IsPlainTextEntry(row, e)) continue;
                const CPlace place = EntryPlaces(row, e)[0];
                CString stored;
                if (group.GetRegistryValue(place.key, place.value, stored, place.root))
                    state.value.text[row.snapshot[e].slot] = stored;
                else
                    state.unreadable[e] = true;  // there, but not readable as text: left alone
            }
            // The password stays where it is: the file is plain text in a shared folder.
            if (row.family == kFamilyRule && row.rule == kRuleAutoLogon)
                state.value.text[row.snapshot[kPasswordEntry].slot].Empty();
        }
    }
    return states;
}

void CSettingsSnapshot::RestoreItem(const CSnapshotItem& item)
{
    const CTweakTab& tab = TweakTab(item.tab);
    const CTweakRow& row = tab.rows[item.row];
    TweakStore& group = Group(tab.group);
    const int n = SnapshotEntryCount(row);
    const bool autoLogon = row.family == kFamilyRule && row.rule == kRuleAutoLogon;

    if (autoLogon || (item.format >= 2 && RestoresByPlace(row))) {
        if (item.missing) return;
        for (int e = 0; e < n; ++e) {
            const CSnapshotEntry& entry = row.snapshot[e];
            const CPlace place = EntryPlaces(row, e)[0];
            if (item.unknown[e]) continue;
            if (IsPassword(row, e)) {
                // An empty stored password means "not stored": it never blanks the real one.
                if (!item.absent[e] && !item.value.text[entry.slot].IsEmpty())
                    group.SetRegistryValue(place.key, place.value, item.value.text[entry.slot], place.root);
                continue;
            }
            if (item.absent[e]) {
                RemoveEntry(group, row, e);
            } else if (entry.type == kSnapshotString) {
                group.SetRegistryValue(place.key, place.value, item.value.text[entry.slot], place.root);
            } else if (item.value.number >= 0) {
                group.SetRegistryValue(place.key, place.value, CString(item.value.number == 1 ? "1" : "0"), place.root);
            }
        }
        return;
    }

    bool allAbsent = item.format >= 2;
    for (int e = 0; e < n; ++e) allAbsent = allAbsent && item.absent[e];
    if (allAbsent) {
        for (int e = 0; e < n; ++e) RemoveEntry(group, row, e);
        return;
    }
    if (!item.missing) group.ApplyTweak(row, item.value);
}

bool CSettingsSnapshot::ItemIsBack(const CSnapshotItem& item)
{
    const CTweakTab& tab = TweakTab(item.tab);
    const CTweakRow& row = tab.rows[item.row];
    TweakStore& group = Group(tab.group);
    const int n = SnapshotEntryCount(row);
    const bool autoLogon = row.family == kFamilyRule && row.rule == kRuleAutoLogon;
    if (item.missing) return true;

    bool allAbsent = item.format >= 2;
    for (int e = 0; e < n; ++e) allAbsent = allAbsent && item.absent[e];
    if (autoLogon || allAbsent || (item.format >= 2 && RestoresByPlace(row))) {
        for (int e = 0; e < n; ++e) {
            const CSnapshotEntry& entry = row.snapshot[e];
            if (item.unknown[e]) continue;
            if (item.absent[e]) {
                if (!EntryAbsent(group, row, e)) return false;
                continue;
            }
            const CPlace place = EntryPlaces(row, e)[0];
            CString stored;
            const int found = group.GetRegistryValue(place.key, place.value, stored, place.root);
            if (entry.type == kSnapshotString) {
                const CString& wanted = item.value.text[entry.slot];
                if (IsPassword(row, e) && wanted.IsEmpty()) continue;
                if (!found || stored != wanted) return false;
            } else if (item.value.number >= 0) {
                if (!found || stored != (item.value.number == 1 ? "1" : "0")) return false;
            }
        }
        return true;
    }

    CTweakValue now;
    group.ReadTweak(row, now);
    bool hasNumber = false;
    for (int e = 0; e < n; ++e) {
        const CSnapshotEntry& entry = row.snapshot[e];
        if (entry.type == kSnapshotString) {
            if (now.text[entry.slot] != item.value.text[entry.slot]) return false;
        } else {
            hasNumber = true;
        }
    }
    if (!hasNumber || now.number == item.value.number) return true;
    // A checkbox is back when it shows the same: a stored 5 of an on/off setting reads back as the
    // row's own "on".
    return row.control == kControlCheck && item.value.number > 0 && now.number > 0;
}

namespace {

CSnapshotMessage Said(const CString& text, UINT icon) { return CSnapshotMessage{text, MB_OK | icon}; }

}  // namespace

int CSettingsSnapshot::TakeSnapshot(int mode)
{
    m_message = CSnapshotMessage();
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
            m_message = Said(LoadStringText(IDS_SNAPSHOT_CANNOT_CREATE), MB_ICONEXCLAMATION);
            return 0;
        }
    }
    const BOOL written = file.WriteString(FormatSnapshot(stamp, ReadAll()));
    file.Close();
    if (!written) {
        // A half-written snapshot would only be refused later: leave none behind.
        DeleteFileA(path);
        m_message = Said(LoadStringText(IDS_SNAPSHOT_CANNOT_CREATE), MB_ICONEXCLAMATION);
        return 0;
    }

    m_fileName = name;
    m_timeStamp = stamp;
    // The restore button takes the file recorded here: a backup that is not recorded would leave
    // it pointing at an older file, so the user is told.
    CProgramOptions options;
    const int recorded = options.SetLastBackupFileName(name);
    if (!recorded || !options.SetLastSystemBackupTime(stamp)) {
        CString message;
        message.Format(kSnapshotNotRecordedText, name.GetString());
        m_message = Said(message, MB_ICONEXCLAMATION);
        return 0;
    }

    if (mode != 99) m_message = Said(LoadStringText(IDS_SNAPSHOT_DONE) + " " + stamp, MB_ICONINFORMATION);
    return 1;
}

int CSettingsSnapshot::RestoreSnapshot(const CString& fileName)
{
    m_notRestored.clear();
    m_message = CSnapshotMessage();
    CStdioFile file;
    if (!file.Open(m_folder + "\\" + fileName, CFile::modeRead | CFile::typeText)) {
        m_message = Said(LoadStringText(IDS_SNAPSHOT_CANNOT_OPEN), MB_ICONEXCLAMATION);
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
        m_message = Said(message, MB_ICONEXCLAMATION);
        return 0;
    }

    for (const CSnapshotItem& item : items) RestoreItem(item);
    // Every row is read again once all are written (rows may share a value): what does not read
    // as the file holds is named.
    m_notRestored.clear();
    for (const CSnapshotItem& item : items) {
        if (ItemIsBack(item)) continue;
        const CTweakRow& row = TweakTab(item.tab).rows[item.row];
        m_notRestored.push_back({item.tab, item.row, LoadStringText(row.labelId)});
    }

    SYSTEMTIME now{};
    VltLocalTime(&now);
    TIME_ZONE_INFORMATION zone{};
    DWORD zoneId = 0;
    VltClock().TimeZone(&zone, &zoneId);
    CProgramOptions().SetLastSystemRestoreTime(SnapshotTimeStamp(now, TimeZoneTag(zone, zoneId)));

    if (!m_notRestored.empty()) {
        CString message = kSnapshotNotRestoredText;
        for (const CSnapshotFailure& failure : m_notRestored) message += "\n" + failure.label;
        m_message = Said(message, MB_ICONEXCLAMATION);
        return kSnapshotRestoredPartly;
    }
    m_message = Said(LoadStringText(IDS_SNAPSHOT_RESTORED), MB_ICONINFORMATION);
    return kSnapshotRestored;
}
