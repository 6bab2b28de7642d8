/*
 * Keeps the program's options under one HKEY_LOCAL_MACHINE key. LoadOptions reads the six integer
 * options and the auto-free threshold text into members, and SaveOptions writes the six integers
 * back. The threshold is written or deleted only through its own calls;
 * StoreAutoFreeThresholdOnClose chooses between them with KeepAutoFreeThreshold. Named text values
 * such as backup and restore times go through SetText and GetText.
 */
#include "program_options.h"
#include "page_rules.h"
#include "system32.h"

// m_strOptionsKey is built from m_strBaseKey, so the base key must be declared first in the class
// or it is still empty here.
CProgramOptions::CProgramOptions()
    : m_strBaseKey("SOFTWARE\\Orvanti\\Veltra\\6.0\\"), m_strOptionsKey(m_strBaseKey + "Options")
{
}

int CProgramOptions::LoadOptions()
{
    // Entry i is Option(i + 1), matching the value names "Option1" to "Option6" formatted below.
    int* const options[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
    for (int i = 0; i < 6; ++i) {
        CString name;
        name.Format("Option%d", i + 1);
        CSystem32::GetRegistryValue(m_strOptionsKey, name, *options[i], HKEY_LOCAL_MACHINE);
    }
    // A removed threshold means no automatic freeing, as a missing option means its default: the
    // text read before must not survive.
    m_strAutoFreeThreshold.Empty();
    CSystem32::GetRegistryValue(m_strOptionsKey, "AutoFreeThreshold", m_strAutoFreeThreshold, HKEY_LOCAL_MACHINE);
    // The result is 1 whatever the reads returned.
    return 1;
}

int CProgramOptions::SaveOptions()
{
    const int options[] = {Option1, Option2, Option3, Option4, Option5, Option6};
    for (int i = 0; i < 6; ++i) {
        CString name;
        name.Format("Option%d", i + 1);
        CSystem32::SetRegistryValue(m_strOptionsKey, name, options[i], HKEY_LOCAL_MACHINE);
    }
    return 1;
}

int CProgramOptions::SetAutoFreeThreshold(const CString& text)
{
    CSystem32::SetRegistryValue(m_strOptionsKey, "AutoFreeThreshold", text, HKEY_LOCAL_MACHINE);
    return 1;
}

int CProgramOptions::ClearAutoFreeThreshold()
{
    // The stored text is read into the member before the value is deleted, so the record keeps the
    // last threshold while the registry no longer has it.
    CSystem32::GetRegistryValue(m_strOptionsKey, "AutoFreeThreshold", m_strAutoFreeThreshold, HKEY_LOCAL_MACHINE);
    CSystem32::DeleteRegistryValue(m_strOptionsKey, "AutoFreeThreshold", HKEY_LOCAL_MACHINE);
    return 1;
}

int CProgramOptions::SetText(const char* valueName, const CString& text)
{
    return CSystem32::SetRegistryValue(m_strOptionsKey, valueName, text, HKEY_LOCAL_MACHINE);
}

int CProgramOptions::GetText(const char* valueName, CString& text)
{
    // Emptied first so that a failed read leaves "" rather than a stale value.
    text.Empty();
    return CSystem32::GetRegistryValue(m_strOptionsKey, valueName, text, HKEY_LOCAL_MACHINE);
}

int CProgramOptions::SetLastBackupFileName(const CString& t) { return SetText("Last Backup File Name", t); }
int CProgramOptions::GetLastBackupFileName(CString& t) { return GetText("Last Backup File Name", t); }
int CProgramOptions::SetLastSystemBackupTime(const CString& t) { return SetText("Last System Backup Time", t); }
int CProgramOptions::GetLastSystemBackupTime(CString& t) { return GetText("Last System Backup Time", t); }
int CProgramOptions::SetPreviousAutoTune(const CString& t) { return SetText("Previous Auto Tune", t); }
int CProgramOptions::GetPreviousAutoTune(CString& t) { return GetText("Previous Auto Tune", t); }
int CProgramOptions::SetLastSystemRestoreTime(const CString& t) { return SetText("Last System Restore Time", t); }
int CProgramOptions::GetLastSystemRestoreTime(CString& t) { return GetText("Last System Restore Time", t); }

void CProgramOptions::StoreAutoFreeThresholdOnClose(int threshold)
{
    // For example, 50 is written as "50", while 0 or 150 deletes the stored value.
    if (KeepAutoFreeThreshold(threshold)) {
        CString text;
        text.Format("%d", threshold);
        SetAutoFreeThreshold(text);
    } else {
        ClearAutoFreeThreshold();
    }
}
