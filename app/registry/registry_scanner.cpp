#include "registry_scanner.h"

#include "com_index.h"
#include "fw/app.h"
#include "fw/clock.h"
#include "reg_backup.h"
#include "registry_strings.h"
#include "work_folders.h"

#include <shlobj.h>
#include <algorithm>
#include <vector>

namespace {

const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
const char kHelpKey[] = "SOFTWARE\\Microsoft\\Windows\\Help";
const char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
const char kFileExtsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

const char* const kCategoryNames[8] = {"System Font",      "System Help",    "Shared Dlls",      "Add Remove Program",
                                       "Start Up Program", "File Extension", "Desktop Shortcut", "Start Menu Program"};

const char* const kRegLogFiles[8] = {"RegLog_RootCLSID.txt", "RegLog_RootProgID.txt", "RegLog_RootTypeLib.txt",
                                     "RegLog_RootInterface.txt", "RegLog_LMCLSID.txt", "RegLog_LMProgID.txt",
                                     "RegLog_LMTypeLib.txt", "RegLog_LMInterface.txt"};

// Value names are read into 200-character buffers; longer names are skipped (never judged).
const DWORD kValueNameChars = 200;
// Subkey names of the categories: the longest name the registry allows.
const DWORD kSubkeyChars = 256;

class CKey {
public:
    CKey() = default;
    ~CKey() { Close(); }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    bool Open(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS)
    {
        Close();
        return RegOpenKeyExA(root, path, 0, access, &m_key) == ERROR_SUCCESS || (m_key = nullptr, false);
    }
    // Opens through the scan's system; returns the system's error code.
    LONG Open(IScanSystem& system, HKEY root, const CString& path, REGSAM access = KEY_ALL_ACCESS)
    {
        Close();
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

enum class EnumResult { kItem, kSkip, kEnd };

// One step of an enumeration by rising index: a name too long for the buffer is skipped, anything
// but success or "more data" ends the walk (so it always ends).
EnumResult EnumSubkey(HKEY key, DWORD index, DWORD bufferChars, CString& name)
{
    char buf[kSubkeyChars + 1];
    DWORD n = bufferChars < sizeof buf ? bufferChars : static_cast<DWORD>(sizeof buf);
    LONG r = RegEnumKeyExA(key, index, buf, &n, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) return EnumResult::kSkip;
    if (r != ERROR_SUCCESS) return EnumResult::kEnd;
    name = CString(buf, static_cast<int>(n));
    return EnumResult::kItem;
}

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
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        if (!scanrules::IsTextType(type)) return false;
        std::vector<unsigned char> data(size + 1, 0);
        DWORD got = size;
        LONG r = RegQueryValueExA(key, name, nullptr, &type, data.data(), &got);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS || !scanrules::IsTextType(type)) return false;
        text = scanrules::TextOfData(data.data(), got);
        return true;
    }
    return false;
}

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

bool IsDirectoryPath(const CString& path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

CString ValueDescription(HKEY root, const CString& key, const CString& value)
{
    // The unnamed value is written as regedit writes it.
    return "[" + CString(scanrules::RootName(root)) + "\\" + key + "] " +
           (value.IsEmpty() ? CString("@") : CString(regexport::Quoted(value).c_str()));
}

CString KeyDescription(HKEY root, const CString& key)
{
    return "[" + CString(scanrules::RootName(root)) + "\\" + key + "]";
}

}  // namespace

CRegistryScanner::CRegistryScanner() = default;

CRegistryScanner::~CRegistryScanner() = default;

void CRegistryScanner::SetScanSystem(IScanSystem* system) { m_system = system; }

IScanSystem& CRegistryScanner::System()
{
    if (m_system) return *m_system;
    if (!m_ownSystem) m_ownSystem.reset(new CScanSystem);
    return *m_ownSystem;
}

const CString& CRegistryScanner::GetCountText(int which) const
{
    static const CString kNone;
    if (which >= REGCOUNT_ROOT_CLSID && which <= REGCOUNT_LM_INTERFACE) return m_strComCount[which];
    if (which >= REGCOUNT_FONTS && which < REGCOUNT_TOTAL) return m_strCategoryCount[which - REGCOUNT_FONTS];
    return kNone;
}

UINT CRegistryScanner::CountLabelId(int which) { return 197u + static_cast<UINT>(which); }

void CRegistryScanner::Log(const char* line)
{
    if (IsOpen()) WriteString(line);
}

void CRegistryScanner::Post(HWND window, UINT message, int stage)
{
    if (window) PostMessageA(window, message, static_cast<WPARAM>(stage), 0);
}

void CRegistryScanner::Wait(DWORD fixedMs, int randomFactor)
{
    DWORD ms = fixedMs;
    if (randomFactor) ms += static_cast<DWORD>(randomFactor * System().Random());
    VltSleep(ms);
}

void CRegistryScanner::ClearResults()
{
    for (CRegClsidArray* a : {&m_arrRootAllClsid, &m_arrRootInvalidClsid, &m_arrLMAllClsid, &m_arrLMInvalidClsid})
        a->RemoveAll();
    for (CRegProgIdArray* a : {&m_arrRootAllProgId, &m_arrRootInvalidProgId, &m_arrLMAllProgId, &m_arrLMInvalidProgId})
        a->RemoveAll();
    for (CRegTypeLibArray* a :
         {&m_arrRootAllTypeLib, &m_arrRootInvalidTypeLib, &m_arrLMAllTypeLib, &m_arrLMInvalidTypeLib})
        a->RemoveAll();
    for (CRegInterfaceArray* a :
         {&m_arrRootAllInterface, &m_arrRootInvalidInterface, &m_arrLMAllInterface, &m_arrLMInvalidInterface})
        a->RemoveAll();
    ClearRestResults();
}

// ---------------------------------------------------------------------------------------------
// Result files

bool CRegistryScanner::OpenResultFile(CStdioFile& file, const char* name)
{
    const CString path = RegLogFolder() + "\\" + name;
    const UINT flags = CFile::modeCreate | CFile::modeWrite | CFile::typeText;
    if (file.Open(path, flags)) return true;
    CStdioFile probe;
    if (probe.Open(path, CFile::modeRead | CFile::typeText)) {
        probe.Close();
        DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    } else {
        EnsureFolder(RegLogFolder());
    }
    if (file.Open(path, flags)) return true;
    AfxMessageBox(IDS_REGLOG_CANNOT_CREATE, MB_OK);
    return false;
}

template <class ARRAY>
void CRegistryScanner::WriteRegLog(const char* fileName, const ARRAY& list, CString& countText)
{
    CStdioFile file;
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

void CRegistryScanner::WriteScanResult()
{
    CStdioFile file;
    const bool open = OpenResultFile(file, "Scan Result.txt");
    for (int c = 0; c < 8; ++c) {
        m_nItem = 0;
        if (open) file.WriteString(scanrules::ResultSectionHeader(kCategoryNames[c]));
        const CScanPairArray* pairs = c == 0 ? &m_arrFonts : c == 4 ? &m_arrStartUp : nullptr;
        if (pairs) {
            for (int i = 0; i < pairs->GetSize(); ++i, ++m_nItem)
                if (open) file.WriteString(scanrules::ResultPairLine((*pairs)[i].first, (*pairs)[i].second));
        } else {
            const CStringArray* lists[8] = {nullptr,         &m_arrHelpFiles, &m_arrSharedDlls, &m_arrAddRemove,
                                            nullptr,         &m_arrFileExt,   &m_arrDesktop,    &m_arrStartMenu};
            const CStringArray& list = *lists[c];
            for (int i = 0; i < list.GetSize(); ++i, ++m_nItem)
                if (open) file.WriteString(scanrules::ResultLine(list[i]));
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
    CKey key;
    if (!key.Open(root, path)) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumSubkey(key.Get(), i, i == 0 ? firstNameChars : 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        OBJECT object;
        object.Initialize(key.Get(), name);
        object.AddToArray(&all);
        if (!object.IsOK()) object.AddToArray(&invalid);
    }
}
}  // namespace

void CRegistryScanner::ClassPass(HKEY root, const char* path, CRegClsidArray& all, CRegClsidArray& invalid)
{
    RecordPass<CRegistryClassID>(root, path, 200, all, invalid);
}

void CRegistryScanner::ProgIdPass(HKEY root, const char* path, CRegClsidArray& classes, CRegProgIdArray& all,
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
    for (int i = 0; i < classes.GetSize(); ++i) index.Add(classes[i].classId, i);
    CRegClsidArray candidates;
    std::vector<int> positions;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumSubkey(base, i, 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        candidates.RemoveAll();
        CRegistryProgID progId(&candidates);
        progId.Initialize(base, name);
        if (progId.GetClassId().IsEmpty()) continue;
        index.Candidates(progId.GetClassId(), positions);
        if (!positions.empty()) {
            for (int p : positions) candidates.Add(classes[p]);
            progId.Verify();
        }
        progId.AddToArray(&all);
        if (!progId.IsOK()) progId.AddToArray(&invalid);
    }
}

void CRegistryScanner::TypeLibPass(HKEY root, const char* path, CRegTypeLibArray& all, CRegTypeLibArray& invalid)
{
    RecordPass<CRegistryTypeLib>(root, path, 100, all, invalid);
}

void CRegistryScanner::InterfacePass(HKEY root, const char* path, CRegTypeLibArray& typeLibs, CRegInterfaceArray& all,
                                     CRegInterfaceArray& invalid)
{
    CKey key;
    if (!key.Open(root, path)) return;
    CNoCaseIndex index;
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
    if (!lm) {
        ClassPass(HKEY_CLASSES_ROOT, "CLSID", m_arrRootAllClsid, m_arrRootInvalidClsid);
        ProgIdPass(HKEY_CLASSES_ROOT, nullptr, m_arrRootAllClsid, m_arrRootAllProgId, m_arrRootInvalidProgId);
        TypeLibPass(HKEY_CLASSES_ROOT, "TYPELIB", m_arrRootAllTypeLib, m_arrRootInvalidTypeLib);
        InterfacePass(HKEY_CLASSES_ROOT, "INTERFACE", m_arrRootAllTypeLib, m_arrRootAllInterface,
                      m_arrRootInvalidInterface);
        WriteRegLog(kRegLogFiles[0], m_arrRootInvalidClsid, m_strComCount[0]);
        WriteRegLog(kRegLogFiles[1], m_arrRootInvalidProgId, m_strComCount[1]);
        WriteRegLog(kRegLogFiles[2], m_arrRootInvalidTypeLib, m_strComCount[2]);
        WriteRegLog(kRegLogFiles[3], m_arrRootInvalidInterface, m_strComCount[3]);
    } else {
        ClassPass(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID", m_arrLMAllClsid, m_arrLMInvalidClsid);
        ProgIdPass(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes", m_arrLMAllClsid, m_arrLMAllProgId, m_arrLMInvalidProgId);
        TypeLibPass(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\TypeLib", m_arrLMAllTypeLib, m_arrLMInvalidTypeLib);
        InterfacePass(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Interface", m_arrLMAllTypeLib, m_arrLMAllInterface,
                      m_arrLMInvalidInterface);
        WriteRegLog(kRegLogFiles[4], m_arrLMInvalidClsid, m_strComCount[4]);
        WriteRegLog(kRegLogFiles[5], m_arrLMInvalidProgId, m_strComCount[5]);
        WriteRegLog(kRegLogFiles[6], m_arrLMInvalidTypeLib, m_strComCount[6]);
        WriteRegLog(kRegLogFiles[7], m_arrLMInvalidInterface, m_strComCount[7]);
    }
}

void CRegistryScanner::ScanRegistryRoot(HWND progress)
{
    Post(progress, WM_REGSCAN_PROGRESS, 1);
    if (m_bRootScanned) {
        // The repeated scan reuses the first results.
        Wait(5000, 2);
        return;
    }
    ScanComStage(false);
    m_bRootScanned = 1;
}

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

int CRegistryScanner::CheckRegistryStructure()
{
    static const HKEY kRoots[5] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                                   HKEY_CURRENT_CONFIG};
    for (HKEY root : kRoots) {
        char name[kSubkeyChars + 1];
        DWORD n = kSubkeyChars;
        if (RegEnumKeyExA(root, 0, name, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS) {
            AfxMessageBox("Registy Key Main Structure Error!", MB_OK);
            return 0;
        }
    }
    struct Check {
        HKEY root;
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
    const CString windows = scanrules::WindowsFolderFromSystem(System().SystemFolder());
    CString name, data;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip || !ReadText(key.Get(), name, data)) continue;
        if (System().FileVerified(scanrules::FontFilePath(data, windows))) continue;
        if (scanrules::RecordFont(name, data)) m_arrFonts.Add(CScanPair{name, data, HKEY_LOCAL_MACHINE, kFontsKey});
    }
}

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
        if (!System().FileVerified(path) && !path.IsEmpty()) {
            m_arrHelpFiles.Add(path);
            m_arrHelpValueNames.Add(name);
        }
    }
}

void CRegistryScanner::ScanSharedDlls()
{
    CKey key;
    if (key.Open(System(), HKEY_LOCAL_MACHINE, kSharedDllsKey) != ERROR_SUCCESS) return;
    CString name;
    for (DWORD i = 0;; ++i) {
        EnumResult r = EnumValueName(key.Get(), i, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        if (!System().FileVerified(name) && !name.IsEmpty()) m_arrSharedDlls.Add(name);
    }
}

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
        const LONG rc = entry.Open(System(), HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + name);
        // An entry its permissions keep closed is not judged: it may well be sound, and the fix
        // could not delete it whole anyway.
        if (rc == ERROR_ACCESS_DENIED) continue;
        if (rc != ERROR_SUCCESS) {
            m_arrAddRemove.Add(name);
            continue;
        }
        bool valid = false;
        for (const char* marker : scanrules::kUninstallMarkers) {
            DWORD size = 0;
            if (RegQueryValueExA(entry.Get(), marker, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
                valid = true;
                break;
            }
        }
        if (!valid) m_arrAddRemove.Add(name);
    }
}

void CRegistryScanner::ScanStartUp()
{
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
                if (!name.IsEmpty() && System().CommandVerdict(command) == startup::Verdict::kMissing)
                    m_arrStartUp.Add(CScanPair{name, command, root, path});
            }
        }
    }
}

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
        const LONG rc = progIds.Open(System(), HKEY_CURRENT_USER, extKey + "\\OpenWithProgids");
        // A list its permissions keep closed is not judged.
        if (rc == ERROR_ACCESS_DENIED) continue;
        if (rc != ERROR_SUCCESS) {
            // The user's own choice of program keeps the extension in use: it is not an orphan,
            // and deleting the extension's key would take that choice with it.
            CKey choice;
            const LONG rcChoice = choice.Open(System(), HKEY_CURRENT_USER, extKey + "\\UserChoice", KEY_QUERY_VALUE);
            if (rcChoice == ERROR_SUCCESS || rcChoice == ERROR_ACCESS_DENIED) continue;
            m_arrFileExt.Add(ext);
            m_fileExtTargets.push_back(CExtTarget{ext, false, CString()});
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
                ReadText(command.Get(), "", text);
                // The open command is judged by the program it starts, as a start-up command is.
                const bool found =
                    text.IsEmpty() || System().CommandVerdict(text) != startup::Verdict::kMissing;
                if (scanrules::CommandGoesInDetail(text, found)) detail += "\t" + text;
            } else if (progId.IsEmpty()) {
                // The broken entry is the list's unnamed value: the fix deletes that value alone,
                // and whatever stands beside it (other ProgIDs, the UserChoice key) stays.
                m_arrFileExt.Add(ext + "\t");
                m_fileExtTargets.push_back(CExtTarget{ext + "\\OpenWithProgids", true, CString()});
            }
            if (!detail.IsEmpty()) {
                m_arrFileExt.Add(ext + detail);
                m_fileExtTargets.push_back(CExtTarget());
            }
        }
    }
}

void CRegistryScanner::ScanShortcutFolder(const CString& folderIn, CStringArray& list, IShortcutReader& reader,
                                          int depth)
{
    CString folder = folderIn;
    if (folder.IsEmpty()) return;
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
            more = find.FindNextFile();
            const CString name = find.GetFileName();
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
            if (reading.loaded && reading.resolve == 2) {
                isDir = IsDirectoryPath(reading.path);
                found = !isDir && System().FileVerified(reading.path);
            }
            if (scanrules::ShortcutIsBroken(reading, isDir, found)) list.Add(path);
        } else if (scanrules::IsUrlLinkName(e.name)) {
            reader.OpenUrl(path);
        }
    }
}

void CRegistryScanner::ClearRestResults()
{
    m_arrFonts.RemoveAll();
    m_arrHelpFiles.RemoveAll();
    m_arrHelpValueNames.RemoveAll();
    m_arrSharedDlls.RemoveAll();
    m_arrAddRemove.RemoveAll();
    m_arrStartUp.RemoveAll();
    m_arrFileExt.RemoveAll();
    m_fileExtTargets.clear();
    m_arrDesktop.RemoveAll();
    m_arrStartMenu.RemoveAll();
}

void CRegistryScanner::ScanRegistryRest(HWND progress)
{
    Post(progress, WM_REGSCAN_PROGRESS, 3);
    ClearRestResults();
    if (System().OsFamily() != OS_VISTA) CheckRegistryStructure();
    ScanFonts();
    ScanHelpFiles();
    ScanSharedDlls();
    ScanUninstall();
    ScanStartUp();
    ScanFileExtensions();
    {
        std::unique_ptr<IShortcutReader> reader = System().NewShortcutReader();
        ScanShortcutFolder(System().ShellFolder(CSIDL_DESKTOP), m_arrDesktop, *reader, 0);
    }
    {
        std::unique_ptr<IShortcutReader> reader = System().NewShortcutReader();
        ScanShortcutFolder(System().ShellFolder(CSIDL_STARTMENU), m_arrStartMenu, *reader, 0);
    }
    WriteScanResult();
    m_bRestScanned = 1;
}

// ---------------------------------------------------------------------------------------------
// Whole runs and the fix

void CRegistryScanner::ScanRegistry(HWND progress)
{
    EnsureFolder(LogFolder());
    Open(ProgramFolder() + "\\log\\AutoTuning.dat", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    if (progress) {
        Post(progress, WM_REGSCAN_PROGRESS, 0);
        VltSleep(2000);
    }
    ScanRegistryRoot(progress);
    Log("Scanning Registry Root is done ...\n");
    if (System().OsFamily() != OS_VISTA) {
        ScanLocalMachine(progress);
        Log("Scanning Local Machine is done ...\n");
        Log("Start scanning Registry Rest ...\n");
        ScanRegistryRest(progress);
        Log("Scanning Registry Rest Done ...\n");
    }
    if (progress) {
        Post(progress, WM_REGSCAN_PROGRESS, 4);
        VltSleep(2000);
    }
}

int CRegistryScanner::FixRegistry(HWND progress)
{
    int result = 1;
    if (progress) {
        Post(progress, WM_REGFIX_PROGRESS, 0);
        VltSleep(2000);
    }
    Log("Start Fixing Registry Root ...\n");
    FixRegistryRoot(progress);
    if (System().OsFamily() != OS_VISTA) {
        Log("Start Fixing Local Machine ...\n");
        FixLocalMachine(progress);
        Log("Start Fixing Rest ...\n");
        result = FixRegistryRest(progress);
        Log("Fixing Rest Done ...\n");
    }
    Close();
    if (progress) {
        Post(progress, WM_REGFIX_PROGRESS, 4);
        VltSleep(2000);
    }
    return result;
}

int CRegistryScanner::ScanAndFixRegistry(HWND progress)
{
    ScanRegistry(progress);
    int result = FixRegistry(progress);
    ClearResults();
    return result;
}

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

namespace {

struct CFixStep {
    enum Kind { kValue, kKey, kFile };
    CFixStep(Kind k, HKEY r, const CString& keyPath, const CString& v, const CString& sub = CString(),
             const CString& rel = CString())
        : kind(k), root(r), key(keyPath), value(v), subFolder(sub), relative(rel)
    {
    }
    Kind kind;
    HKEY root;
    CString key;
    CString value;     // the value's name, or the file's path
    CString subFolder; // where a file's copy goes in the backup
    CString relative;
    bool keep = false; // could not be backed up exactly: left in place
    CString Describe() const
    {
        if (kind == kValue) return ValueDescription(root, key, value);
        if (kind == kKey) return KeyDescription(root, key);
        return value;
    }
    bool Same(const CFixStep& o) const
    {
        return kind == o.kind && root == o.root && key.CompareNoCase(o.key) == 0 && value.CompareNoCase(o.value) == 0;
    }
};

void AddStep(std::vector<CFixStep>& steps, const CFixStep& step)
{
    for (const CFixStep& s : steps)
        if (s.Same(step)) return;
    steps.push_back(step);
}

CString RelativeTo(const CString& folder, const CString& path)
{
    CString base = folder;
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\') base += '\\';
    if (path.GetLength() > base.GetLength() && path.Left(base.GetLength()).CompareNoCase(base) == 0)
        return path.Mid(base.GetLength());
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace

int CRegistryScanner::FixRegistryRest(HWND progress)
{
    Post(progress, WM_REGFIX_PROGRESS, 3);
    if (!m_bRestScanned) ScanRegistryRest(nullptr);
    m_strBackupPath.Empty();
    m_arrDeleted.RemoveAll();
    m_arrKept.RemoveAll();

    // What the fix deletes, in its order; each finding only where it was found.
    std::vector<CFixStep> steps;
    for (int i = 0; i < m_arrFonts.GetSize(); ++i)
        AddStep(steps, CFixStep(CFixStep::kValue, m_arrFonts[i].root, m_arrFonts[i].key, m_arrFonts[i].first));
    for (int i = 0; i < m_arrHelpFiles.GetSize(); ++i) {
        // A path without a backslash names no value.
        if (m_arrHelpFiles[i].Find('\\') < 0) continue;
        const CString value = i < m_arrHelpValueNames.GetSize() ? m_arrHelpValueNames[i]
                                                                 : scanrules::HelpValueFromPath(m_arrHelpFiles[i]);
        AddStep(steps, CFixStep(CFixStep::kValue, HKEY_LOCAL_MACHINE, kHelpKey, value));
    }
    for (int i = 0; i < m_arrSharedDlls.GetSize(); ++i)
        AddStep(steps, CFixStep(CFixStep::kValue, HKEY_LOCAL_MACHINE, kSharedDllsKey, m_arrSharedDlls[i]));
    for (int i = 0; i < m_arrAddRemove.GetSize(); ++i) {
        if (m_arrAddRemove[i].IsEmpty()) continue;
        AddStep(steps, CFixStep(CFixStep::kKey, HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + m_arrAddRemove[i], ""));
    }
    for (int i = 0; i < m_arrStartUp.GetSize(); ++i)
        AddStep(steps, CFixStep(CFixStep::kValue, m_arrStartUp[i].root, m_arrStartUp[i].key, m_arrStartUp[i].first));
    for (int i = 0; i < m_arrFileExt.GetSize(); ++i) {
        // An entry with command details names no key: nothing of it is deleted. Otherwise only
        // where the broken entry lies goes.
        if (static_cast<size_t>(i) >= m_fileExtTargets.size() || m_fileExtTargets[i].key.IsEmpty()) continue;
        const CExtTarget& t = m_fileExtTargets[i];
        const CString key = CString(kFileExtsKey) + "\\" + t.key;
        if (t.value) AddStep(steps, CFixStep(CFixStep::kValue, HKEY_CURRENT_USER, key, t.valueName));
        else AddStep(steps, CFixStep(CFixStep::kKey, HKEY_CURRENT_USER, key, ""));
    }
    const CString desktop = System().ShellFolder(CSIDL_DESKTOP);
    const CString startMenu = System().ShellFolder(CSIDL_STARTMENU);
    for (int i = 0; i < m_arrDesktop.GetSize(); ++i)
        AddStep(steps, CFixStep(CFixStep::kFile, nullptr, "", m_arrDesktop[i], "Desktop", RelativeTo(desktop, m_arrDesktop[i])));
    for (int i = 0; i < m_arrStartMenu.GetSize(); ++i)
        AddStep(steps, CFixStep(CFixStep::kFile, nullptr, "", m_arrStartMenu[i], "Start Menu",
                        RelativeTo(startMenu, m_arrStartMenu[i])));

    // The way back comes first: nothing is deleted unless all of it is written.
    CRegBackup backup;
    for (CFixStep& s : steps) {
        int ok = 1;
        if (s.kind == CFixStep::kValue) ok = backup.AddValue(s.root, s.key, s.value);
        else if (s.kind == CFixStep::kKey) ok = backup.AddKeyTree(s.root, s.key);
        else if (GetFileAttributesA(s.value) != INVALID_FILE_ATTRIBUTES) backup.AddFile(s.value, s.subFolder, s.relative);
        if (!ok) {
            s.keep = true;
            m_arrKept.Add(s.Describe());
        }
    }
    if (!backup.IsEmpty()) {
        SYSTEMTIME now;
        VltLocalTime(&now);
        if (!backup.Write(BackUpFolder(), scanrules::BackupBaseName(now), m_strBackupPath)) {
            m_strBackupPath.Empty();
            AfxMessageBox(IDS_REGFIX_BACKUP_FAILED, MB_OK);
            Wait(2000, 0);
            return 0;
        }
    }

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
        if (deleted) m_arrDeleted.Add(s.Describe());
    }
    Wait(2000, 0);
    return 1;
}
