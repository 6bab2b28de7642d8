/*
 * Looks through fixed registry categories and the desktop and start-menu shortcut folders for
 * entries that point at files, programs or commands that cannot be found, filling one finding list
 * per category. Run clears every list, runs six registry scans in a fixed order, each into its
 * category's list, then walks the two shortcut folders, checking for a stop after each step.
 * Registry opens, file checks, command verdicts, shell folders and shortcut readers all go through
 * m_system. Each finding carries its text, root, key, reason and kind of fix, plus the value,
 * data, target or file that fix needs. CheckRegistryStructure stands apart and calls the registry
 * directly.
 */
#include "category_scan.h"

#include "fw/file.h"
#include "fw/handles.h"
#include "fw/worker.h"
#include "registry_enum.h"
#include "scan_rules.h"
#include "scan_system.h"

#include <shlobj.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char kHelpKey[] = "SOFTWARE\\Microsoft\\Windows\\Help";
const char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
const char kFileExtsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

// False when the attributes cannot be read, as for a path that does not exist; true only for an
// existing directory.
bool IsDirectoryPath(const CString& path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Fills the fields every finding has; callers add value, data, target or file as the kind of fix
// needs.
CScanFinding Finding(const CString& text, HKEY root, const CString& key, ScanReason reason, ScanFix fix)
{
    CScanFinding f;
    f.text = text;
    f.root = root;
    f.key = key;
    f.reason = reason;
    f.fix = fix;
    return f;
}

}  // namespace

// Without a stop source a scan never stops early.
bool CCategoryScan::Stopping() const { return m_stop && m_stop->IsStopping(); }

// Default access comes from the declaration; on failure the key is detached, so it holds no handle
// afterwards.
LONG CCategoryScan::OpenKey(CRegKey& key, HKEY root, const CString& path, REGSAM access)
{
    const LONG rc = m_system.OpenKey(root, path, access, key.Receive());
    if (rc != ERROR_SUCCESS) key.Detach();
    return rc;
}

bool CCategoryScan::Run(CScanFindingArray (&findings)[SCANCAT_COUNT])
{
    // Lists are emptied first, so a stopped run leaves only what this run found before the stop.
    for (CScanFindingArray& list : findings) list.RemoveAll();
    // This table and kCategories run in parallel: the i-th scan fills the list of the i-th
    // category, so a new scan needs an entry at the same position in both.
    void (CCategoryScan::*const kScans[])(CScanFindingArray&) = {
        &CCategoryScan::ScanFonts,   &CCategoryScan::ScanHelpFiles, &CCategoryScan::ScanSharedDlls,
        &CCategoryScan::ScanUninstall, &CCategoryScan::ScanStartUp,  &CCategoryScan::ScanFileExtensions,
    };
    const int kCategories[] = {SCANCAT_FONTS,   SCANCAT_HELP,     SCANCAT_SHARED_DLLS,
                               SCANCAT_ADD_REMOVE, SCANCAT_START_UP, SCANCAT_FILE_EXT};
    for (size_t i = 0; i < sizeof kCategories / sizeof kCategories[0]; ++i) {
        (this->*kScans[i])(findings[kCategories[i]]);
        // A stop between categories returns false; lists filled so far keep their findings.
        if (Stopping()) return false;
    }
    {
        // Each folder walk gets its own reader, released at the end of its block before the next
        // one is made.
        std::unique_ptr<IShortcutReader> reader = m_system.NewShortcutReader();
        ScanShortcutFolder(m_system.ShellFolder(CSIDL_DESKTOP), findings[SCANCAT_DESKTOP], *reader, 0);
    }
    if (Stopping()) return false;
    {
        std::unique_ptr<IShortcutReader> reader = m_system.NewShortcutReader();
        ScanShortcutFolder(m_system.ShellFolder(CSIDL_STARTMENU), findings[SCANCAT_START_MENU], *reader, 0);
    }
    // False when the stop came during the start-menu walk.
    return !Stopping();
}

CString CCategoryScan::CheckRegistryStructure()
{
    // Returns the first problem's message, or "" when every check passes. A root counts as broken
    // only when enumerating index 0 answers ERROR_NO_MORE_ITEMS, that is, it has no subkeys; any
    // other error passes.
    static const HKEY kRoots[5] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                                   HKEY_CURRENT_CONFIG};
    for (HKEY root : kRoots) {
        // One character more than n allows, leaving room for the terminator.
        char name[kSubkeyChars + 1];
        DWORD n = kSubkeyChars;
        if (RegEnumKeyExA(root, 0, name, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS)
            return "Registy Key Main Structure Error!";
    }
    struct Check {
        HKEY root;
        // Shorter lists are padded with null entries, which the loop stops on: HKEY_USERS names
        // only ".Default", so its other four entries are null.
        const char* subkeys[5];
        const char* message;
    };
    static const Check kChecks[5] = {
        {HKEY_CLASSES_ROOT, {"*", "CLSID", "Interface", "TypeLib"}, "HKEY_CLASSES_ROOT Structure Error!"},
        {HKEY_CURRENT_USER, {"AppEvents", "Console", "Control Panel", "Environment", "Software"},
         "HKEY_CURRENT_USER Structure Error!"},
        {HKEY_LOCAL_MACHINE, {"Hardware", "SAM", "Software", "System"}, "HKEY_LOCAL_MACHINE Structure Error!"},
        {HKEY_USERS, {".Default"}, "HKEY_USERS Structure Error!"},
        {HKEY_CURRENT_CONFIG, {"Software", "System"}, "HKEY_CURRENT_CONFIG Structure Error!"},
    };
    for (const Check& c : kChecks) {
        for (const char* sub : c.subkeys) {
            if (!sub) break;
            CRegKey key;
            // A listed subkey that will not open with full access reports its root's message.
            if (key.Open(c.root, sub, KEY_ALL_ACCESS) != ERROR_SUCCESS) return c.message;
        }
    }
    return CString();
}

// A Fonts value becomes a value-deletion finding when the font file, resolved against the Windows
// folder, is not verified and RecordFont accepts the entry; values that do not read as text are
// passed over.
void CCategoryScan::ScanFonts(CScanFindingArray& list)
{
    CRegKey key;
    if (OpenKey(key, HKEY_LOCAL_MACHINE, kFontsKey) != ERROR_SUCCESS) return;
    // Worked out once, before the loop, from the system folder.
    const CString windows = scanrules::WindowsFolderFromSystem(m_system.SystemFolder());
    CString name, data;
    // The loop ends only on kEnd; kSkip just moves on to the next index.
    for (DWORD i = 0;; ++i) {
        if (Stopping()) return;
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip || !ReadText(key.Get(), name, data)) continue;
        if (m_system.FileVerified(scanrules::FontFilePath(data, windows))) continue;
        if (!scanrules::RecordFont(name, data)) continue;
        CScanFinding f = Finding(name, HKEY_LOCAL_MACHINE, kFontsKey, ScanReason::kFileMissing, ScanFix::kDeleteValue);
        f.data = data;
        f.value = name;
        f.target = scanrules::FontFilePath(data, windows);
        list.Add(f);
    }
}

// The value name is the help file's name and its data the folder; HelpFilePath joins the two, and
// an empty result is never reported.
void CCategoryScan::ScanHelpFiles(CScanFindingArray& list)
{
    CRegKey key;
    if (OpenKey(key, HKEY_LOCAL_MACHINE, kHelpKey) != ERROR_SUCCESS) return;
    CString name, folder;
    for (DWORD i = 0;; ++i) {
        if (Stopping()) return;
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip || !ReadText(key.Get(), name, folder)) continue;
        CString path = scanrules::HelpFilePath(folder, name);
        if (!m_system.FileVerified(path) && !path.IsEmpty()) {
            // A path without a backslash names no value: nothing of it is deleted.
            CScanFinding f = Finding(path, HKEY_LOCAL_MACHINE, kHelpKey, ScanReason::kFileMissing,
                                     path.Find('\\') < 0 ? ScanFix::kNone : ScanFix::kDeleteValue);
            f.value = name;
            f.target = path;
            list.Add(f);
        }
    }
}

// The value name itself is the DLL's path; its data is not read.
void CCategoryScan::ScanSharedDlls(CScanFindingArray& list)
{
    CRegKey key;
    if (OpenKey(key, HKEY_LOCAL_MACHINE, kSharedDllsKey) != ERROR_SUCCESS) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        if (Stopping()) return;
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        if (!m_system.FileVerified(name) && !name.IsEmpty()) {
            CScanFinding f =
                Finding(name, HKEY_LOCAL_MACHINE, kSharedDllsKey, ScanReason::kFileMissing, ScanFix::kDeleteValue);
            f.value = name;
            f.target = name;
            list.Add(f);
        }
    }
}

// Each Uninstall subkey is one entry, reported either because it cannot be opened (other than
// access denied) or because none of the marker values is present and non-empty.
void CCategoryScan::ScanUninstall(CScanFindingArray& list)
{
    CRegKey key;
    if (OpenKey(key, HKEY_LOCAL_MACHINE, kUninstallKey) != ERROR_SUCCESS) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        if (Stopping()) return;
        EnumResult r = EnumSubkey(key.Get(), i, kSubkeyChars, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        CRegKey entry;
        const CString entryKey = CString(kUninstallKey) + "\\" + name;
        // The whole entry goes; an entry without a name would name the Uninstall key itself.
        const ScanFix fix = name.IsEmpty() ? ScanFix::kNone : ScanFix::kDeleteKey;
        const LONG rc = OpenKey(entry, HKEY_LOCAL_MACHINE, entryKey);
        // An entry its permissions keep closed is not judged: it may well be sound, and the fix
        // could not delete it whole anyway.
        if (rc == ERROR_ACCESS_DENIED) continue;
        if (rc != ERROR_SUCCESS) {
            list.Add(Finding(name, HKEY_LOCAL_MACHINE, entryKey, ScanReason::kEntryUnreadable, fix));
            continue;
        }
        bool valid = false;
        for (const char* marker : scanrules::kUninstallMarkers) {
            DWORD size = 0;
            // Only the size is asked for: a value of more than zero bytes counts as present, and
            // its data is never read.
            if (RegQueryValueExA(entry.Get(), marker, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
                valid = true;
                break;
            }
        }
        if (!valid)
            list.Add(
                Finding(name, HKEY_LOCAL_MACHINE, entryKey, ScanReason::kNoUninstallCommand, fix));
    }
}

void CCategoryScan::ScanStartUp(CScanFindingArray& list)
{
    // Each start-up subkey under CurrentVersion is looked at under both roots; a subkey that does
    // not exist is passed over.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const char* sub : scanrules::kStartUpSubkeys) {
            const CString path = CString(kCurrentVersionKey) + sub;
            CRegKey key;
            if (OpenKey(key, root, path) != ERROR_SUCCESS) continue;
            CString name, command;
            for (DWORD i = 0;; ++i) {
                // A stop ends the whole start-up scan, not just this key.
                if (Stopping()) return;
                EnumResult r = EnumValueName(key.Get(), i, name);
                if (r == EnumResult::kEnd) break;
                if (r == EnumResult::kSkip || !ReadText(key.Get(), name, command)) continue;
                // Judged by the program the command really starts; a command whose files cannot be
                // seen is not judged.
                if (name.IsEmpty() || m_system.CommandVerdict(command) != startup::Verdict::kMissing) continue;
                CScanFinding f = Finding(name, root, path, ScanReason::kProgramMissing, ScanFix::kDeleteValue);
                f.data = command;
                f.value = name;
                f.target = command;
                list.Add(f);
            }
        }
    }
}

// For each per-user extension key: with no OpenWithProgids list and no UserChoice key, the whole
// extension key is reported. Otherwise each listed ProgID's open command under HKLM Classes is
// checked, and an unnamed value in the list is reported on its own.
void CCategoryScan::ScanFileExtensions(CScanFindingArray& list)
{
    CRegKey exts;
    if (OpenKey(exts, HKEY_CURRENT_USER, kFileExtsKey) != ERROR_SUCCESS) return;
    CString ext;
    for (DWORD i = 0;; ++i) {
        if (Stopping()) return;
        EnumResult r = EnumSubkey(exts.Get(), i, kSubkeyChars, ext);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        const CString extKey = CString(kFileExtsKey) + "\\" + ext;
        CRegKey progIds;
        const LONG rc = OpenKey(progIds, HKEY_CURRENT_USER, extKey + "\\OpenWithProgids");
        // A list its permissions keep closed is not judged.
        if (rc == ERROR_ACCESS_DENIED) continue;
        if (rc != ERROR_SUCCESS) {
            // The user's own choice of program keeps the extension in use: it is not an orphan,
            // and deleting the extension's key would take that choice with it.
            CRegKey choice;
            const LONG rcChoice = OpenKey(choice, HKEY_CURRENT_USER, extKey + "\\UserChoice", KEY_QUERY_VALUE);
            // A UserChoice that is there but closed to reading also keeps the extension.
            if (rcChoice == ERROR_SUCCESS || rcChoice == ERROR_ACCESS_DENIED) continue;
            list.Add(
                Finding(ext, HKEY_CURRENT_USER, extKey, ScanReason::kNoOpenWithList, ScanFix::kDeleteKey));
            continue;
        }
        CString detail, progId;
        for (DWORD v = 0;; ++v) {
            EnumResult rv = EnumValueName(progIds.Get(), v, progId);
            if (rv == EnumResult::kEnd) break;
            if (rv == EnumResult::kSkip) continue;
            CRegKey command;
            // An unnamed value would make "Classes\\shell": a path that names no ProgID.
            if (!progId.IsEmpty() &&
                OpenKey(command, HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + progId + "\\shell\\open\\command") ==
                    ERROR_SUCCESS) {
                CString text;
                // Reads the key's default value; a command that cannot be read leaves text empty,
                // which counts as found.
                ReadText(command.Get(), "", text);
                // The open command is judged by the program it starts, as a start-up command is.
                const bool found =
                    text.IsEmpty() || m_system.CommandVerdict(text) != startup::Verdict::kMissing;
                // The commands CommandGoesInDetail picks are gathered, each after a tab.
                if (scanrules::CommandGoesInDetail(text, found)) detail += "\t" + text;
            } else if (progId.IsEmpty()) {
                // The broken entry is the list's unnamed value: the fix deletes that value alone,
                // and whatever stands beside it (other ProgIDs, the UserChoice key) stays.
                list.Add(Finding(ext + "\t", HKEY_CURRENT_USER, extKey + "\\OpenWithProgids",
                                                         ScanReason::kUnnamedProgId, ScanFix::kDeleteValue));
            }
            if (!detail.IsEmpty()) {
                // The entry carries the commands that start no program; it names nothing to delete.
                CScanFinding f = Finding(ext + detail, HKEY_CURRENT_USER, extKey, ScanReason::kOpenCommandMissing,
                                         ScanFix::kNone);
                // Mid(1) drops the leading tab: a detail of "\ta\tb" gives the target "a\tb".
                f.target = detail.Mid(1);
                list.Add(f);
            }
        }
    }
}

// Walks a folder and its subfolders depth first, reporting broken shell links as file deletions.
void CCategoryScan::ScanShortcutFolder(const CString& folderIn, CScanFindingArray& list, IShortcutReader& reader,
                                          int depth)
{
    CString folder = folderIn;
    if (folder.IsEmpty()) return;
    // The trailing backslash lets folder + "*" and folder + name form proper paths.
    if (folder[folder.GetLength() - 1] != '\\') folder += '\\';
    // Entries are taken in name order, whatever order the file system lists them in, so that a
    // scan reads the same on every disk.
    struct Entry {
        CString name;
        bool directory, reparse;
    };
    std::vector<Entry> entries;
    {
        CFileFind find;
        BOOL more = find.FindFile(folder + "*");
        while (more) {
            // Each entry is read after FindNextFile, so the last one is still taken when more
            // turns false.
            more = find.FindNextFile();
            const CString name = find.GetFileName();
            // Every name starting with '.' is skipped, which covers "." and ".." as well as any
            // other dot-named entry.
            if (name.IsEmpty() || name[0] == '.') continue;
            entries.push_back(Entry{name, find.IsDirectory() != FALSE, find.IsReparsePoint() != FALSE});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.CompareNoCase(b.name) < 0; });
    for (const Entry& e : entries) {
        if (Stopping()) return;
        const CString path = folder + e.name;
        if (e.directory) {
            // A junction or link to a folder may lead back up the tree: it is not walked.
            if (!e.reparse) ScanShortcutFolder(path, list, reader, depth + 1);
            continue;
        }
        if (scanrules::IsShellLinkName(e.name)) {
            scanrules::CLinkReading reading = reader.ReadLink(path);
            bool isDir = false, found = false;
            // Only a loaded link whose resolve field is 2 has its path checked; a path that is a
            // folder leaves found false, and ShortcutIsBroken weighs that.
            if (reading.loaded && reading.resolve == 2) {
                isDir = IsDirectoryPath(reading.path);
                found = !isDir && m_system.FileVerified(reading.path);
            }
            if (!scanrules::ShortcutIsBroken(reading, isDir, found)) continue;
            // The reason is kTargetMissing when the path was checked, kLinkUnresolved otherwise.
            CScanFinding f = Finding(path, nullptr, CString(),
                                     reading.loaded && reading.resolve == 2 ? ScanReason::kTargetMissing
                                                                            : ScanReason::kLinkUnresolved,
                                     ScanFix::kDeleteFile);
            f.file = path;
            f.target = reading.path;
            list.Add(f);
        } else if (scanrules::IsUrlLinkName(e.name)) {
            // Internet shortcuts are handed to the reader's OpenUrl and never produce a finding.
            reader.OpenUrl(path);
        }
    }
}

