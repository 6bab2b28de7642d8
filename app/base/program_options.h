// CProgramOptions: the options record, kept under HKEY_LOCAL_MACHINE in
// SOFTWARE\Orvanti\Veltra\6.0\Options. A DWORD option that is absent reads as -1.
#pragma once

#include "fw/cstring.h"

class CProgramOptions {
public:
    CProgramOptions();

    // Reads Option1..Option6 (-1 when missing) and AutoFreeThreshold ("", no automatic freeing, when missing). Returns 1.
    int LoadOptions();
    // Writes Option1..Option6 in order as REG_DWORD, creating the key; single failures are ignored. Returns 1.
    int SaveOptions();

    // Writes the text as "AutoFreeThreshold"; the in-memory field stays as it is. Returns 1.
    int SetAutoFreeThreshold(const CString& text);
    // Reads "AutoFreeThreshold" into the in-memory field (unchanged when absent), then deletes the value. Returns 1.
    int ClearAutoFreeThreshold();
    // The threshold kept when the window closes (KeepAutoFreeThreshold): 1…100 is written as its
    // text, anything else clears the value.
    void StoreAutoFreeThresholdOnClose(int threshold);

    // Bookkeeping texts. Setters return non-zero on success; getters set the out text to "" first and
    // return 0 when the key cannot be opened or the value cannot be read.
    int SetLastBackupFileName(const CString& text);
    int GetLastBackupFileName(CString& text);
    int SetLastSystemBackupTime(const CString& text);
    int GetLastSystemBackupTime(CString& text);
    int SetPreviousAutoTune(const CString& text);
    int GetPreviousAutoTune(CString& text);
    int SetLastSystemRestoreTime(const CString& text);
    int GetLastSystemRestoreTime(CString& text);

    int Option1 = 0;
    int Option2 = 0;
    int Option3 = 0;
    int Option4 = 0;
    int Option5 = 0;
    int Option6 = 0;
    CString m_strAutoFreeThreshold;
    CString m_strBaseKey;     // "SOFTWARE\Orvanti\Veltra\6.0\"
    CString m_strOptionsKey;  // the base key followed by "Options"

private:
    int SetText(const char* valueName, const CString& text);
    int GetText(const char* valueName, CString& text);
};
