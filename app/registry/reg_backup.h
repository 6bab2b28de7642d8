// The fix's way back: before anything is deleted, what is about to go is written as a REGEDIT4
// file in the BackUp folder (every value with its type and data, every key with its whole
// subtree), and the shortcut files are copied into a folder of the same name beside it, with the
// list of where each came from ("Files.txt", see reg_undo.h). Importing the file (CRegImporter,
// or "regedit /s") puts the registry back as it was; UndoRegistryFix puts the files back too.
#pragma once

#include "fw/cstring.h"

#include <string>
#include <vector>

struct CRegBackupValue {
    CString name;           // "" for the default value
    unsigned long type = 0;
    std::string data;       // the stored bytes
};

struct CRegBackupKey {
    CString path;           // with the root's name: "HKEY_CURRENT_USER\Software\..."
    std::vector<CRegBackupValue> values;
};

namespace regexport {

// The text of a REGEDIT4 file (CR LF line ends) holding these keys in order.
std::string FormatRegFile(const std::vector<CRegBackupKey>& keys);
// One value line (with continuation lines for long hexadecimal data), without its line end.
std::string FormatValue(const CRegBackupValue& value);
// A text in double quotes with backslashes and quotes escaped.
std::string Quoted(const CString& text);
// Whether a key path or value name can stand in a REGEDIT4 line: a line break or a zero byte in it
// would end the line early, and the file would import something else than what was backed up.
bool CanCarry(const CString& text);

}  // namespace regexport

class CRegBackup {
public:
    // Records one value as it stands now; a value that is not there adds nothing. Returns 0 when
    // the value exists but cannot be read exactly.
    int AddValue(HKEY root, const CString& keyPath, const CString& valueName);
    // Records a key with its values and all its subkeys; a key that is not there adds nothing.
    // Returns 0 when any part of it cannot be read, or when the key is or holds a registry link
    // (which a REGEDIT4 file cannot bring back; its target is never read).
    int AddKeyTree(HKEY root, const CString& keyPath);
    // A file to copy beside the registry file, under the given subfolder ("Desktop", ...) and the
    // path relative to the folder it was found in.
    void AddFile(const CString& path, const CString& subFolder, const CString& relativePath);

    bool IsEmpty() const { return m_keys.empty() && m_files.empty(); }
    int KeyCount() const { return static_cast<int>(m_keys.size()); }

    // Writes "<folder>\<baseName>.reg" (a free name: " (2)" and so on when taken) and copies the
    // files into "<folder>\<baseName>\" with their list "Files.txt". Returns 1 when everything
    // was written; on 0 whatever was written is removed again. regPath receives the file's path.
    int Write(const CString& folder, const CString& baseName, CString& regPath);

    std::string Text() const { return regexport::FormatRegFile(m_keys); }

private:
    CRegBackupKey& KeyEntry(const CString& fullPath);
    int ReadTree(HKEY key, const CString& fullPath, int depth);

    struct File {
        CString source, subFolder, relative;
    };
    std::vector<CRegBackupKey> m_keys;
    std::vector<File> m_files;
    std::vector<CString> m_written;
};
