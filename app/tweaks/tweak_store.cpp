/*
 * Reads and writes tweak rows in the registry and in the Windows folder's System.ini, each row's
 * family choosing the key or entry, the value type and the text used. Every write passes through
 * Noted, which keeps the first refusal error in refusal without changing the result.
 * ApplyTweakOutcome clears refusal, runs ApplyTweak and turns the written flag and any refusal
 * into one outcome. Rows whose group does not match Kind() read and write nothing. The reboot
 * marker is a value under the run-once key in HKEY_CURRENT_USER.
 */
#include "tweak_store.h"

#include "tweak_keys.h"
#include "fw/handles.h"

#include <cstdlib>

// The reboot marker lives under this key in HKEY_CURRENT_USER; MarkRebootRequiredImpl writes it as
// empty text and IsRebootRequiredImpl reads it.
const char* const kRunOnceKey = VLT_KEY_RUN_ONCE;
const char* const kRebootMarkerValue = "VLTRequiredReboot";

namespace {

// Size of the INI read buffer, terminator included; GetPrivateProfileStringA cuts longer entries
// to fit.
const int kIniBuffer = 80;
// GetPrivateProfileStringA returns this default for an absent entry, and the Get* readers treat it
// as missing; an entry whose text really is -1 is therefore also reported missing.
const char* const kIniMissing = "-1";

// Text form of a number, e.g. 10 gives "10" and -5 gives "-5".
CString DecimalText(long v)
{
    CString s;
    s.Format("%ld", v);
    return s;
}

// Whether the value exists as text (REG_SZ). Only the type is asked, so a key that refuses writes
// still answers.
bool StoredAsText(const char* keyPath, const CString& valueName, HKEY root)
{
    CRegKey key;
    if (key.Open(root, keyPath, KEY_QUERY_VALUE) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(key, valueName, nullptr, &type, nullptr, nullptr);
    // False when the key cannot be opened or the value is absent, so such values are written as
    // DWORDs.
    return rc == ERROR_SUCCESS && type == REG_SZ;
}

}  // namespace

// The System.ini path is built once from the Windows folder; every INI read and write in this
// store uses it.
TweakStore::TweakStore()
{
    char buf[MAX_PATH] = {};
    GetWindowsDirectoryA(buf, MAX_PATH);
    windowsFolder = buf;
    systemIniPath = windowsFolder + "\\System.ini";
}

TweakStore::~TweakStore() = default;

// A number written over a value that the system keeps as text stays text ("10", not a DWORD):
// reads take both, and a program that reads the text (the logon count, for one) keeps working.
int TweakStore::SetRegistryValue(const char* keyPath, CString valueName, int value, HKEY root)
{
    // For example, 10 over an existing REG_SZ is written as the text "10"; over a DWORD or an
    // absent value it is written as DWORD 10.
    if (StoredAsText(keyPath, valueName, root))
        return Noted(CSystem32::SetRegistryValue(keyPath, valueName, DecimalText(value), root));
    return Noted(CSystem32::SetRegistryValue(keyPath, valueName, value, root));
}

int TweakStore::SetRegistryValue(const char* keyPath, CString valueName, long value, HKEY root)
{
    if (StoredAsText(keyPath, valueName, root))
        return Noted(CSystem32::SetRegistryValue(keyPath, valueName, DecimalText(value), root));
    return Noted(CSystem32::SetRegistryValue(keyPath, valueName, value, root));
}

// Text goes straight through; no type check is needed.
int TweakStore::SetRegistryValue(const char* keyPath, CString valueName, CString value, HKEY root)
{
    return Noted(CSystem32::SetRegistryValue(keyPath, valueName, value, root));
}

// Reads are not passed through Noted, so a failed read never counts as a refusal.
int TweakStore::GetRegistryValue(const char* keyPath, CString valueName, int& value, HKEY root)
{
    return CSystem32::GetRegistryValue(keyPath, valueName, value, root);
}

int TweakStore::GetRegistryValue(const char* keyPath, CString valueName, long& value, HKEY root)
{
    return CSystem32::GetRegistryValue(keyPath, valueName, value, root);
}

int TweakStore::GetRegistryValue(const char* keyPath, CString valueName, CString& value, HKEY root)
{
    return CSystem32::GetRegistryValue(keyPath, valueName, value, root);
}

int TweakStore::CreateRegistryKey(const char* keyPath, HKEY root)
{
    return Noted(CSystem32::CreateRegistryKey(keyPath, root));
}

// The tree deleter does not say why a key stays; a key that stays was not allowed to go.
int TweakStore::DeleteRegistryKey(const char* keyPath, HKEY root)
{
    // With the last error cleared, a deleter that fails without setting one leaves ERROR_SUCCESS,
    // which Noted replaces with ERROR_ACCESS_DENIED.
    SetLastError(ERROR_SUCCESS);
    return Noted(CSystem32::DeleteRegistryKey(keyPath, root), ERROR_ACCESS_DENIED);
}

int TweakStore::DeleteRegistryValue(const char* keyPath, CString valueName, HKEY root)
{
    return Noted(CSystem32::DeleteRegistryValue(keyPath, valueName, root));
}

int TweakStore::IsExistRegistryKey(const char* keyPath, HKEY root) { return CSystem32::IsExistRegistryKey(keyPath, root); }

int TweakStore::IsExistRegistryValue(const char* keyPath, CString valueName, HKEY root)
{
    return CSystem32::IsExistRegistryValue(keyPath, valueName, root);
}

// Three-way answer: 1 when the value exists, 0 when the key or the value is not found, -1 for any
// other error, such as an open that is denied.
int TweakStore::RegistryValuePresence(const char* keyPath, const CString& valueName, HKEY root)
{
    CRegKey key;
    LONG rc = key.Open(root, keyPath, KEY_QUERY_VALUE);
    if (rc == ERROR_FILE_NOT_FOUND) return 0;
    if (rc != ERROR_SUCCESS) return -1;
    rc = RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_SUCCESS) return 1;
    return rc == ERROR_FILE_NOT_FOUND ? 0 : -1;
}

int TweakStore::WriteIniValue(const CString& section, const CString& entry, const CString& text)
{
    // Cleared first so that a failed write that sets no error is recorded as ERROR_WRITE_FAULT.
    SetLastError(ERROR_SUCCESS);
    return Noted(WritePrivateProfileStringA(section, entry, text, systemIniPath) ? 1 : 0, ERROR_WRITE_FAULT);
}

// Missing gives out -1 and returns 0; otherwise out is 1 only when the text equals onText exactly,
// so with onText "1", "1" gives 1 and "0" or "yes" gives 0.
int TweakStore::GetIniFlag(const CString& section, const CString& entry, const CString& onText, int& out)
{
    CString text;
    GetIniText(section, entry, text);
    if (text == kIniMissing) {
        out = -1;
        return 0;
    }
    out = text == onText ? 1 : 0;
    return 1;
}

int TweakStore::GetIniInt(const CString& section, const CString& entry, int& out)
{
    CString text;
    GetIniText(section, entry, text);
    if (text == kIniMissing) {
        out = -1;
        return 0;
    }
    // Text that is not a number reads as 0 and still counts as success.
    out = std::atoi(text);
    return 1;
}

int TweakStore::GetIniLong(const CString& section, const CString& entry, long& out)
{
    CString text;
    GetIniText(section, entry, text);
    if (text == kIniMissing) {
        out = -1;
        return 0;
    }
    out = std::atol(text);
    return 1;
}

int TweakStore::GetIniText(const CString& section, const CString& entry, CString& out)
{
    char buf[kIniBuffer] = {};
    // In ReadTweak the row's key is the section and its value name is the entry.
    GetPrivateProfileStringA(section, entry, kIniMissing, buf, kIniBuffer, systemIniPath);
    out = buf;
    return 1;
}

int TweakStore::MarkRebootRequiredImpl()
{
    // Writes only once; an existing marker returns 0 and is left as it is.
    if (IsExistRegistryValue(kRunOnceKey, kRebootMarkerValue, HKEY_CURRENT_USER)) return 0;
    return SetRegistryValue(kRunOnceKey, kRebootMarkerValue, CString(""), HKEY_CURRENT_USER);
}

int TweakStore::IsRebootRequiredImpl()
{
    CString text;
    // Success of the read means the marker is present, whatever its text.
    return GetRegistryValue(kRunOnceKey, kRebootMarkerValue, text, HKEY_CURRENT_USER);
}

// Returns result unchanged; on failure it records only the first error since refusal was last
// cleared.
int TweakStore::Noted(int result, DWORD fallbackError)
{
    if (result) return result;
    DWORD error = GetLastError();
    // A value or key to remove that is not there leaves nothing undone.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return result;
    // A failure that left no error takes fallbackError; if that is ERROR_SUCCESS too, nothing is
    // recorded.
    if (error == ERROR_SUCCESS) error = fallbackError;
    if (error != ERROR_SUCCESS && refusal == ERROR_SUCCESS) refusal = error;
    return result;
}

CTweakApplyResult TweakStore::ApplyTweakOutcome(const CTweakRow& row, const CTweakValue& value)
{
    refusal = ERROR_SUCCESS;
    const int written = ApplyTweak(row, value);
    CTweakApplyResult result;
    // A refusal wins over written, so a both-roots row with one failed write is reported refused
    // even though the other root was written.
    if (refusal != ERROR_SUCCESS) {
        result.outcome = kTweakRefused;
        result.error = refusal;
    } else {
        result.outcome = written ? kTweakWritten : kTweakNothingWritten;
    }
    // Cleared again so that writes made outside this call start with no refusal.
    refusal = ERROR_SUCCESS;
    return result;
}

// Rule rows read and write nothing here, returning 0.
int TweakStore::ReadRule(TweakRule, CTweakValue&) { return 0; }

int TweakStore::ApplyRule(TweakRule, const CTweakValue&) { return 0; }

int TweakStore::ReadTweak(const CTweakRow& row, long& value)
{
    CTweakValue v;
    int rc = ReadTweak(row, v);
    // -1 when nothing was read, because ReadTweak sets it before any check.
    value = v.number;
    return rc;
}

int TweakStore::ApplyTweak(const CTweakRow& row, long value) { return ApplyTweak(row, CTweakValue(value)); }

int TweakStore::ReadTweak(const CTweakRow& row, CTweakValue& out)
{
    // -1 marks "not read" and stays for rows outside the group and for failed reads.
    out.number = -1;
    if (!BelongsToGroup(row, Kind())) return 0;

    const char* key = row.key;
    const char* name = row.value;
    switch (row.family) {
    case kFamilyPlainDword:
    case kFamilyCondDword:
    case kFamilyPlainLong:
        return GetRegistryValue(key, name, out.number, row.root);

    case kFamilyDwordBothRoots:
        // Reads only HKEY_CURRENT_USER, although applying writes both roots.
        return GetRegistryValue(key, name, out.number, HKEY_CURRENT_USER);

    case kFamilyYesNo:
    case kFamilyYesNoExact:
    case kFamilyYesNoNumber:
    case kFamilyDecimalText:
    case kFamilyCondDecimalText: {
        CString text;
        if (!GetRegistryValue(key, name, text, row.root)) return 0;
        // MakeLower lets "Yes" and "YES" count as on; Exact compares case-sensitively with onText;
        // the number families parse the text, e.g. "3" gives 3.
        if (row.family == kFamilyYesNo) out.number = text.MakeLower() == "yes" ? 1 : 0;
        else if (row.family == kFamilyYesNoExact) out.number = text == row.onText ? 1 : 0;
        else out.number = std::atoi(text);
        return 1;
    }

    case kFamilyText:
        out.text[0].Empty();
        return GetRegistryValue(key, name, out.text[0], row.root);

    case kFamilyKeyPresent:
        // Key families always return 1, since a missing key is a valid state.
        out.number = IsExistRegistryKey(key, row.root) ? 1 : 0;
        return 1;
    case kFamilyKeyAbsent:
        out.number = IsExistRegistryKey(key, row.root) ? 0 : 1;
        return 1;

    case kFamilyIniFlagNumber:
    case kFamilyIniNumber: {
        int n = -1;
        int rc = GetIniInt(key, name, n);
        out.number = n;
        return rc;
    }
    case kFamilyIniFlagOnOff: {
        int n = -1;
        int rc = GetIniFlag(key, name, row.onText, n);
        out.number = n;
        return rc;
    }
    case kFamilyIniLong:
        return GetIniLong(key, name, out.number);
    case kFamilyIniText:
        return GetIniText(key, name, out.text[0]);

    case kFamilyRule:
        return ReadRule(row.rule, out);
    }
    return 0;
}

int TweakStore::ApplyTweak(const CTweakRow& row, const CTweakValue& in)
{
    if (!BelongsToGroup(row, Kind())) return 0;

    const char* key = row.key;
    const char* name = row.value;
    // The number drives every family except the text ones, which use text[0].
    const long v = in.number;
    switch (row.family) {
    case kFamilyPlainDword:
        return SetRegistryValue(key, name, static_cast<int>(v), row.root);
    case kFamilyPlainLong:
        return SetRegistryValue(key, name, v, row.root);

    case kFamilyCondDword: {
        // 1 writes 1; 0 writes 0 only when the value already exists, so turning off never creates
        // it; -1 or any other value writes nothing.
        if (v == 1) return SetRegistryValue(key, name, 1, row.root);
        if (v != 0) return 0;
        int current = -1;
        if (!GetRegistryValue(key, name, current, row.root)) return 0;
        return SetRegistryValue(key, name, 0, row.root);
    }

    case kFamilyDwordBothRoots: {
        // Both writes are tried even when the first fails; success needs both.
        int hkcu = SetRegistryValue(key, name, static_cast<int>(v), HKEY_CURRENT_USER);
        int hklm = SetRegistryValue(key, name, static_cast<int>(v), HKEY_LOCAL_MACHINE);
        return hkcu && hklm ? 1 : 0;
    }

    case kFamilyYesNo:
    case kFamilyYesNoExact:
    case kFamilyYesNoNumber:
        // Any positive number writes onText; 0 and negatives write offText.
        return SetRegistryValue(key, name, CString(v > 0 ? row.onText : row.offText), row.root);

    case kFamilyDecimalText:
        return SetRegistryValue(key, name, DecimalText(v), row.root);

    case kFamilyCondDecimalText: {
        if (v == 1) return SetRegistryValue(key, name, DecimalText(1), row.root);
        if (v != 0) return 0;
        CString current;
        if (!GetRegistryValue(key, name, current, row.root)) return 0;
        return SetRegistryValue(key, name, DecimalText(0), row.root);
    }

    case kFamilyText:
        return SetRegistryValue(key, name, in.text[0], row.root);

    case kFamilyKeyPresent:
        // -1 leaves the key as it is.
        if (v > 0) return CreateRegistryKey(key, row.root);
        if (v == 0) return DeleteRegistryKey(key, row.root);
        return 0;
    case kFamilyKeyAbsent:
        // On means the key is absent: 1 or more deletes it, anything smaller creates it.
        if (v >= 1) return DeleteRegistryKey(key, row.root);
        return CreateRegistryKey(key, row.root);

    case kFamilyIniFlagNumber:
    case kFamilyIniFlagOnOff: {
        const bool onOff = row.family == kFamilyIniFlagOnOff;
        // The on-off family is on only for exactly 1, the number family for any positive; e.g. 2
        // on the on-off family writes nothing. Off writes offText only when the entry exists.
        if (onOff ? v == 1 : v > 0) return WriteIniValue(key, name, row.onText);
        if (v != 0) return 0;
        CTweakValue current;
        if (!ReadTweak(row, current)) return 0;
        return WriteIniValue(key, name, row.offText);
    }

    case kFamilyIniNumber:
    case kFamilyIniLong: {
        // E.g. 5 writes "5"; 0 writes "0" only when the entry exists; negatives write nothing.
        if (v > 0) return WriteIniValue(key, name, DecimalText(v));
        if (v < 0) return 0;
        CTweakValue current;
        if (!ReadTweak(row, current)) return 0;
        return WriteIniValue(key, name, "0");
    }

    case kFamilyIniText:
        // The text is written as it stands, an empty one included.
        return WriteIniValue(key, name, in.text[0]);

    case kFamilyRule:
        return ApplyRule(row.rule, in);
    }
    return 0;
}
