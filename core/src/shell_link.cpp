/*
 * Wraps the shell's shortcut objects. CShellLinkInfo holds a shortcut's fields and owns a private
 * copy of its item-id list. CShellLink and CUrlShellLink move those fields between that holder and
 * a .lnk or .url file through COM. Create, Load, Save and Invoke call Initialise first, and
 * Initialise starts COM and builds the interfaces once. Create only fills the holder, Save writes
 * it to disk and Load refills it. ResolveEx stands apart: one whole load-and-resolve with its own
 * objects and COM start.
 */
#include "shell_link.h"

#include <intshcut.h>
#include <objbase.h>

namespace {

// Returns a CoTaskMemAlloc copy the caller frees, or null for a null list or a failed allocation.
// The size sums each item's cb up to the zero-length end and adds two bytes for it: items of 10
// and 6 bytes give 10 + 6 + 2 = 18.
LPITEMIDLIST CloneIDList(LPCITEMIDLIST pidl)
{
    if (!pidl) return nullptr;
    // An item-id list ends with a zero-length item.
    UINT size = 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    for (;;) {
        USHORT cb = reinterpret_cast<const SHITEMID*>(p + size)->cb;
        if (cb == 0) break;
        size += cb;
    }
    size += sizeof(USHORT);
    LPITEMIDLIST copy = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(size));
    if (copy) memcpy(copy, pidl, size);
    return copy;
}

// Converts with the ANSI code page into a MAX_PATH buffer, terminator included. A path that does
// not fit or cannot be converted yields false, so COM is never handed a cut-off name.
bool ToWide(const CString& path, WCHAR (&wide)[MAX_PATH])
{
    return MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) > 0;
}

bool EndsWithNoCase(const CString& s, const char* suffix)
{
    int n = lstrlenA(suffix);
    return s.GetLength() >= n && s.Right(n).CompareNoCase(suffix) == 0;
}

// Nulls the pointer after Release, so a second call on the same pointer does nothing.
template <class T>
void SafeRelease(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CShellLinkInfo

CShellLinkInfo::CShellLinkInfo() : m_pidl(nullptr), m_wHotkey(0), m_nIconIndex(0), m_nShowCmd(SW_SHOW) {}

// Deep-copies the item-id list so two objects never free the same block.
CShellLinkInfo::CShellLinkInfo(const CShellLinkInfo& other)
    : m_sTarget(other.m_sTarget), m_pidl(CloneIDList(other.m_pidl)), m_sArguments(other.m_sArguments),
      m_sDescription(other.m_sDescription), m_wHotkey(other.m_wHotkey), m_sIconLocation(other.m_sIconLocation),
      m_nIconIndex(other.m_nIconIndex), m_nShowCmd(other.m_nShowCmd), m_sWorkingDirectory(other.m_sWorkingDirectory)
{
}

CShellLinkInfo& CShellLinkInfo::operator=(const CShellLinkInfo& other)
{
    if (this != &other) {
        m_sTarget = other.m_sTarget;
        SetIDList(other.m_pidl);
        m_sArguments = other.m_sArguments;
        m_sDescription = other.m_sDescription;
        m_wHotkey = other.m_wHotkey;
        m_sIconLocation = other.m_sIconLocation;
        m_nIconIndex = other.m_nIconIndex;
        m_nShowCmd = other.m_nShowCmd;
        m_sWorkingDirectory = other.m_sWorkingDirectory;
    }
    return *this;
}

CShellLinkInfo::~CShellLinkInfo() { CoTaskMemFree(m_pidl); }

// Null clears the list. Cloning before freeing keeps the source readable; the equality check stops
// the current list from being freed and then read.
void CShellLinkInfo::SetIDList(LPCITEMIDLIST pidl)
{
    if (pidl == m_pidl) return;
    LPITEMIDLIST copy = CloneIDList(pidl);
    CoTaskMemFree(m_pidl);
    m_pidl = copy;
}

// ---------------------------------------------------------------------------------------------
// CShellLink

CShellLink::CShellLink() : m_psl(nullptr), m_ppf(nullptr), m_bInitialised(0), m_bComStarted(false) {}

// Interfaces go while COM still runs on the thread; CoUninitialize only balances a CoInitialize
// this object made itself.
CShellLink::~CShellLink()
{
    ReleaseInterfaces();
    if (m_bComStarted) CoUninitialize();
}

void CShellLink::ReleaseInterfaces()
{
    SafeRelease(m_ppf);
    SafeRelease(m_psl);
}

// S_OK and S_FALSE both succeed and each needs its own CoUninitialize, so m_bComStarted records
// either.
bool CShellLink::StartCom()
{
    if (m_bComStarted) return true;
    HRESULT hr = CoInitialize(nullptr);
    if (SUCCEEDED(hr)) {
        m_bComStarted = true;
        return true;
    }
    // COM already runs on this thread in the other apartment model: usable, not ours to end.
    return hr == RPC_E_CHANGED_MODE;
}

// m_bInitialised is 0 before the first try, 1 after success and -1 after failure. Setting -1
// before the work means a failed start is never retried and later calls return false at once. If
// the IPersistFile query fails, the shell link is released too.
bool CShellLink::Initialise()
{
    if (m_bInitialised) return m_bInitialised == 1;
    m_bInitialised = -1;
    if (!StartCom()) return false;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&m_psl))))
        return false;
    if (FAILED(m_psl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_ppf)))) {
        ReleaseInterfaces();
        return false;
    }
    m_bInitialised = 1;
    return true;
}

int CShellLink::Create(const CShellLinkInfo& info)
{
    if (!Initialise()) return 0;
    m_sli = info;
    return 1;
}

// A field changes only when its getter succeeds; buf is emptied first so a success that writes
// nothing gives empty text. With false, the target, item-id list and arguments are left alone.
void CShellLink::ReadFields(bool withTargetAndArguments)
{
    char buf[MAX_PATH];
    if (withTargetAndArguments) {
        WIN32_FIND_DATAA fd;
        buf[0] = 0;
        if (SUCCEEDED(m_psl->GetPath(buf, MAX_PATH, &fd, SLGP_UNCPRIORITY))) m_sli.m_sTarget = buf;
        LPITEMIDLIST pidl = nullptr;
        // GetIDList hands back its own allocation, so SetIDList keeps a clone and the original is
        // freed here.
        if (SUCCEEDED(m_psl->GetIDList(&pidl))) {
            m_sli.SetIDList(pidl);
            CoTaskMemFree(pidl);
        }
    }
    buf[0] = 0;
    if (SUCCEEDED(m_psl->GetWorkingDirectory(buf, MAX_PATH))) m_sli.m_sWorkingDirectory = buf;
    int index = 0;
    buf[0] = 0;
    if (SUCCEEDED(m_psl->GetIconLocation(buf, MAX_PATH, &index))) {
        m_sli.m_sIconLocation = buf;
        m_sli.m_nIconIndex = index;
    }
    buf[0] = 0;
    if (SUCCEEDED(m_psl->GetDescription(buf, MAX_PATH))) m_sli.m_sDescription = buf;
    if (withTargetAndArguments) {
        buf[0] = 0;
        if (SUCCEEDED(m_psl->GetArguments(buf, MAX_PATH))) m_sli.m_sArguments = buf;
    }
    WORD hotKey = 0;
    if (SUCCEEDED(m_psl->GetHotkey(&hotKey))) m_sli.m_wHotkey = hotKey;
    int show = 0;
    if (SUCCEEDED(m_psl->GetShowCmd(&show))) m_sli.m_nShowCmd = show;
}

// Set results are ignored, so Save still runs if one fails. A held item-id list wins over the
// target text, which is then not written.
void CShellLink::WriteFields(bool withTargetAndArguments)
{
    if (withTargetAndArguments) {
        if (m_sli.m_pidl) m_psl->SetIDList(m_sli.m_pidl);
        else m_psl->SetPath(m_sli.m_sTarget);
    }
    m_psl->SetWorkingDirectory(m_sli.m_sWorkingDirectory);
    m_psl->SetIconLocation(m_sli.m_sIconLocation, m_sli.m_nIconIndex);
    m_psl->SetDescription(m_sli.m_sDescription);
    if (withTargetAndArguments) m_psl->SetArguments(m_sli.m_sArguments);
    m_psl->SetHotkey(m_sli.m_wHotkey);
    m_psl->SetShowCmd(m_sli.m_nShowCmd);
}

int CShellLink::Load(const CString& path)
{
    if (!Initialise()) return 0;
    WCHAR wide[MAX_PATH];
    if (!ToWide(path, wide)) return 0;
    if (FAILED(m_ppf->Load(wide, STGM_READ))) return 0;
    ReadFields(true);
    return 1;
}

int CShellLink::Save(const CString& path)
{
    if (!Initialise()) return 0;
    WCHAR wide[MAX_PATH];
    if (!ToWide(path, wide)) return 0;
    WriteFields(true);
    return SUCCEEDED(m_ppf->Save(wide, TRUE)) ? 1 : 0;
}

// Returns -1 when unusable or on failure, 1 when there is no target to resolve and 2 when the
// shell resolved it. The flags argument is ignored: SLR_NO_UI is always passed.
int CShellLink::Resolve(CWnd* window, DWORD)
{
    if (!IsInitialised()) return -1;
    if (m_sli.m_sTarget.IsEmpty()) return 1;
    if (!m_psl) return -1;
    HWND owner = window ? window->GetSafeHwnd() : nullptr;
    return SUCCEEDED(m_psl->Resolve(owner, SLR_NO_UI)) ? 2 : -1;
}

// Returns 0 on success, E_INVALIDARG for a name that does not convert, else the first failing
// HRESULT. A .url name is loaded by the Internet shortcut object, anything else as a shell link.
// path gets the short form of the target and stays set even if reading the description then fails.
int CShellLink::ResolveEx(const CString& linkPath, HWND owner, CString& path, CString& description)
{
    WCHAR wide[MAX_PATH];
    if (!ToWide(linkPath, wide)) return E_INVALIDARG;
    HRESULT com = CoInitialize(nullptr);
    IShellLinkA* psl = nullptr;
    IPersistFile* ppf = nullptr;
    HRESULT hr;
    if (EndsWithNoCase(linkPath, ".url")) {
        hr = CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                              reinterpret_cast<void**>(&ppf));
        if (SUCCEEDED(hr)) hr = ppf->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&psl));
    } else {
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&psl));
        if (SUCCEEDED(hr)) hr = psl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&ppf));
    }
    // Each step runs only while hr is a success, so a failed creation or query never reaches a
    // null interface.
    if (SUCCEEDED(hr)) hr = ppf->Load(wide, STGM_READ);
    if (SUCCEEDED(hr)) hr = psl->Resolve(owner, SLR_ANY_MATCH);
    if (SUCCEEDED(hr)) {
        char buf[MAX_PATH] = "";
        WIN32_FIND_DATAA fd;
        hr = psl->GetPath(buf, MAX_PATH, &fd, SLGP_SHORTPATH);
        if (SUCCEEDED(hr)) {
            path = buf;
            buf[0] = 0;
            hr = psl->GetDescription(buf, MAX_PATH);
            if (SUCCEEDED(hr)) description = buf;
        }
    }
    SafeRelease(ppf);
    SafeRelease(psl);
    if (SUCCEEDED(com)) CoUninitialize();
    return SUCCEEDED(hr) ? 0 : static_cast<int>(hr);
}

// ---------------------------------------------------------------------------------------------
// CUrlShellLink

CUrlShellLink::CUrlShellLink() : m_purl(nullptr) {}

// m_purl is released here, before CShellLink's destructor releases the rest and may end COM.
CUrlShellLink::~CUrlShellLink() { SafeRelease(m_purl); }

// Uses the same cached outcome as CShellLink::Initialise. IPersistFile is required; IShellLinkA is
// optional, and without it m_psl stays null, so Load and Save handle only the URL.
bool CUrlShellLink::Initialise()
{
    if (m_bInitialised) return m_bInitialised == 1;
    m_bInitialised = -1;
    if (!StartCom()) return false;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                reinterpret_cast<void**>(&m_purl))))
        return false;
    if (FAILED(m_purl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_ppf)))) {
        SafeRelease(m_purl);
        return false;
    }
    // Optional: the other fields of the shortcut.
    if (FAILED(m_purl->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&m_psl)))) m_psl = nullptr;
    m_bInitialised = 1;
    return true;
}

// The URL lives in m_sTarget; the item-id list and arguments are cleared because
// WriteFields(false) never writes them.
int CUrlShellLink::Create(const CShellLinkInfo& info)
{
    if (!Initialise()) return 0;
    m_sli = info;
    m_sli.SetIDList(nullptr);
    m_sli.m_sArguments.Empty();
    return 1;
}

// GetURL's text becomes the target and is freed even when null. Other fields come only through the
// optional shell-link interface.
int CUrlShellLink::Load(const CString& path)
{
    if (!Initialise()) return 0;
    WCHAR wide[MAX_PATH];
    if (!ToWide(path, wide)) return 0;
    if (FAILED(m_ppf->Load(wide, STGM_READ))) return 0;
    LPSTR url = nullptr;
    if (SUCCEEDED(m_purl->GetURL(&url)) && url) m_sli.m_sTarget = url;
    CoTaskMemFree(url);
    if (m_psl) ReadFields(false);
    return 1;
}

int CUrlShellLink::Save(const CString& path)
{
    if (!Initialise()) return 0;
    WCHAR wide[MAX_PATH];
    if (!ToWide(path, wide)) return 0;
    // A URL the object rejects stops the save before any file is written.
    if (FAILED(m_purl->SetURL(m_sli.m_sTarget, 0))) return 0;
    if (m_psl) WriteFields(false);
    return SUCCEEDED(m_ppf->Save(wide, TRUE)) ? 1 : 0;
}

// Every field of the request is set; the window may be null. Returns 1 when InvokeCommand
// succeeds, else 0.
int CUrlShellLink::Invoke(CWnd* window, DWORD flags, const CString& verb)
{
    if (!Initialise()) return 0;
    URLINVOKECOMMANDINFOA info;
    info.dwcbSize = sizeof info;
    info.dwFlags = flags;
    info.hwndParent = window ? window->GetSafeHwnd() : nullptr;
    info.pcszVerb = verb;
    return SUCCEEDED(m_purl->InvokeCommand(&info)) ? 1 : 0;
}
