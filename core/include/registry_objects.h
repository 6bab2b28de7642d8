// COM registrations as the registry optimizer checks them: a class (a key under CLSID), a ProgID
// (a top-level class key naming a class), a type library (a key under TypeLib) and an interface (a
// key under Interface). Each object reads one registration (Initialize), decides whether it is
// broken (Verify, summarised by IsOK), copies itself as a flat record into the caller's array
// (AddToArray) and can delete itself (CleanUp).
//
// Callers decide on IsOK, never on what Initialize returns. No operation reports a registry failure:
// a key or value that cannot be read (or cannot be opened with KEY_ALL_ACCESS) leaves its field
// empty, and the validity rules then apply to the empty field.
#pragma once

#include "core_api.h"
#include "fw/carray.h"
#include "fw/cstring.h"

// Flat records, appended to caller-owned arrays.
struct _REG_CLSID {
    CString mask;             // six characters, one per server slot (see CRegistryClassID)
    CString name;
    CString classId;
    CString progId;
    CString typeLib;
    CString inprocHandler;
    CString inprocHandler32;
    CString inprocServer;
    CString inprocServer32;
    CString localServer;
    CString localServer32;
};

struct _REG_PROGID {
    CString name;
    CString classId;
    CString progId;
};

struct _REG_TYPELIB {
    CString typeLib;
    CString path;             // the first file the library records, empty when it records none
};

struct _REG_INTERFACE {
    CString interfaceId;
    CString typeLib;
};

typedef CArray<_REG_CLSID, const _REG_CLSID&> CRegClsidArray;
typedef CArray<_REG_PROGID, const _REG_PROGID&> CRegProgIdArray;
typedef CArray<_REG_TYPELIB, const _REG_TYPELIB&> CRegTypeLibArray;
typedef CArray<_REG_INTERFACE, const _REG_INTERFACE&> CRegInterfaceArray;

class VLT_CORE_API CRegistryObject {
public:
    CRegistryObject();
    CRegistryObject(const CRegistryObject&) = default;
    CRegistryObject& operator=(const CRegistryObject&) = default;
    virtual ~CRegistryObject();

    // Reads the registration at keyPath under root and returns Verify's result (1: something is wrong).
    virtual int Initialize(HKEY root, CString keyPath);
    // Recomputes the invalid flag from the fields already read and returns it.
    virtual int Verify();
    // Deletes the registration.
    virtual void CleanUp(HKEY root, CString keyPath);

    // 1 when the registration is sound. Before Initialize it asks Verify.
    int IsOK();

    // Deletes keyPath under root with everything below it. Always ends: a subkey that cannot be
    // deleted is left in place (and so is every key above it). An empty key path is refused, since
    // it would name the root itself. A subkey that is a registry link is removed as a link; what it
    // points at is never touched.
    static void DeleteRegSubTree(HKEY root, CString keyPath);

    // 1 when a path or command line taken from the registry names an existing file.
    static int FileVerified(CString path);

    // The text steps of FileVerified, without looking at the disk: an empty text or an opening
    // quote without its closing one gives 0. Otherwise a leading quoted part is taken alone, and an
    // unquoted text is cut at the first blank after its last dot (arguments after the program's
    // extension go; arguments that themselves contain a dot stay). Environment variables are then
    // expanded when the expansion fits 511 characters.
    static int PrepareFilePath(const CString& text, CString& path);
    // Quotes and arguments only (no expansion); 0 as above.
    static int StripQuotesAndArguments(const CString& text, CString& path);

protected:
    int m_bInvalid;
    int m_bInitialized;
};

// One class registration. The mask has one character per server slot, in the order InprocHandler,
// InprocHandler32, InprocServer, InprocServer32, LocalServer, LocalServer32: '-' for a slot that is
// absent or has an empty default value, 'X' for a slot with a value (after Verify: its file is
// missing) and '*' for a slot whose file was found.
class VLT_CORE_API CRegistryClassID : public CRegistryObject {
public:
    CRegistryClassID();
    CRegistryClassID(const CRegistryClassID&) = default;
    CRegistryClassID& operator=(const CRegistryClassID&) = default;
    ~CRegistryClassID() override;

    int Initialize(HKEY root, CString keyPath) override;
    int Verify() override;
    // Deletes the whole class unless one of its servers (slots 2 to 5) was found; then only the
    // broken server subkeys go.
    void CleanUp(HKEY root, CString keyPath) override;
    int AddToArray(CRegClsidArray* array) const;

    CString GetMask() const { return m_strMask; }
    CString GetName() const { return m_strName; }
    CString GetClassId() const { return m_strClassId; }
    CString GetProgId() const { return m_strProgId; }
    CString GetTypeLib() const { return m_strTypeLib; }
    CString GetInProcHandler() const { return m_strServer[0]; }
    CString GetInProcHandler32() const { return m_strServer[1]; }
    CString GetInProcServer() const { return m_strServer[2]; }
    CString GetInProcServer32() const { return m_strServer[3]; }
    CString GetLocalServer() const { return m_strServer[4]; }
    CString GetLocalServer32() const { return m_strServer[5]; }

private:
    CString m_strMask;
    CString m_strName;
    CString m_strClassId;
    CString m_strProgId;
    CString m_strTypeLib;
    CString m_strServer[6];
};

// One ProgID, checked against the classes the caller enumerated.
class VLT_CORE_API CRegistryProgID : public CRegistryObject {
public:
    explicit CRegistryProgID(CRegClsidArray* classes);
    CRegistryProgID(const CRegistryProgID&) = default;
    CRegistryProgID& operator=(const CRegistryProgID&) = default;
    ~CRegistryProgID() override;

    int Initialize(HKEY root, CString keyPath) override;
    // Invalid unless the class it names (in braces) is among the caller's classes; invalid too
    // when there is no array to check against.
    int Verify() override;
    void CleanUp(HKEY root, CString keyPath) override;
    int AddToArray(CRegProgIdArray* array) const;

    CString GetName() const { return m_strName; }
    CString GetClassId() const { return m_strClassId; }
    CString GetProgId() const { return m_strProgId; }

private:
    CString m_strName;
    CString m_strClassId;
    CString m_strProgId;
    CRegClsidArray* m_pClasses;
};

// One type library: valid when any file recorded under a Win16 or Win32 key of any version and
// locale exists. A recorded path may end in a resource index ("...\name.dll\2"), which names the
// file without it.
class VLT_CORE_API CRegistryTypeLib : public CRegistryObject {
public:
    CRegistryTypeLib();
    // Copies leave the recorded paths behind.
    CRegistryTypeLib(const CRegistryTypeLib& other);
    CRegistryTypeLib& operator=(const CRegistryTypeLib& other);
    ~CRegistryTypeLib() override;

    int Initialize(HKEY root, CString keyPath) override;
    int Verify() override;
    void CleanUp(HKEY root, CString keyPath) override;
    int AddToArray(CRegTypeLibArray* array) const;

    CString GetTypeLib() const { return m_strTypeLib; }
    const CStringArray& GetPaths() const { return m_arrPaths; }

private:
    CStringArray m_arrPaths;
    CString m_strTypeLib;
};

// One interface, checked against the type libraries the caller enumerated. An interface without a
// TYPELIB subkey is valid.
class VLT_CORE_API CRegistryInterface : public CRegistryObject {
public:
    explicit CRegistryInterface(CRegTypeLibArray* typeLibs);
    CRegistryInterface(const CRegistryInterface&) = default;
    CRegistryInterface& operator=(const CRegistryInterface&) = default;
    ~CRegistryInterface() override;

    int Initialize(HKEY root, CString keyPath) override;
    int Verify() override;
    void CleanUp(HKEY root, CString keyPath) override;
    int AddToArray(CRegInterfaceArray* array) const;

    CString GetInterface() const { return m_strInterface; }
    CString GetTypeLib() const { return m_strTypeLib; }

private:
    CString m_strInterface;
    CString m_strTypeLib;
    CRegTypeLibArray* m_pTypeLibs;
};
