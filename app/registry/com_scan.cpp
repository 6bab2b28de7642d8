#include "com_scan.h"

#include "com_index.h"
#include "fw/handles.h"
#include "fw/worker.h"
#include "registry_enum.h"

#include <vector>

namespace {

bool Stopping(const CStopToken* stop) { return stop && stop->IsStopping(); }

// A pass over registrations that need no reference list: every subkey becomes a record, and the
// broken ones are listed again. The first name may be longer than the rest (the class pass reads it
// into 200 characters, every later one into 100).
template <class OBJECT, class ARRAY>
bool RecordPass(HKEY root, const char* path, DWORD firstNameChars, ARRAY& all, ARRAY& invalid, const CStopToken* stop)
{
    CRegKey key;
    if (key.Open(root, path, KEY_ALL_ACCESS) != ERROR_SUCCESS) return true;
    CString name;
    for (DWORD i = 0;; ++i) {
        if (Stopping(stop)) return false;
        EnumResult r = EnumSubkey(key, i, i == 0 ? firstNameChars : 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        OBJECT object;
        object.Initialize(key, name);
        object.AddToArray(&all);
        if (!object.IsOK()) object.AddToArray(&invalid);
    }
    return true;
}

bool ProgIdPass(HKEY root, const char* path, const CRegClsidArray& classes, CRegProgIdArray& all,
                CRegProgIdArray& invalid, const CStopToken* stop)
{
    CRegKey opened;
    HKEY base = root;
    if (path) {
        if (opened.Open(root, path, KEY_ALL_ACCESS) != ERROR_SUCCESS) return true;
        base = opened;
    }
    // Each ProgID is checked against the classes whose identifier can match its own, looked up in
    // an index; the comparison itself stays the record's own.
    CNoCaseIndex index;
    for (int i = 0; i < classes.GetSize(); ++i) index.Add(classes[i].classId, i);
    CRegClsidArray candidates;
    std::vector<int> positions;
    CString name;
    for (DWORD i = 0;; ++i) {
        if (Stopping(stop)) return false;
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
    return true;
}

bool InterfacePass(HKEY root, const char* path, const CRegTypeLibArray& typeLibs, CRegInterfaceArray& all,
                   CRegInterfaceArray& invalid, const CStopToken* stop)
{
    CRegKey key;
    if (key.Open(root, path, KEY_ALL_ACCESS) != ERROR_SUCCESS) return true;
    CNoCaseIndex index;
    for (int i = 0; i < typeLibs.GetSize(); ++i) index.Add(typeLibs[i].typeLib, i);
    CRegTypeLibArray candidates;
    std::vector<int> positions;
    CString name;
    for (DWORD i = 0;; ++i) {
        if (Stopping(stop)) return false;
        EnumResult r = EnumSubkey(key, i, 100, name);
        if (r == EnumResult::kEnd) break;
        if (r == EnumResult::kSkip) continue;
        candidates.RemoveAll();
        CRegistryInterface itf(&candidates);
        itf.Initialize(key, name);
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
    return true;
}

}  // namespace

void CComScanLists::RemoveAll()
{
    allClsid.RemoveAll();
    allProgId.RemoveAll();
    allTypeLib.RemoveAll();
    allInterface.RemoveAll();
    invalidClsid.RemoveAll();
    invalidProgId.RemoveAll();
    invalidTypeLib.RemoveAll();
    invalidInterface.RemoveAll();
}

int CComScanLists::InvalidCount() const
{
    return invalidClsid.GetSize() + invalidProgId.GetSize() + invalidTypeLib.GetSize() + invalidInterface.GetSize();
}

bool ScanComRegistrations(bool lm, CComScanLists& l, const CStopToken* stop)
{
    // Where each stage's registrations stand: the root's own keys, or those below
    // HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
    struct Places {
        HKEY root;
        const char* classes;
        const char* progIds;  // nullptr: the root itself
        const char* typeLibs;
        const char* interfaces;
    };
    static const Places kPlaces[2] = {
        {HKEY_CLASSES_ROOT, "CLSID", nullptr, "TYPELIB", "INTERFACE"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID", "SOFTWARE\\Classes", "SOFTWARE\\Classes\\TypeLib",
         "SOFTWARE\\Classes\\Interface"},
    };
    const Places& p = kPlaces[lm ? 1 : 0];
    l.RemoveAll();
    return RecordPass<CRegistryClassID>(p.root, p.classes, 200, l.allClsid, l.invalidClsid, stop) &&
           ProgIdPass(p.root, p.progIds, l.allClsid, l.allProgId, l.invalidProgId, stop) &&
           RecordPass<CRegistryTypeLib>(p.root, p.typeLibs, 100, l.allTypeLib, l.invalidTypeLib, stop) &&
           InterfacePass(p.root, p.interfaces, l.allTypeLib, l.allInterface, l.invalidInterface, stop);
}

CStringArray RegLogFields(const _REG_CLSID& r)
{
    CStringArray f;
    for (const CString* s : {&r.mask, &r.name, &r.classId, &r.progId, &r.typeLib, &r.inprocHandler, &r.inprocHandler32,
                             &r.inprocServer, &r.inprocServer32, &r.localServer, &r.localServer32})
        f.Add(*s);
    return f;
}

CStringArray RegLogFields(const _REG_PROGID& r)
{
    CStringArray f;
    f.Add(r.name);
    f.Add(r.classId);
    f.Add(r.progId);
    return f;
}

CStringArray RegLogFields(const _REG_TYPELIB& r)
{
    CStringArray f;
    f.Add(r.typeLib);
    f.Add(r.path);
    return f;
}

CStringArray RegLogFields(const _REG_INTERFACE& r)
{
    CStringArray f;
    f.Add(r.interfaceId);
    f.Add(r.typeLib);
    return f;
}
