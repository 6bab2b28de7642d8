#include "reg_backup.h"

#include "fw/file.h"
#include "fw/handles.h"
#include "reg_file_list.h"
#include "registry_tree.h"
#include "scan_rules.h"

#include <cstdio>
#include <vector>

namespace {

// Keys deeper than this are not walked: the registry itself allows 512 levels.
const int kMaxDepth = 512;

std::wstring Wide(const CString& text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
    return w;
}

// Whether text data read through the ANSI calls is what the registry holds: characters outside the
// code page cannot be written back from a REGEDIT4 file.
bool TextIsExact(HKEY key, const CString& name, unsigned long type)
{
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return true;
    std::wstring wname = Wide(name);
    DWORD size = 0, wtype = 0;
    if (RegQueryValueExW(key, wname.c_str(), nullptr, &wtype, nullptr, &size) != ERROR_SUCCESS) return false;
    std::vector<wchar_t> w(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, wname.c_str(), nullptr, &wtype, reinterpret_cast<BYTE*>(w.data()), &size) != ERROR_SUCCESS)
        return false;
    int count = static_cast<int>(size / sizeof(wchar_t));
    if (count == 0) return true;
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), count, nullptr, 0, nullptr, &lossy);
    return !lossy;
}

// Reads one value exactly; false when it is not there or cannot be read.
bool ReadValue(HKEY key, const CString& name, CRegBackupValue& out)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        std::string data(size, '\0');
        DWORD got = size;
        LONG r = RegQueryValueExA(key, name, nullptr, &type, size ? reinterpret_cast<BYTE*>(&data[0]) : nullptr, &got);
        if (r == ERROR_MORE_DATA) continue;  // it grew in between
        if (r != ERROR_SUCCESS) return false;
        data.resize(got);
        out.name = name;
        out.type = type;
        out.data = data;
        return true;
    }
    return false;
}

}  // namespace

CRegBackupKey& CRegBackup::KeyEntry(const CString& fullPath)
{
    for (CRegBackupKey& k : m_keys)
        if (k.path.CompareNoCase(fullPath) == 0) return k;
    m_keys.push_back(CRegBackupKey{fullPath, {}});
    return m_keys.back();
}

int CRegBackup::AddValue(HKEY root, const CString& keyPath, const CString& valueName)
{
    CRegKey key;
    if (key.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS) return 1;
    int ok = 1;
    CRegBackupValue v;
    DWORD type = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS) {
        if (!regexport::CanCarry(keyPath) || !regexport::CanCarry(valueName) || !ReadValue(key, valueName, v) ||
            !TextIsExact(key, valueName, v.type)) {
            ok = 0;
        } else {
            CRegBackupKey& entry = KeyEntry(CString(scanrules::RootName(root)) + "\\" + keyPath);
            bool present = false;
            for (const CRegBackupValue& old : entry.values)
                if (old.name.CompareNoCase(valueName) == 0) present = true;
            if (!present) entry.values.push_back(v);
        }
    }
    return ok;
}

int CRegBackup::AddKeyTree(HKEY root, const CString& keyPath)
{
    // A registry link cannot be written back from a REGEDIT4 file, and reading through it would record
    // its target as if it lay here: a tree that is, or holds, a link is not backed up (so it is kept).
    if (CRegistryTree::IsLink(root, Wide(keyPath).c_str())) return 0;
    CRegKey key;
    if (key.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS) return 1;
    return ReadTree(key, CString(scanrules::RootName(root)) + "\\" + keyPath, 0);
}

int CRegBackup::ReadTree(HKEY key, const CString& fullPath, int depth)
{
    if (depth > kMaxDepth || !regexport::CanCarry(fullPath)) return 0;
    // The key's own entry comes first so that an import creates it even when it holds nothing.
    KeyEntry(fullPath);
    int ok = 1;
    DWORD maxName = 0, maxSub = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, &maxSub, nullptr, nullptr, &maxName, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return 0;
    std::vector<CRegBackupValue> values;
    std::vector<char> name(maxName + 2);
    for (DWORD i = 0;; ++i) {
        DWORD n = static_cast<DWORD>(name.size());
        LONG r = RegEnumValueA(key, i, name.data(), &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r == ERROR_MORE_DATA) {
            name.resize(name.size() * 2 + 256);
            if (name.size() > 70000) return 0;
            --i;
            continue;
        }
        if (r != ERROR_SUCCESS) return 0;
        CRegBackupValue v;
        CString valueName(name.data(), static_cast<int>(n));
        if (!regexport::CanCarry(valueName) || !ReadValue(key, valueName, v) || !TextIsExact(key, valueName, v.type))
            return 0;
        values.push_back(v);
    }
    KeyEntry(fullPath).values = values;
    std::vector<char> sub(maxSub + 2);
    for (DWORD i = 0;; ++i) {
        DWORD n = static_cast<DWORD>(sub.size());
        LONG r = RegEnumKeyExA(key, i, sub.data(), &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r == ERROR_MORE_DATA) {
            sub.resize(sub.size() * 2 + 256);
            if (sub.size() > 4096) return 0;
            --i;
            continue;
        }
        if (r != ERROR_SUCCESS) return 0;
        CString subName(sub.data(), static_cast<int>(n));
        if (CRegistryTree::IsLink(key, Wide(subName).c_str())) return 0;
        CRegKey child;
        if (child.Open(key, subName, KEY_READ) != ERROR_SUCCESS) return 0;
        ok = ReadTree(child, fullPath + "\\" + subName, depth + 1) && ok;
        if (!ok) return 0;
    }
    return ok;
}

void CRegBackup::AddFile(const CString& path, const CString& subFolder, const CString& relativePath)
{
    m_files.push_back(File{path, subFolder, relativePath});
}

namespace {

bool WriteWholeFile(const CString& path, const std::string& bytes)
{
    CHandle h(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.IsValid()) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    ok = FlushFileBuffers(h) && ok;
    h.Close();  // the file is not shared: it can only go once it is closed
    if (!ok) DeleteFileA(path);
    return ok != FALSE;
}

// Creates the folder and the missing folders above it; each folder it creates is added to made
// (outermost first), so a failed backup can take them away again.
bool MakeFolders(const CString& folder, std::vector<CString>& made)
{
    if (folder.IsEmpty()) return false;
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    int slash = folder.ReverseFind('\\');
    if (slash > 2 && !MakeFolders(folder.Left(slash), made)) return false;
    if (CreateDirectoryA(folder, nullptr)) {
        made.push_back(folder);
        return true;
    }
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

// Removes the folders a failed backup created, innermost first. RemoveDirectory takes only empty
// folders, so whatever something else put into one of them in the meantime stays.
void RemoveMadeFolders(std::vector<CString>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryA(*it);
    made.clear();
}

bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int CRegBackup::Write(const CString& folder, const CString& baseName, CString& regPath)
{
    m_written.clear();
    std::vector<CString> made;
    if (!MakeFolders(folder, made)) {
        RemoveMadeFolders(made);
        return 0;
    }
    CString base = baseName;
    for (int n = 2; Exists(folder + "\\" + base + ".reg") || Exists(folder + "\\" + base); ++n) {
        if (n > 999) {
            RemoveMadeFolders(made);
            return 0;
        }
        base.Format("%s (%d)", baseName.GetString(), n);
    }
    regPath = folder + "\\" + base + ".reg";
    // The registry file gets its name only once everything else is written: a run that ends half
    // way (the program closed, the machine off) leaves a ".partial" file, never a backup that
    // looks complete.
    const CString partialPath = regPath + ".partial";
    bool ok = WriteWholeFile(partialPath, Text());
    if (ok) m_written.push_back(partialPath);
    CString fileFolder = folder + "\\" + base;
    for (const File& f : m_files) {
        if (!ok) break;
        CString target = fileFolder + "\\" + f.subFolder + "\\" + f.relative;
        int slash = target.ReverseFind('\\');
        ok = MakeFolders(target.Left(slash), made) && CopyFileA(f.source, target, TRUE);
        if (ok) m_written.push_back(target);
    }
    if (ok && !m_files.empty()) {
        // Where each copy came from, so that an undo can put it back.
        std::vector<regimport::FileCopy> list;
        for (const File& f : m_files)
            list.push_back(regimport::FileCopy{(f.subFolder + "\\" + f.relative).str(), f.source.str()});
        const CString listPath = fileFolder + "\\" REGFIX_FILE_LIST;
        ok = WriteWholeFile(listPath, regimport::FormatFileList(list));
        if (ok) m_written.push_back(listPath);
    }
    if (ok) ok = MoveFileA(partialPath, regPath) != FALSE;
    if (!ok) {
        for (const CString& p : m_written) {
            SetFileAttributesA(p, FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(p);
        }
        m_written.clear();
        // Every folder the backup created goes too, the nested ones of the copied files and those
        // above the backup folder; a folder that existed before stays.
        RemoveMadeFolders(made);
        return 0;
    }
    return 1;
}
