// The COM passes of the registry scan: every class, ProgID, type library and interface registered
// under HKEY_CLASSES_ROOT (the root stage) or HKEY_LOCAL_MACHINE\SOFTWARE\Classes (the local-machine
// stage), read into records, and the broken ones listed again. The records judge themselves
// (registry_objects.h); a ProgID is checked against the classes and an interface against the type
// libraries of the same stage.
#pragma once

#include "registry_objects.h"

class CStopToken;

// What a COM stage collects: every registration of each kind (the reference lists the ProgID and
// interface checks look classes and type libraries up in) and the broken ones (the findings,
// written to the RegLog files).
struct CComScanLists {
    CRegClsidArray allClsid;
    CRegProgIdArray allProgId;
    CRegTypeLibArray allTypeLib;
    CRegInterfaceArray allInterface;
    CRegClsidArray invalidClsid;
    CRegProgIdArray invalidProgId;
    CRegTypeLibArray invalidTypeLib;
    CRegInterfaceArray invalidInterface;
    void RemoveAll();
    int InvalidCount() const;
};

// Scans one stage's registrations into lists (emptied first). False when a stop came before the end:
// the lists are then incomplete and must not be taken for the stage's findings.
bool ScanComRegistrations(bool localMachine, CComScanLists& lists, const CStopToken* stop);

// The fields of a record as its RegLog line lists them.
CStringArray RegLogFields(const _REG_CLSID& r);
CStringArray RegLogFields(const _REG_PROGID& r);
CStringArray RegLogFields(const _REG_TYPELIB& r);
CStringArray RegLogFields(const _REG_INTERFACE& r);
