#include "scan_system.h"

#include "fw/clock.h"
#include "registry_objects.h"
#include "shell_link.h"
#include "startup_lookup.h"

#include <shlobj.h>

namespace {

class CShortcutReader : public IShortcutReader {
public:
    scanrules::CLinkReading ReadLink(const CString& path) override
    {
        scanrules::CLinkReading reading;
        // The one link object keeps what the last file gave when a load fails; a file that cannot
        // be read must not be judged on the previous link's target.
        m_link.SetPath(CString());
        reading.loaded = m_link.Load(path) != 0;
        if (!reading.loaded) return reading;
        reading.resolve = m_link.Resolve(nullptr, 0);
        reading.path = m_link.GetPath();
        return reading;
    }
    void OpenUrl(const CString& path) override { m_url.Load(path); }

private:
    CShellLink m_link;
    CUrlShellLink m_url;
};

}  // namespace

CScanSystem::CScanSystem() = default;

int CScanSystem::FileVerified(const CString& path)
{
    if (CRegistryObject::FileVerified(path)) return 1;
    // A file its permissions hide (a folder a standard user may not list) is not judged: the scan
    // cannot tell that it is gone.
    CString prepared;
    if (!CRegistryObject::PrepareFilePath(path, prepared) || prepared.IsEmpty()) return 0;
    if (GetFileAttributesA(prepared) != INVALID_FILE_ATTRIBUTES) return 0;
    return GetLastError() == ERROR_ACCESS_DENIED ? 1 : 0;
}

startup::Verdict CScanSystem::CommandVerdict(const CString& command) { return StartupCommandVerdict(command); }

LONG CScanSystem::OpenKey(HKEY root, const CString& path, REGSAM access, HKEY* key)
{
    return RegOpenKeyExA(root, path, 0, access, key);
}

CString CScanSystem::SystemFolder()
{
    char buf[MAX_PATH + 1] = {};
    UINT n = GetSystemDirectoryA(buf, MAX_PATH);
    return n > 0 && n < MAX_PATH ? CString(buf) : CString();
}

CString CScanSystem::ShellFolder(int csidl)
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return CString();
    char buf[MAX_PATH + 1] = {};
    BOOL ok = SHGetPathFromIDListA(pidl, buf);
    CoTaskMemFree(pidl);
    if (!ok || !buf[0]) return CString();
    CString path(buf);
    if (path[path.GetLength() - 1] != '\\') path += '\\';
    return path;
}

OPERATESYSTEM CScanSystem::OsFamily()
{
    CString name, detail;
    OPERATESYSTEM family = static_cast<OPERATESYSTEM>(0);
    CSystem32::GetStatusInfo_OS(name, detail, family);
    return family;
}

int CScanSystem::Random()
{
    // Seeded once from the current time, as the waits always were.
    if (!m_seeded) {
        m_seed = VltTickCount();
        m_seeded = true;
    }
    m_seed = m_seed * 214013u + 2531011u;
    return static_cast<int>((m_seed >> 16) & 0x7fff) % 1000;
}

std::unique_ptr<IShortcutReader> CScanSystem::NewShortcutReader()
{
    return std::unique_ptr<IShortcutReader>(new CShortcutReader);
}
