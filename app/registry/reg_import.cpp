// Writing a REGEDIT4 file into the registry.
#include "reg_import.h"

#include "reg_backup.h"
#include "registry_strings.h"
#include "registry_tree.h"
#include "fw/file.h"
#include "fw/handles.h"

namespace {

// Every key is opened to read a value too: the link test reads "SymbolicLinkValue".
const REGSAM kQuery = KEY_QUERY_VALUE;

// Opens a key as itself, not as what a link points at. Windows 9x has no links and may refuse the
// option as a parameter; there the plain open is the same thing.
LONG OpenAsItself(HKEY parent, const std::string& name, REGSAM access, CRegKey& key)
{
    HKEY h = nullptr;
    LONG rc = RegOpenKeyExA(parent, name.c_str(), REG_OPTION_OPEN_LINK, access, &h);
    if (rc == ERROR_INVALID_PARAMETER) rc = RegOpenKeyExA(parent, name.c_str(), 0, access, &h);
    if (rc == ERROR_SUCCESS) key.Attach(h);
    return rc;
}

bool IsLinkKey(HKEY key)
{
    DWORD type = REG_NONE;
    return RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

CString KeyWhat(const regimport::RegKey& key) { return CString("[") + key.Path().c_str() + "]"; }

CString ValueWhat(const regimport::RegKey& key, const regimport::RegValue& value)
{
    return KeyWhat(key) + " " + (value.name.empty() ? CString("@") : CString(regexport::Quoted(value.name).c_str()));
}

void AddFailure(CRegImportReport& report, const CString& what, long error, bool link = false)
{
    CRegImportFailure f;
    f.what = what;
    f.error = link ? 0 : error;
    f.link = link;
    report.failures.push_back(f);
}

// Opens root\subKey for writing, creating what is missing, one name at a time so that no
// registry link along the path is followed. Returns ERROR_SUCCESS, a system error, or
// ERROR_CANT_RESOLVE_FILENAME with link set when a key on the way is a link. For values of a root
// itself out stays empty: the predefined handle is used as it is.
LONG OpenForWriting(HKEY root, const std::string& subKey, REGSAM finalAccess, CRegKey& out, bool& link)
{
    link = false;
    out.Close();
    CRegKey current;  // empty while at the root
    size_t start = 0;
    LONG rc = ERROR_SUCCESS;
    while (start < subKey.size()) {
        size_t end = subKey.find('\\', start);
        if (end == std::string::npos) end = subKey.size();
        const std::string name = subKey.substr(start, end - start);
        const bool last = end == subKey.size();
        const REGSAM access = kQuery | (last ? finalAccess : KEY_CREATE_SUB_KEY);
        const HKEY parent = current.IsOpen() ? current.Get() : root;
        CRegKey next;
        rc = OpenAsItself(parent, name, access, next);
        if (rc == ERROR_ACCESS_DENIED && !last) {
            // A key we may not add to can still be passed through to one we may write.
            rc = OpenAsItself(parent, name, kQuery, next);
        }
        if (rc == ERROR_SUCCESS && IsLinkKey(next)) {
            next.Close();
            link = true;
            rc = ERROR_CANT_RESOLVE_FILENAME;
        } else if (rc == ERROR_FILE_NOT_FOUND) {
            // A key made here is a plain key: its parent was opened as itself, not through a link.
            HKEY made = nullptr;
            rc = RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &made,
                                 nullptr);
            if (rc == ERROR_SUCCESS) next.Attach(made);
        }
        current.Close();
        if (rc != ERROR_SUCCESS) return rc;
        current = std::move(next);
        start = end + 1;
    }
    out = std::move(current);
    return ERROR_SUCCESS;
}

LONG WriteValue(HKEY key, const regimport::RegValue& value)
{
    // RegSetValueExA adds a terminating zero to text data when the byte after the given length is
    // zero; the copy ends in a non-zero byte so that the stored bytes are exactly the file's.
    std::string bytes = value.data;
    bytes += '\x01';
    return RegSetValueExA(key, value.name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(value.data.size()));
}

}  // namespace

int CRegImporter::ImportFile(const CString& path, CRegImportReport& report)
{
    report = CRegImportReport();
    std::string text;
    if (const DWORD rc = ReadWholeFile(path, text)) {
        report.readError = static_cast<long>(rc);
        return 0;
    }
    return ImportText(text, report);
}

int CRegImporter::ImportText(const std::string& text, CRegImportReport& report)
{
    report = CRegImportReport();
    std::vector<regimport::RegKey> keys;
    if (!regimport::ParseRegFile(text, keys, report.parse)) return 0;
    return Apply(keys, report);
}

int CRegImporter::Apply(const std::vector<regimport::RegKey>& keys, CRegImportReport& report)
{
    for (const regimport::RegKey& key : keys) {
        if (key.remove) {
            CRegTreeReport tree;
            if (CRegistryTree::DeleteTree(key.root, key.subKey.c_str(), &tree)) {
                if (tree.deleted > 0) ++report.keysDeleted;
            } else {
                AddFailure(report, KeyWhat(key), tree.firstError ? tree.firstError : ERROR_ACCESS_DENIED);
            }
            continue;
        }
        const bool writes = !key.values.empty();
        CRegKey opened;
        bool link = false;
        LONG rc = OpenForWriting(key.root, key.subKey, writes ? KEY_SET_VALUE : 0, opened, link);
        if (rc != ERROR_SUCCESS) {
            // Nothing of the section is written; each of its values is named.
            AddFailure(report, KeyWhat(key), rc, link);
            for (const regimport::RegValue& v : key.values) AddFailure(report, ValueWhat(key, v), rc, link);
            continue;
        }
        ++report.keysWritten;
        const HKEY handle = opened.IsOpen() ? opened.Get() : key.root;
        for (const regimport::RegValue& v : key.values) {
            if (v.remove) {
                rc = RegDeleteValueA(handle, v.name.c_str());
                if (rc == ERROR_SUCCESS) ++report.valuesDeleted;
                else if (rc != ERROR_FILE_NOT_FOUND) AddFailure(report, ValueWhat(key, v), rc);
                continue;
            }
            rc = WriteValue(handle, v);
            if (rc == ERROR_SUCCESS) ++report.valuesWritten;
            else AddFailure(report, ValueWhat(key, v), rc);
        }
    }
    return report.failures.empty() ? 1 : 0;
}

CString CRegImporter::ProblemText(regimport::RegParseProblem problem)
{
    if (problem <= regimport::kParseOk || problem >= regimport::kParseProblemCount) return CString();
    return LoadStringText(IDS_REGIMPORT_PROBLEM_BASE + static_cast<UINT>(problem));
}
