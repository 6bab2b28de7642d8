/*
 * Finds registry entries and shell shortcuts that point at things no longer present, records them,
 * writes them to text logs, and deletes them once they are backed up. Two COM stages, one for
 * HKEY_CLASSES_ROOT and one for HKEY_LOCAL_MACHINE\SOFTWARE\Classes, build class, ProgID, type
 * library and interface records. The ProgID pass checks against the stage's classes, the interface
 * pass against its type libraries, and the broken records go to the RegLog files. The category
 * stage fills one finding list per category and writes "Scan Result.txt". Per-stage flags let
 * later calls reuse results, and the fix runs any missing stage, backs up every planned deletion,
 * then deletes.
 */
#include "registry_scanner.h"

#include "com_index.h"
#include "fw/app.h"
#include "fw/clock.h"
#include "reg_backup.h"
#include "registry_strings.h"
#include "resource.h"
#include "work_folders.h"

#include <shlobj.h>
#include <algorithm>
#include <vector>

namespace {

// Each category's key is opened below HKEY_LOCAL_MACHINE, except the FileExts key, which
// ScanFileExtensions opens below HKEY_CURRENT_USER.
const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char kHelpKey[] = "SOFTWARE\\Microsoft\\Windows\\Help";
const char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The trailing backslash lets ScanStartUp append a start-up subkey name directly, with no
// separator of its own.
const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
const char kFileExtsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

// The four HKEY_CLASSES_ROOT files come first and the four HKEY_LOCAL_MACHINE files follow, each
// in class, ProgID, TypeLib, Interface order. ScanComStage indexes this table and m_strComCount
// with the same number.
const char* const kRegLogFiles[8] = {"RegLog_RootCLSID.txt", "RegLog_RootProgID.txt", "RegLog_RootTypeLib.txt",
                                     "RegLog_RootInterface.txt", "RegLog_LMCLSID.txt", "RegLog_LMProgID.txt",
                                     "RegLog_LMTypeLib.txt", "RegLog_LMInterface.txt"};

// Value names are read into 200-character buffers; longer names are skipped (never judged).
const DWORD kValueNameChars = 200;
// Subkey names of the categories: the longest name the registry allows.
const DWORD kSubkeyChars = 256;

// Owns one open registry handle and closes it when reopened or destroyed. Copying is disabled so
// that no two objects close the same handle.
class CKey {
public:
    CKey() = default;
    ~CKey() { Close(); }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    bool Open(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS)
    {
        Close();
        // On failure the comma expression clears m_key and yields false, so Get returns null after
        // any failed open.
        return RegOpenKeyExA(root, path, 0, access, &m_key) == ERROR_SUCCESS || (m_key = nullptr, false);
    }
    // Opens through the scan's system; returns the system's error code.
    LONG Open(IScanSystem& system, HKEY root, const CString& path, REGSAM access = KEY_ALL_ACCESS)
    {
        Close();
        // The system may return any error code; callers tell ERROR_ACCESS_DENIED apart from other
        // failures.
        LONG rc = system.OpenKey(root, path, access, &m_key);
        if (rc != ERROR_SUCCESS) m_key = nullptr;
        return rc;
    }
    void Close()
    {
        if (m_key) RegCloseKey(m_key);
        m_key = nullptr;
    }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// kItem means a name was read, kSkip means this index is passed over, and kEnd stops the walk.
enum class EnumResult { kItem, kSkip, kEnd };

// One step of an enumeration by rising index: a name too long for the buffer is skipped, anything
// but success or "more data" ends the walk (so it always ends).
EnumResult EnumSubkey(HKEY key, DWORD index, DWORD bufferChars, CString& name)
{
    char buf[kSubkeyChars + 1];
    // The requested size is clamped to the local buffer. The size counts the terminating null, so
    // a limit of 100 accepts names of up to 99 characters.
    DWORD n = bufferChars < sizeof buf ? bufferChars : static_cast<DWORD>(sizeof buf);
    LONG r = RegEnumKeyExA(key, index, buf, &n, nullptr, nullptr, nullptr, nullptr);
    // ERROR_MORE_DATA means the name did not fit. The caller moves on to the next index rather
    // than stopping.
    if (r == ERROR_MORE_DATA) return EnumResult::kSkip;
    if (r != ERROR_SUCCESS) return EnumResult::kEnd;
    name = CString(buf, static_cast<int>(n));
    return EnumResult::kItem;
}

// Same contract as EnumSubkey, but the limit is always kValueNameChars.
EnumResult EnumValueName(HKEY key, DWORD index, CString& name)
{
    char buf[kValueNameChars + 1];
    DWORD n = kValueNameChars;
    LONG r = RegEnumValueA(key, index, buf, &n, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) return EnumResult::kSkip;
    if (r != ERROR_SUCCESS) return EnumResult::kEnd;
    name = CString(buf, static_cast<int>(n));
    return EnumResult::kItem;
}

// Reads a value as text, however long it is. False when it cannot be read or does not hold text
// (a value of another type names no file, so it is never judged).
bool ReadText(HKEY key, const char* name, CString& text)
{
    text.Empty();
    // The first query gets the size and the second reads the data. If the value grew in between,
    // ERROR_MORE_DATA sends the loop back for a new size, up to four tries before giving up.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        if (!scanrules::IsTextType(type)) return false;
        // One byte more than reported, zero-filled, so the buffer always ends in a zero byte even
        // when the stored text has no terminator.
        std::vector<unsigned char> data(size + 1, 0);
        DWORD got = size;
        LONG r = RegQueryValueExA(key, name, nullptr, &type, data.data(), &got);
        if (r == ERROR_MORE_DATA) continue;
        // The type is checked again because the value may have been replaced with another type
        // between the two queries.
        if (r != ERROR_SUCCESS || !scanrules::IsTextType(type)) return false;
        text = scanrules::TextOfData(data.data(), got);
        return true;
    }
    return false;
}

// Each Fields overload flattens one record into the columns RegLogLine writes. WriteRegLog picks
// the overload by the element type of the list it is given.
CStringArray Fields(const _REG_CLSID& r)
{
    CStringArray f;
    for (const CString* s : {&r.mask, &r.name, &r.classId, &r.progId, &r.typeLib, &r.inprocHandler, &r.inprocHandler32,
                             &r.inprocServer, &r.inprocServer32, &r.localServer, &r.localServer32})
        f.Add(*s);
    return f;
}

CStringArray Fields(const _REG_PROGID& r)
{
    CStringArray f;
    f.Add(r.name);
    f.Add(r.classId);
    f.Add(r.progId);
    return f;
}

CStringArray Fields(const _REG_TYPELIB& r)
{
    CStringArray f;
    f.Add(r.typeLib);
    f.Add(r.path);
    return f;
}

CStringArray Fields(const _REG_INTERFACE& r)
{
    CStringArray f;
    f.Add(r.interfaceId);
    f.Add(r.typeLib);
    return f;
}

// A path that does not exist gives false, as does a file.
bool IsDirectoryPath(const CString& path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Fills only the fields every finding has. Callers add data, value, target or file afterwards as
// their category needs.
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

CRegistryScanner::CRegistryScanner() = default;

CRegistryScanner::~CRegistryScanner() = default;

void CRegistryScanner::SetScanSystem(IScanSystem* system) { m_system = system; }

// An injected system always wins and is not owned. Without one, a CScanSystem is created on first
// use and kept for the scanner's lifetime.
IScanSystem& CRegistryScanner::System()
{
    if (m_system) return *m_system;
    if (!m_ownSystem) m_ownSystem.reset(new CScanSystem);
    return *m_ownSystem;
}

// Empties all eight lists of one COM stage, both the complete lists and the lists of invalid
// records.
void CComScanLists::RemoveAll()
{
    allClsid.RemoveAll();
    allProgId.RemoveAll();
    allTypeLib.RemoveAll();
    allInterface.RemoveAll();
    invalidClsid.RemoveAll();
    invalidProgId.RemoveAll();
    invalidTypeLib.RemoveAll();
    invalidInterface.RemoveAll();
}

const CScanFindingArray& CRegistryScanner::GetFindings(int category) const
{
    // An index out of range yields a shared empty list, so callers may ask for any category
    // without checking.
    static const CScanFindingArray kNone;
    return category >= 0 && category < SCANCAT_COUNT ? m_findings[category] : kNone;
}

int CRegistryScanner::GetFindingCount(int category) const { return GetFindings(category).GetSize(); }

const CComScanLists& CRegistryScanner::GetComLists(int stage) const
{
    // Any stage other than REGSTAGE_LM reads the HKEY_CLASSES_ROOT lists at index 0.
    return m_com[stage == REGSTAGE_LM ? 1 : 0];
}

int CRegistryScanner::IsScanned(int stage) const
{
    // Any stage that is neither root nor LM reports the category stage.
    return stage == REGSTAGE_ROOT ? m_bRootScanned : stage == REGSTAGE_LM ? m_bLMScanned : m_bRestScanned;
}

const CString& CRegistryScanner::GetCountText(int which) const
{
    static const CString kNone;
    // The COM counters index m_strComCount by their own value. Category counters are shifted down,
    // so REGCOUNT_FONTS itself reads m_strCategoryCount[0].
    if (which >= REGCOUNT_ROOT_CLSID && which <= REGCOUNT_LM_INTERFACE) return m_strComCount[which];
    if (which >= REGCOUNT_FONTS && which < REGCOUNT_TOTAL) return m_strCategoryCount[which - REGCOUNT_FONTS];
    return kNone;
}

// Label string ids follow one another from IDS_REGCOUNT_LABEL_FIRST, one per counter, in counter
// order.
UINT CRegistryScanner::CountLabelId(int which) { return IDS_REGCOUNT_LABEL_FIRST + static_cast<UINT>(which); }

void CRegistryScanner::Log(const char* line)
{
    // Lines go to the scanner's own log file, which ScanRegistry opens and FixRegistry closes.
    // Outside that span they are dropped.
    if (IsOpen()) WriteString(line);
}

void CRegistryScanner::Post(HWND window, UINT message, int stage)
{
    // With no window nothing is posted. The stage number travels in WPARAM, and lParam is always
    // zero.
    if (window) PostMessageA(window, message, static_cast<WPARAM>(stage), 0);
}

void CRegistryScanner::Wait(DWORD fixedMs, int randomFactor)
{
    // Once a stop is requested, pauses are skipped so the run winds down quickly.
    if (m_stop) return;
    DWORD ms = fixedMs;
    // A random factor of zero gives exactly fixedMs. Otherwise the system's random number scaled
    // by the factor is added.
    if (randomFactor) ms += static_cast<DWORD>(randomFactor * System().Random());
    VltSleep(ms);
}

void CRegistryScanner::ClearResults()
{
    // Index 0 holds the HKEY_CLASSES_ROOT lists and index 1 the HKEY_LOCAL_MACHINE lists.
    m_com[0].RemoveAll();
    m_com[1].RemoveAll();
    ClearRestResults();
}

// ---------------------------------------------------------------------------------------------
// Result files

bool CRegistryScanner::OpenResultFile(CStdioFile& file, const char* name)
{
    const CString path = RegLogFolder() + "\\" + name;
    const UINT flags = CFile::modeCreate | CFile::modeWrite | CFile::typeText;
    // modeCreate truncates an existing file, so each scan replaces the previous log.
    if (file.Open(path, flags)) return true;
    CStdioFile probe;
    // If the file can be read but not written, its read-only attribute is cleared. If it cannot be
    // read at all, the folder is assumed missing and created.
    if (probe.Open(path, CFile::modeRead | CFile::typeText)) {
        probe.Close();
        DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    } else {
        EnsureFolder(RegLogFolder());
    }
    // The second attempt is the last. Its failure is told to the user, and callers carry on
    // without the file.
    if (file.Open(path, flags)) return true;
    AfxMessageBox(IDS_REGLOG_CANNOT_CREATE, MB_OK);
    return false;
}

template <class ARRAY>
void CRegistryScanner::WriteRegLog(const char* fileName, const ARRAY& list, CString& countText)
{
    CStdioFile file;
    // Without a file, the count still reflects the list, so the displayed number matches what was
    // found.
    if (!OpenResultFile(file, fileName)) {
        countText = scanrules::CountText(list.GetSize());
        return;
    }
    int count = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        file.WriteString(scanrules::RegLogLine(Fields(list[i])));
        ++count;
    }
    countText = scanrules::CountText(count);
    file.Close();
}

// Counts are set for every category even when the file cannot be opened. m_nItem is the shared
// counter, reset per category.
void CRegistryScanner::WriteScanResult()
{
    CStdioFile file;
    const bool open = OpenResultFile(file, "Scan Result.txt");
    for (int c = 0; c < SCANCAT_COUNT; ++c) {
        m_nItem = 0;
        if (open) file.WriteString(scanrules::ResultSectionHeader(scanfindings::CategoryName(c)));
        // Pair categories write each finding's text together with its data; the others write the
        // text alone.
        const bool pairs = scanfindings::IsPairCategory(c);
        for (const CScanFinding& f : m_findings[c]) {
            if (open) file.WriteString(pairs ? scanrules::ResultPairLine(f.text, f.data) : scanrules::ResultLine(f.text));
            ++m_nItem;
        }
        if (open) file.WriteString(scanrules::ResultSectionTrailer());
        m_strCategoryCount[c] = scanrules::CountText(m_nItem);
    }
    if (open) file.Close();
}

// ---------------------------------------------------------------------------------------------
// COM stages

namespace {
// A pass over registrations that need no reference list: every subkey becomes a record, and the
// broken ones are listed again. The first name may be longer than the rest (the class pass reads it
// into 200 characters, every later one into 100).
template <class OBJECT, class ARRAY>
void RecordPass(HKEY root, const char* path, DWORD firstNameChars, ARRAY& all, ARRAY& invalid)
{
    // A key that cannot be opened leaves both lists as they were.
    CKey key;
    if (!key.Open(root, path)) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        // Only index 0 uses firstNameChars. For example, the class pass allows 200 characters for
        // the first subkey and 100 for each later one.
        EnumResult r = EnumSubkey(key.Get(), i, i == 0 ? firstNameChars : 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        OBJECT object;
        object.Initialize(key.Get(), name);
        object.AddToArray(&all);
        // An invalid record appears in both lists: all holds every record, invalid a second copy
        // of the broken ones.
        if (!object.IsOK()) object.AddToArray(&invalid);
    }
}
}  // namespace

// A null path enumerates the root itself, which is where HKEY_CLASSES_ROOT keeps its ProgIDs.
void CRegistryScanner::ProgIdPass(HKEY root, const char* path, const CRegClsidArray& classes, CRegProgIdArray& all,
                                  CRegProgIdArray& invalid)
{
    CKey opened;
    HKEY base = root;
    if (path) {
        if (!opened.Open(root, path)) return;
        base = opened.Get();
    }
    // Each ProgID is checked against the classes whose identifier can match its own, looked up in
    // an index; the comparison itself stays the record's own.
    CNoCaseIndex index;
    // Each class identifier maps to its position in classes, so candidate positions can index
    // classes directly.
    for (int i = 0; i < classes.GetSize(); ++i) index.Add(classes[i].classId, i);
    CRegClsidArray candidates;
    std::vector<int> positions;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumSubkey(base, i, 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        // The ProgID record is given this array by pointer, so the array is emptied before each
        // record and reused for it.
        candidates.RemoveAll();
        CRegistryProgID progId(&candidates);
        progId.Initialize(base, name);
        // A subkey with no class identifier is neither recorded nor judged.
        if (progId.GetClassId().IsEmpty()) continue;
        index.Candidates(progId.GetClassId(), positions);
        // With no matching class, Verify is not called, and the state Initialize left decides
        // whether the record counts as valid.
        if (!positions.empty()) {
            for (int p : positions) candidates.Add(classes[p]);
            progId.Verify();
        }
        progId.AddToArray(&all);
        if (!progId.IsOK()) progId.AddToArray(&invalid);
    }
}

void CRegistryScanner::InterfacePass(HKEY root, const char* path, const CRegTypeLibArray& typeLibs,
                                     CRegInterfaceArray& all,
                                     CRegInterfaceArray& invalid)
{
    CKey key;
    if (!key.Open(root, path)) return;
    CNoCaseIndex index;
    // Same scheme as ProgIdPass, keyed by type library identifier instead of class identifier.
    for (int i = 0; i < typeLibs.GetSize(); ++i) index.Add(typeLibs[i].typeLib, i);
    CRegTypeLibArray candidates;
    std::vector<int> positions;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumSubkey(key.Get(), i, 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        candidates.RemoveAll();
        CRegistryInterface itf(&candidates);
        itf.Initialize(key.Get(), name);
        // Checked against no library, an interface is still valid only when it names none at all;
        // one that names a library is checked again against the libraries that can match.
        if (!itf.IsOK()) {
            index.Candidates(itf.GetTypeLib(), positions);
            if (!positions.empty()) {
                for (int p : positions) candidates.Add(typeLibs[p]);
                itf.Verify();
            }
        }
        itf.AddToArray(&all);
        if (!itf.IsOK()) itf.AddToArray(&invalid);
    }
}

void CRegistryScanner::ScanComStage(bool lm)
{
    // Where each stage's registrations stand: the root's own keys, or those below
    // HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
    struct Places {
        HKEY root;
        const char* classes;
        const char* progIds;  // nullptr: the root itself
        const char* typeLibs;
        const char* interfaces;
    };
    static const Places kPlaces[2] = {
        {HKEY_CLASSES_ROOT, "CLSID", nullptr, "TYPELIB", "INTERFACE"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID", "SOFTWARE\\Classes", "SOFTWARE\\Classes\\TypeLib",
         "SOFTWARE\\Classes\\Interface"},
    };
    // The same index, 0 or 1, picks both where to read and which list set to fill, so a stage
    // never mixes roots.
    const Places& p = kPlaces[lm ? 1 : 0];
    CComScanLists& l = m_com[lm ? 1 : 0];
    // The order matters: ProgIDs are checked against allClsid and interfaces against allTypeLib,
    // so each reference list is filled first.
    RecordPass<CRegistryClassID>(p.root, p.classes, 200, l.allClsid, l.invalidClsid);
    ProgIdPass(p.root, p.progIds, l.allClsid, l.allProgId, l.invalidProgId);
    RecordPass<CRegistryTypeLib>(p.root, p.typeLibs, 100, l.allTypeLib, l.invalidTypeLib);
    InterfacePass(p.root, p.interfaces, l.allTypeLib, l.allInterface, l.invalidInterface);
    // For example, the HKEY_LOCAL_MACHINE ProgID list goes to kRegLogFiles[5],
    // "RegLog_LMProgID.txt", and its count to m_strComCount[5].
    const int first = lm ? 4 : 0;
    WriteRegLog(kRegLogFiles[first], l.invalidClsid, m_strComCount[first]);
    WriteRegLog(kRegLogFiles[first + 1], l.invalidProgId, m_strComCount[first + 1]);
    WriteRegLog(kRegLogFiles[first + 2], l.invalidTypeLib, m_strComCount[first + 2]);
    WriteRegLog(kRegLogFiles[first + 3], l.invalidInterface, m_strComCount[first + 3]);
}

void CRegistryScanner::ScanRegistryRoot(HWND progress)
{
    // The message is posted even when the stage only pauses, so the progress display moves either
    // way.
    Post(progress, WM_REGSCAN_PROGRESS, 1);
    if (m_bRootScanned) {
        // The repeated scan reuses the first results.
        Wait(5000, 2);
        return;
    }
    ScanComStage(false);
    // Once set, the flag keeps later calls from scanning this stage again until the object is
    // replaced.
    m_bRootScanned = 1;
}

// Same pattern as ScanRegistryRoot, for the HKEY_LOCAL_MACHINE stage at progress step 2.
void CRegistryScanner::ScanLocalMachine(HWND progress)
{
    Post(progress, WM_REGSCAN_PROGRESS, 2);
    if (m_bLMScanned) {
        Wait(4000, 3);
        return;
    }
    ScanComStage(true);
    m_bLMScanned = 1;
}

// Returns 1 when every predefined root has at least one subkey and every listed subkey opens.
// Otherwise it shows one message and returns 0 at the first failure.
int CRegistryScanner::CheckRegistryStructure()
{
    static const HKEY kRoots[5] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                                   HKEY_CURRENT_CONFIG};
    for (HKEY root : kRoots) {
        char name[kSubkeyChars + 1];
        DWORD n = kSubkeyChars;
        // Only ERROR_NO_MORE_ITEMS counts as an empty root. Any other enumeration error lets the
        // root pass.
        if (RegEnumKeyExA(root, 0, name, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS) {
            AfxMessageBox("Registy Key Main Structure Error!", MB_OK);
            return 0;
        }
    }
    struct Check {
        HKEY root;
        // Unused name slots are null, and the loop below stops at the first null.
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
            CKey key;
            // The default full access is requested, so a key that exists but refuses that access
            // is reported as missing too.
            if (!key.Open(c.root, sub)) {
                AfxMessageBox(c.message, MB_OK);
                return 0;
            }
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The eight categories

void CRegistryScanner::ScanFonts()
{
    CKey key;
    if (key.Open(System(), HKEY_LOCAL_MACHINE, kFontsKey) != ERROR_SUCCESS) return;
    // The Windows folder is derived from the system folder. It is used to resolve font file names
    // that carry no folder of their own.
    const CString windows = scanrules::WindowsFolderFromSystem(System().SystemFolder());
    CString name, data;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip || !ReadText(key.Get(), name, data)) continue;
        // A font whose file is found is never reported. RecordFont then decides which of the
        // others are reported.
        if (System().FileVerified(scanrules::FontFilePath(data, windows))) continue;
        if (!scanrules::RecordFont(name, data)) continue;
        CScanFinding f = Finding(name, HKEY_LOCAL_MACHINE, kFontsKey, ScanReason::kFileMissing, ScanFix::kDeleteValue);
        f.data = data;
        f.value = name;
        f.target = scanrules::FontFilePath(data, windows);
        m_findings[SCANCAT_FONTS].Add(f);
    }
}

// Each value name is a help file name and its text is the folder it is expected in. HelpFilePath
// joins the two.
void CRegistryScanner::ScanHelpFiles()
{
    CKey key;
    if (key.Open(System(), HKEY_LOCAL_MACHINE, kHelpKey) != ERROR_SUCCESS) return;
    CString name, folder;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip || !ReadText(key.Get(), name, folder)) continue;
        CString path = scanrules::HelpFilePath(folder, name);
        // An empty path is never reported, even when it cannot be verified.
        if (!System().FileVerified(path) && !path.IsEmpty()) {
            // A path without a backslash names no value: nothing of it is deleted.
            CScanFinding f = Finding(path, HKEY_LOCAL_MACHINE, kHelpKey, ScanReason::kFileMissing,
                                     path.Find('\\') < 0 ? ScanFix::kNone : ScanFix::kDeleteValue);
            f.value = name;
            f.target = path;
            m_findings[SCANCAT_HELP].Add(f);
        }
    }
}

// The value names are the DLL paths themselves, so the data is never read.
void CRegistryScanner::ScanSharedDlls()
{
    CKey key;
    if (key.Open(System(), HKEY_LOCAL_MACHINE, kSharedDllsKey) != ERROR_SUCCESS) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        if (!System().FileVerified(name) && !name.IsEmpty()) {
            CScanFinding f =
                Finding(name, HKEY_LOCAL_MACHINE, kSharedDllsKey, ScanReason::kFileMissing, ScanFix::kDeleteValue);
            f.value = name;
            f.target = name;
            m_findings[SCANCAT_SHARED_DLLS].Add(f);
        }
    }
}

// Each subkey is one uninstall entry. An entry is reported when it cannot be opened for a reason
// other than denied access, or when it has none of the marker values.
void CRegistryScanner::ScanUninstall()
{
    CKey key;
    if (key.Open(System(), HKEY_LOCAL_MACHINE, kUninstallKey) != ERROR_SUCCESS) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumSubkey(key.Get(), i, kSubkeyChars, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        CKey entry;
        const CString entryKey = CString(kUninstallKey) + "\\" + name;
        // The whole entry goes; an entry without a name would name the Uninstall key itself.
        const ScanFix fix = name.IsEmpty() ? ScanFix::kNone : ScanFix::kDeleteKey;
        const LONG rc = entry.Open(System(), HKEY_LOCAL_MACHINE, entryKey);
        // An entry its permissions keep closed is not judged: it may well be sound, and the fix
        // could not delete it whole anyway.
        if (rc == ERROR_ACCESS_DENIED) continue;
        if (rc != ERROR_SUCCESS) {
            // For example, an entry that vanished after enumeration is reported as unreadable,
            // with the same fix as any other entry.
            m_findings[SCANCAT_ADD_REMOVE].Add(Finding(name, HKEY_LOCAL_MACHINE, entryKey, ScanReason::kEntryUnreadable, fix));
            continue;
        }
        bool valid = false;
        // The first marker present with a non-zero size makes the entry valid. The value's type is
        // not checked.
        for (const char* marker : scanrules::kUninstallMarkers) {
            DWORD size = 0;
            if (RegQueryValueExA(entry.Get(), marker, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
                valid = true;
                break;
            }
        }
        if (!valid)
            m_findings[SCANCAT_ADD_REMOVE].Add(
                Finding(name, HKEY_LOCAL_MACHINE, entryKey, ScanReason::kNoUninstallCommand, fix));
    }
}

void CRegistryScanner::ScanStartUp()
{
    // Every start-up subkey is tried under both roots. A subkey that does not open is simply
    // passed over.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const char* sub : scanrules::kStartUpSubkeys) {
            const CString path = CString(kCurrentVersionKey) + sub;
            CKey key;
            if (key.Open(System(), root, path) != ERROR_SUCCESS) continue;
            CString name, command;
            for (DWORD i = 0;; ++i) {
                EnumResult r = EnumValueName(key.Get(), i, name);
                if (r == EnumResult::kEnd) break;
                if (r == EnumResult::kSkip || !ReadText(key.Get(), name, command)) continue;
                // Judged by the program the command really starts; a command whose files cannot be
                // seen is not judged.
                if (name.IsEmpty() || System().CommandVerdict(command) != startup::Verdict::kMissing) continue;
                CScanFinding f = Finding(name, root, path, ScanReason::kProgramMissing, ScanFix::kDeleteValue);
                f.data = command;
                f.value = name;
                f.target = command;
                m_findings[SCANCAT_START_UP].Add(f);
            }
        }
    }
}

// Reports extensions with no OpenWithProgids list and no UserChoice key. It also reports unnamed
// ProgID values, and open commands whose program is missing.
void CRegistryScanner::ScanFileExtensions()
{
    CKey exts;
    if (exts.Open(System(), HKEY_CURRENT_USER, kFileExtsKey) != ERROR_SUCCESS) return;
    CString ext;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumSubkey(exts.Get(), i, kSubkeyChars, ext);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        const CString extKey = CString(kFileExtsKey) + "\\" + ext;
        CKey progIds;
        // The list is opened through the system with the default full access.
        const LONG rc = progIds.Open(System(), HKEY_CURRENT_USER, extKey + "\\OpenWithProgids");
        // A list its permissions keep closed is not judged.
        if (rc == ERROR_ACCESS_DENIED) continue;
        if (rc != ERROR_SUCCESS) {
            // The user's own choice of program keeps the extension in use: it is not an orphan,
            // and deleting the extension's key would take that choice with it.
            CKey choice;
            const LONG rcChoice = choice.Open(System(), HKEY_CURRENT_USER, extKey + "\\UserChoice", KEY_QUERY_VALUE);
            // Denied access to UserChoice is treated as the key being present, so the extension is
            // left alone.
            if (rcChoice == ERROR_SUCCESS || rcChoice == ERROR_ACCESS_DENIED) continue;
            m_findings[SCANCAT_FILE_EXT].Add(
                Finding(ext, HKEY_CURRENT_USER, extKey, ScanReason::kNoOpenWithList, ScanFix::kDeleteKey));
            continue;
        }
        CString detail, progId;
        for (DWORD v = 0;; ++v) {
            EnumResult rv = EnumValueName(progIds.Get(), v, progId);
            if (rv == EnumResult::kEnd) break;
            if (rv == EnumResult::kSkip) continue;
            CKey command;
            // An unnamed value would make "Classes\\shell": a path that names no ProgID.
            if (!progId.IsEmpty() &&
                command.Open(System(), HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + progId + "\\shell\\open\\command") ==
                    ERROR_SUCCESS) {
                CString text;
                // The default value is read. If it cannot be read, text stays empty, and an empty
                // command counts as found.
                ReadText(command.Get(), "", text);
                // The open command is judged by the program it starts, as a start-up command is.
                const bool found =
                    text.IsEmpty() || System().CommandVerdict(text) != startup::Verdict::kMissing;
                // CommandGoesInDetail decides, from the text and the verdict, which commands join
                // the tab-separated detail.
                if (scanrules::CommandGoesInDetail(text, found)) detail += "\t" + text;
            } else if (progId.IsEmpty()) {
                // The broken entry is the list's unnamed value: the fix deletes that value alone,
                // and whatever stands beside it (other ProgIDs, the UserChoice key) stays.
                m_findings[SCANCAT_FILE_EXT].Add(Finding(ext + "\t", HKEY_CURRENT_USER, extKey + "\\OpenWithProgids",
                                                         ScanReason::kUnnamedProgId, ScanFix::kDeleteValue));
            }
            // The check runs after each value. A detail gathered earlier therefore yields a
            // finding for this and every later value of the same list.
            if (!detail.IsEmpty()) {
                // The entry carries the commands that start no program; it names nothing to delete.
                CScanFinding f = Finding(ext + detail, HKEY_CURRENT_USER, extKey, ScanReason::kOpenCommandMissing,
                                         ScanFix::kNone);
                // Mid(1) drops the leading tab, so target starts with the first command.
                f.target = detail.Mid(1);
                m_findings[SCANCAT_FILE_EXT].Add(f);
            }
        }
    }
}

// Walks a folder tree, records each shell link that ShortcutIsBroken judges broken, and hands URL
// shortcuts to the reader. Depth is passed down, one more per level.
void CRegistryScanner::ScanShortcutFolder(const CString& folderIn, CScanFindingArray& list, IShortcutReader& reader,
                                          int depth)
{
    CString folder = folderIn;
    if (folder.IsEmpty()) return;
    // The trailing backslash lets both the wildcard and each entry path be formed by plain
    // concatenation.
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
            // FindNextFile must run before the first entry can be read. When it returns false, the
            // entry it just moved to is still processed before the loop ends.
            more = find.FindNextFile();
            const CString name = find.GetFileName();
            // Any name starting with a dot is skipped, which covers "." and "..".
            if (name.IsEmpty() || name[0] == '.') continue;
            entries.push_back(Entry{name, find.IsDirectory() != FALSE, find.IsReparsePoint() != FALSE});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.CompareNoCase(b.name) < 0; });
    for (const Entry& e : entries) {
        const CString path = folder + e.name;
        if (e.directory) {
            // A junction or link to a folder may lead back up the tree: it is not walked.
            if (!e.reparse) ScanShortcutFolder(path, list, reader, depth + 1);
            continue;
        }
        if (scanrules::IsShellLinkName(e.name)) {
            scanrules::CLinkReading reading = reader.ReadLink(path);
            bool isDir = false, found = false;
            // The target is checked only when the link loaded and resolve equals 2. Otherwise
            // isDir and found stay false.
            if (reading.loaded && reading.resolve == 2) {
                isDir = IsDirectoryPath(reading.path);
                // A target that is a folder is never counted as found. ShortcutIsBroken receives
                // both flags.
                found = !isDir && System().FileVerified(reading.path);
            }
            if (!scanrules::ShortcutIsBroken(reading, isDir, found)) continue;
            // A file finding has no registry root or key; the fix deletes the shortcut file at
            // f.file.
            CScanFinding f = Finding(path, nullptr, CString(),
                                     reading.loaded && reading.resolve == 2 ? ScanReason::kTargetMissing
                                                                            : ScanReason::kLinkUnresolved,
                                     ScanFix::kDeleteFile);
            f.file = path;
            f.target = reading.path;
            list.Add(f);
        } else if (scanrules::IsUrlLinkName(e.name)) {
            // URL shortcuts are never judged or recorded; the reader only opens them.
            reader.OpenUrl(path);
        }
    }
}

void CRegistryScanner::ClearRestResults()
{
    for (CScanFindingArray& list : m_findings) list.RemoveAll();
}

// Unlike the COM stages, this stage always scans again from empty lists.
void CRegistryScanner::ScanRegistryRest(HWND progress)
{
    Post(progress, WM_REGSCAN_PROGRESS, 3);
    ClearRestResults();
    // The structure check only informs the user; its result does not stop the scan.
    if (System().OsFamily() != OS_VISTA) CheckRegistryStructure();
    ScanFonts();
    ScanHelpFiles();
    ScanSharedDlls();
    ScanUninstall();
    ScanStartUp();
    ScanFileExtensions();
    {
        // Each folder gets a fresh reader, destroyed at the end of its block.
        std::unique_ptr<IShortcutReader> reader = System().NewShortcutReader();
        ScanShortcutFolder(System().ShellFolder(CSIDL_DESKTOP), m_findings[SCANCAT_DESKTOP], *reader, 0);
    }
    {
        std::unique_ptr<IShortcutReader> reader = System().NewShortcutReader();
        ScanShortcutFolder(System().ShellFolder(CSIDL_STARTMENU), m_findings[SCANCAT_START_MENU], *reader, 0);
    }
    // The result file and category counts are written only after all lists are complete.
    WriteScanResult();
    m_bRestScanned = 1;
}

// ---------------------------------------------------------------------------------------------
// Whole runs and the fix

void CRegistryScanner::ScanRegistry(HWND progress)
{
    // Creates a folder and then opens the scanner's log under the program folder, replacing any
    // previous log.
    EnsureFolder(LogFolder());
    Open(ProgramFolder() + "\\log\\AutoTuning.dat", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    if (progress) {
        Post(progress, WM_REGSCAN_PROGRESS, 0);
        // The optional pause and the stage-0 message happen only when a progress window is given.
        Wait(2000, 0);
    }
    ScanRegistryRoot(progress);
    Log("Scanning Registry Root is done ...\n");
    // On OS_VISTA only the HKEY_CLASSES_ROOT stage runs. The fix later scans the other stages
    // itself if their flags are unset.
    if (System().OsFamily() != OS_VISTA) {
        ScanLocalMachine(progress);
        Log("Scanning Local Machine is done ...\n");
        Log("Start scanning Registry Rest ...\n");
        ScanRegistryRest(progress);
        Log("Scanning Registry Rest Done ...\n");
    }
    if (progress) {
        Post(progress, WM_REGSCAN_PROGRESS, 4);
        Wait(2000, 0);
    }
}

// Returns what FixRegistryRest returns: 0 when stopped or when the backup fails, 1 otherwise. The
// log file is closed here either way.
int CRegistryScanner::FixRegistry(HWND progress)
{
    int result = 1;
    if (progress) {
        Post(progress, WM_REGFIX_PROGRESS, 0);
        Wait(2000, 0);
    }
    Log("Start Fixing Registry Root ...\n");
    FixRegistryRoot(progress);
    // Every family: a scan that ran the category stage (the page's scan runs it everywhere) is
    // fixed everywhere, instead of looking fixed while nothing was deleted.
    Log("Start Fixing Local Machine ...\n");
    FixLocalMachine(progress);
    Log("Start Fixing Rest ...\n");
    result = FixRegistryRest(progress);
    Log("Fixing Rest Done ...\n");
    Close();
    if (progress) {
        Post(progress, WM_REGFIX_PROGRESS, 4);
        Wait(2000, 0);
    }
    return result;
}

// The COM lists and findings are emptied after the fix. The stage flags are left as they were.
int CRegistryScanner::ScanAndFixRegistry(HWND progress)
{
    ScanRegistry(progress);
    int result = FixRegistry(progress);
    ClearResults();
    return result;
}

// Deletes nothing: it only makes sure the stage was scanned, then pauses.
void CRegistryScanner::FixRegistryRoot(HWND progress)
{
    Post(progress, WM_REGFIX_PROGRESS, 1);
    if (!m_bRootScanned) ScanRegistryRoot(nullptr);
    Wait(3000, 2);
}

void CRegistryScanner::FixLocalMachine(HWND progress)
{
    Post(progress, WM_REGFIX_PROGRESS, 2);
    if (!m_bLMScanned) ScanLocalMachine(nullptr);
    Wait(2000, 2);
}

// Reports go to three lists: deleted, kept because they could not be backed up, and refused by the
// system. All three and the backup path are reset on every call.
int CRegistryScanner::FixRegistryRest(HWND progress)
{
    Post(progress, WM_REGFIX_PROGRESS, 3);
    if (!m_bRestScanned) ScanRegistryRest(nullptr);
    m_strBackupPath.Empty();
    m_arrDeleted.RemoveAll();
    m_arrKept.RemoveAll();
    m_arrRefused.RemoveAll();
    // A stop requested during the scan ends the fix before anything is planned, backed up or
    // deleted.
    if (m_stop) return 0;

    // What the fix deletes, in its order; each finding only where it was found.
    using scanfindings::CFixStep;
    // PlanFix receives both shell folders, which supply the subFolder and relative path of each
    // shortcut's backup copy.
    std::vector<CFixStep> steps =
        scanfindings::PlanFix(m_findings, System().ShellFolder(CSIDL_DESKTOP), System().ShellFolder(CSIDL_STARTMENU));

    // The way back comes first: nothing is deleted unless all of it is written.
    CRegBackup backup;
    for (CFixStep& s : steps) {
        int ok = 1;
        // A file step is backed up only when the file still exists. AddFile's result is not
        // checked, so file steps are never marked kept.
        if (s.kind == CFixStep::kValue) ok = backup.AddValue(s.root, s.key, s.value);
        else if (s.kind == CFixStep::kKey) ok = backup.AddKeyTree(s.root, s.key);
        else if (GetFileAttributesA(s.value) != INVALID_FILE_ATTRIBUTES) backup.AddFile(s.value, s.subFolder, s.relative);
        if (!ok) {
            s.keep = true;
            m_arrKept.Add(s.Describe());
        }
    }
    // With nothing to back up, no backup file is written and m_strBackupPath stays empty.
    if (!backup.IsEmpty()) {
        SYSTEMTIME now;
        VltLocalTime(&now);
        // A failed backup write aborts the fix with 0 before any deletion, and clears the backup
        // path.
        if (!backup.Write(BackUpFolder(), scanrules::BackupBaseName(now), m_strBackupPath)) {
            m_strBackupPath.Empty();
            AfxMessageBox(IDS_REGFIX_BACKUP_FAILED, MB_OK);
            Wait(2000, 0);
            return 0;
        }
    }

    // Steps run in PlanFix's order. Kept steps are skipped because their backup could not be
    // taken.
    for (const CFixStep& s : steps) {
        if (s.keep) continue;
        bool deleted = false;
        if (s.kind == CFixStep::kValue) {
            deleted = CSystem32::DeleteRegistryValue(s.key, s.value, s.root) != 0;
        } else if (s.kind == CFixStep::kKey) {
            // A key that is already gone is not reported as deleted.
            if (CSystem32::IsExistRegistryKey(s.key, s.root)) deleted = CSystem32::DeleteRegistryKey(s.key, s.root) != 0;
        } else {
            // A shortcut that cannot be deleted (in use, read-only) stays; the fix goes on.
            deleted = DeleteFileA(s.value) != FALSE;
        }
        // A step that was neither deleted nor still present is in no list at all.
        if (deleted) m_arrDeleted.Add(s.Describe());
        // What the system refused stays, and is said; what is gone already was not refused.
        else if (s.kind == CFixStep::kValue ? CSystem32::IsExistRegistryValue(s.key, s.value, s.root) != 0
                 : s.kind == CFixStep::kKey ? CSystem32::IsExistRegistryKey(s.key, s.root) != 0
                                            : GetFileAttributesA(s.value) != INVALID_FILE_ATTRIBUTES)
            m_arrRefused.Add(s.Describe());
    }
    Wait(2000, 0);
    // Reaching this point returns 1 whatever the deletions did; their outcome is in the three
    // lists.
    return 1;
}
