/*
 * Reads COM registration keys for classes, ProgIDs, type libraries and interfaces, judges whether
 * each still points at something real, and deletes broken ones. Initialize reads a key, marks the
 * object initialized and runs Verify; IsOK then returns the cached verdict and CleanUp removes
 * subtrees through DeleteRegSubTree. Class and type library objects look for their files on disk,
 * while ProgID and interface objects look their ID up in the record arrays given to their
 * constructors, so their verdict depends on what AddToArray put there before Initialize.
 */
#include "registry_objects.h"
#include "registry_tree.h"

#include "registry_paths.h"
#include "fw/handles.h"

namespace {

// The slot order is shared by m_strServer and the six-character m_strMask, where '-' means no
// server, 'X' a server whose file was not found and '*' one whose file was found.
const char* const kServerKeys[6] = {"InprocHandler", "InprocHandler32", "InprocServer",
                                    "InprocServer32", "LocalServer", "LocalServer32"};
// The names CleanUp deletes the broken servers by (the registry compares names without case).
const char* const kServerCleanUpKeys[6] = {nullptr, nullptr, "InProcServer", "InProcServer32", "LocalServer",
                                           "LocalServer32"};
// Value data over 512 bytes makes the registry query fail, so the helpers below give empty text
// for it rather than a truncated string.
const int kDataBuffer = 512;
const int kSubkeyBuffer = 100;

bool OpenKey(HKEY root, const char* path, CRegKey& key)
{
    // Keys are opened with full access, so a key the process may read but not change is treated
    // like a missing one.
    return key.Open(root, path, KEY_ALL_ACCESS) == ERROR_SUCCESS;
}

// The text up to the first zero of a value's data that fitted the 512-byte buffer.
CString DataText(const BYTE* data, DWORD size)
{
    int n = 0;
    while (n < static_cast<int>(size) && data[n]) ++n;
    return CString(reinterpret_cast<const char*>(data), n);
}

// The data of the key's first value (index 0), or empty.
CString FirstValueData(HKEY key)
{
    char name[kDataBuffer];
    DWORD nameLen = sizeof name;
    BYTE data[kDataBuffer];
    DWORD size = sizeof data;
    DWORD type = 0;
    // Index 0 is whichever value the registry enumerates first, which need not be the default
    // value; its name is read only because the call requires a buffer.
    if (RegEnumValueA(key, 0, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) return CString();
    return DataText(data, size);
}

// Used for server subkeys, whose command line is taken from the unnamed default value rather than
// the first enumerated one.
CString DefaultValueData(HKEY key)
{
    BYTE data[kDataBuffer];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, data, &size) != ERROR_SUCCESS) return CString();
    return DataText(data, size);
}

// The data of the first value of the named subkey, or empty when it does not open.
CString SubkeyFirstValue(HKEY key, const char* sub)
{
    CRegKey h;
    if (!OpenKey(key, sub, h)) return CString();
    return FirstValueData(h);
}

// Calls f(name) for each subkey that fits the 100-character name buffer, by rising index. Names
// that do not fit are passed over; any other enumeration error ends the walk.
template <class F>
void ForEachSubkey(HKEY key, F f)
{
    for (DWORD i = 0;; ++i) {
        char name[kSubkeyBuffer];
        DWORD len = sizeof name;
        LONG rc = RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) break;
        f(CString(name, static_cast<int>(len)));
    }
}

// True for an empty path or one made only of backslashes, which DeleteRegSubTree then refuses to
// delete.
bool IsBlankPath(const CString& path)
{
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] != '\\') return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CRegistryObject

CRegistryObject::CRegistryObject() : m_bInvalid(0), m_bInitialized(0) {}
CRegistryObject::~CRegistryObject() {}

// The base object reads nothing and its Verify reports it valid, since 0 means valid throughout.
int CRegistryObject::Initialize(HKEY, CString) { return 0; }
int CRegistryObject::Verify() { return 0; }
void CRegistryObject::CleanUp(HKEY root, CString keyPath) { DeleteRegSubTree(root, keyPath); }

// Returns 1 for valid: after Initialize the cached flag answers, before it Verify runs on the
// current fields.
int CRegistryObject::IsOK()
{
    if (m_bInitialized) return m_bInvalid == 0 ? 1 : 0;
    return Verify() == 0 ? 1 : 0;
}

void CRegistryObject::DeleteRegSubTree(HKEY root, CString keyPath)
{
    if (IsBlankPath(keyPath)) return;
    CRegistryTree::DeleteTree(root, keyPath.GetString());
}

int CRegistryObject::StripQuotesAndArguments(const CString& text, CString& path)
{
    if (text.IsEmpty()) return 0;
    if (text[0] == '"') {
        int close = text.Find('"', 1);
        // An opening quote with no closing one rejects the text.
        if (close < 0) return 0;
        // The quotes delimit the file: what follows them are arguments, what is inside stays whole.
        path = text.Mid(1, close - 1);
        return 1;
    }
    // Unquoted text is cut at the first blank after the last dot, so C:\App\srv.exe /Automation
    // becomes C:\App\srv.exe while a path with blanks but no arguments stays whole.
    CString s = text;
    int dot = s.ReverseFind('.');
    if (dot >= 0) {
        int blank = s.Find(' ', dot);
        if (blank >= 0) s.Truncate(blank);
    }
    path = s;
    return 1;
}

int CRegistryObject::PrepareFilePath(const CString& text, CString& path)
{
    CString s;
    if (!StripQuotesAndArguments(text, s)) return 0;
    char expanded[512];
    DWORD n = ExpandEnvironmentStringsA(s, expanded, sizeof expanded);
    // The expansion replaces the text only when the call succeeded and fitted the buffer;
    // otherwise the unexpanded path is searched.
    if (n >= 1 && n <= 511) s = expanded;
    path = s;
    return 1;
}

int CRegistryObject::FileVerified(CString text)
{
    CString path;
    if (!PrepareFilePath(text, path)) return 0;
    char shortPath[260];
    DWORD n = GetShortPathNameA(path, shortPath, sizeof shortPath);
    // The short form is used only when the call succeeds and fits; otherwise the long path is
    // kept.
    if (n >= 1 && n <= 259) path = shortPath;

    char found[255];
    char* filePart = nullptr;
    int slash = path.ReverseFind('\\');
    DWORD r;
    // With a directory, SearchPathA looks only there; a bare name uses the system search order,
    // and a path ending in a backslash fails at once.
    if (slash >= 0) {
        CString dir = path.Left(slash + 1);
        CString file = path.Mid(slash + 1);
        if (file.IsEmpty()) return 0;
        r = SearchPathA(dir, file, nullptr, sizeof found, found, &filePart);
    } else {
        if (path.IsEmpty()) return 0;
        r = SearchPathA(nullptr, path, nullptr, sizeof found, found, &filePart);
    }
    // A nonzero result counts as found, including the size SearchPathA returns when the 255-byte
    // buffer is too small.
    return r != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// CRegistryClassID

CRegistryClassID::CRegistryClassID() {}
CRegistryClassID::~CRegistryClassID() {}

int CRegistryClassID::Initialize(HKEY root, CString keyPath)
{
    m_strMask = "------";
    m_strClassId = keyPath;
    m_strName.Empty();
    m_strProgId.Empty();
    m_strTypeLib.Empty();
    for (CString& s : m_strServer) s.Empty();

    // A key that does not open leaves every slot '-', so Verify has nothing to check and reports
    // the class valid.
    if (CRegKey key; OpenKey(root, keyPath, key)) {
        m_strName = FirstValueData(key);
        ForEachSubkey(key, [&](const CString& name) {
            if (name.EqualsNoCase("ProgID")) {
                m_strProgId = SubkeyFirstValue(key, name);
                return;
            }
            if (name.EqualsNoCase("TypeLib")) {
                m_strTypeLib = SubkeyFirstValue(key, name);
                return;
            }
            // A server counts only if its default value is non-empty; that text is what Verify
            // later searches for.
            for (int slot = 0; slot < 6; ++slot) {
                if (!name.EqualsNoCase(kServerKeys[slot])) continue;
                CRegKey h;
                if (OpenKey(key, name, h)) {
                    m_strServer[slot] = DefaultValueData(h);
                    if (!m_strServer[slot].IsEmpty()) m_strMask.SetAt(slot, 'X');
                }
                return;
            }
        });
    }
    m_bInitialized = 1;
    return Verify();
}

int CRegistryClassID::Verify()
{
    m_bInvalid = 0;
    // Only 'X' slots are checked, so a '*' slot is not checked again; "--X-X-" with only the
    // in-process server found becomes "--*-X-" and sets m_bInvalid.
    for (int slot = 0; slot < 6 && slot < m_strMask.GetLength(); ++slot) {
        if (m_strMask[slot] != 'X') continue;
        if (FileVerified(m_strServer[slot])) m_strMask.SetAt(slot, '*');
        else m_bInvalid = 1;
    }
    return m_bInvalid;
}

void CRegistryClassID::CleanUp(HKEY root, CString keyPath)
{
    // Only server slots 2 to 5 decide, so the null clean-up names are never read: if none was
    // found the whole class key goes, otherwise only unverified server subkeys, so "--*-X-" loses
    // just LocalServer.
    bool serverFound = false;
    for (int slot = 2; slot < 6; ++slot) {
        if (m_strMask[slot] == '*') serverFound = true;
    }
    if (!serverFound) {
        DeleteRegSubTree(root, keyPath);
        return;
    }
    for (int slot = 2; slot < 6; ++slot) {
        if (m_strMask[slot] != 'X') continue;
        CRegKey key;
        if (!OpenKey(root, keyPath, key)) continue;
        DeleteRegSubTree(key, kServerCleanUpKeys[slot]);
    }
}

int CRegistryClassID::AddToArray(CRegClsidArray* array) const
{
    if (!array) return 0;
    _REG_CLSID r;
    r.mask = m_strMask;
    r.name = m_strName;
    r.classId = m_strClassId;
    r.progId = m_strProgId;
    r.typeLib = m_strTypeLib;
    r.inprocHandler = m_strServer[0];
    r.inprocHandler32 = m_strServer[1];
    r.inprocServer = m_strServer[2];
    r.inprocServer32 = m_strServer[3];
    r.localServer = m_strServer[4];
    r.localServer32 = m_strServer[5];
    array->Add(r);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CRegistryProgID

CRegistryProgID::CRegistryProgID(CRegClsidArray* classes) : m_pClasses(classes) {}
CRegistryProgID::~CRegistryProgID() {}

int CRegistryProgID::Initialize(HKEY root, CString keyPath)
{
    m_strProgId = keyPath;
    m_strName.Empty();
    m_strClassId.Empty();
    if (CRegKey key; OpenKey(root, keyPath, key)) {
        m_strName = FirstValueData(key);
        CRegKey clsid;
        // A ProgID without a CLSID subkey is marked invalid without running Verify.
        if (!OpenKey(key, "CLSID", clsid)) {
            m_bInitialized = 1;
            m_bInvalid = 1;
            return 0;
        }
        m_strClassId = FirstValueData(clsid);
    }
    m_bInitialized = 1;
    return Verify();
}

int CRegistryProgID::Verify()
{
    m_bInvalid = 1;
    if (!m_pClasses) return m_bInvalid;
    // Braces are added, so ABC is compared as {ABC} and AddToArray records the braced form; an
    // empty class ID becomes {}.
    if (m_strClassId.GetAt(0) != '{') m_strClassId = "{" + m_strClassId + "}";
    for (int i = 0; i < m_pClasses->GetSize(); ++i) {
        // Each record's classId is the keyPath its CRegistryClassID was initialized with, so a
        // match needs that path to be the bare class ID text.
        if (m_strClassId.CompareNoCase(m_pClasses->GetAt(i).classId) == 0) {
            m_bInvalid = 0;
            break;
        }
    }
    return m_bInvalid;
}

void CRegistryProgID::CleanUp(HKEY root, CString keyPath) { DeleteRegSubTree(root, keyPath); }

int CRegistryProgID::AddToArray(CRegProgIdArray* array) const
{
    if (!array) return 0;
    _REG_PROGID r;
    r.name = m_strName;
    r.classId = m_strClassId;
    r.progId = m_strProgId;
    array->Add(r);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CRegistryTypeLib

CRegistryTypeLib::CRegistryTypeLib() {}
CRegistryTypeLib::CRegistryTypeLib(const CRegistryTypeLib& other)
    : CRegistryObject(other), m_strTypeLib(other.m_strTypeLib)
{
}
CRegistryTypeLib& CRegistryTypeLib::operator=(const CRegistryTypeLib& other)
{
    CRegistryObject::operator=(other);
    m_strTypeLib = other.m_strTypeLib;
    return *this;
}
CRegistryTypeLib::~CRegistryTypeLib() {}

int CRegistryTypeLib::Initialize(HKEY root, CString keyPath)
{
    m_strTypeLib = keyPath;
    m_arrPaths.RemoveAll();
    if (CRegKey key; OpenKey(root, keyPath, key)) {
        // Walks version and then locale subkeys and collects the first value of each Win16 and
        // Win32 child; subkeys without those children add nothing.
        ForEachSubkey(key, [&](const CString& version) {
            CRegKey v;
            if (!OpenKey(key, version, v)) return;
            ForEachSubkey(v, [&](const CString& locale) {
                CRegKey l;
                if (!OpenKey(v, locale, l)) return;
                for (const char* platform : {"Win16", "Win32"}) {
                    CRegKey p;
                    if (!OpenKey(l, platform, p)) continue;
                    m_arrPaths.Add(FirstValueData(p));
                }
            });
        });
    }
    m_bInitialized = 1;
    return Verify();
}

int CRegistryTypeLib::Verify()
{
    m_bInvalid = 1;
    for (int i = 0; i < m_arrPaths.GetSize(); ++i) {
        const CString& path = m_arrPaths[i];
        CString file;
        // Valid as soon as one path is found, either as written or as the file
        // regpath::EndsInResourceIndex extracts from it.
        if (FileVerified(path) || (regpath::EndsInResourceIndex(path, file) && FileVerified(file))) {
            m_bInvalid = 0;
            break;
        }
    }
    return m_bInvalid;
}

void CRegistryTypeLib::CleanUp(HKEY root, CString keyPath) { DeleteRegSubTree(root, keyPath); }

int CRegistryTypeLib::AddToArray(CRegTypeLibArray* array) const
{
    if (!array) return 0;
    _REG_TYPELIB r;
    r.typeLib = m_strTypeLib;
    // Only the first collected path is recorded.
    if (m_arrPaths.GetSize() > 0) r.path = m_arrPaths[0];
    array->Add(r);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CRegistryInterface

CRegistryInterface::CRegistryInterface(CRegTypeLibArray* typeLibs) : m_pTypeLibs(typeLibs) {}
CRegistryInterface::~CRegistryInterface() {}

int CRegistryInterface::Initialize(HKEY root, CString keyPath)
{
    m_strInterface = keyPath;
    m_strTypeLib.Empty();
    if (CRegKey key; OpenKey(root, keyPath, key)) {
        CRegKey tl;
        // An interface with no TYPELIB subkey counts as valid without running Verify.
        if (!OpenKey(key, "TYPELIB", tl)) {
            m_bInitialized = 1;
            m_bInvalid = 0;
            return 0;
        }
        m_strTypeLib = FirstValueData(tl);
    }
    m_bInitialized = 1;
    return Verify();
}

int CRegistryInterface::Verify()
{
    m_bInvalid = 1;
    if (!m_pTypeLibs) return m_bInvalid;
    for (int i = 0; i < m_pTypeLibs->GetSize(); ++i) {
        // As with ProgIDs, the match is against the keyPath each CRegistryTypeLib was initialized
        // with, compared without case.
        if (m_strTypeLib.CompareNoCase(m_pTypeLibs->GetAt(i).typeLib) == 0) {
            m_bInvalid = 0;
            break;
        }
    }
    return m_bInvalid;
}

void CRegistryInterface::CleanUp(HKEY root, CString keyPath) { DeleteRegSubTree(root, keyPath); }

int CRegistryInterface::AddToArray(CRegInterfaceArray* array) const
{
    if (!array) return 0;
    _REG_INTERFACE r;
    r.interfaceId = m_strInterface;
    r.typeLib = m_strTypeLib;
    array->Add(r);
    return 1;
}
