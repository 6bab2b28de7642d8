// Shell shortcut files (".lnk") and Internet shortcuts (".url") over the system's shell objects:
// create, load, save, resolve and invoke. Objects are used on the thread that made them; each
// object initialises COM on that thread for its lifetime.
#pragma once

#include "core_api.h"
#include "fw/cstring.h"
#include "fw/wnd.h"

#include <shlobj.h>

struct IUniformResourceLocatorA;

// The fields of a shortcut. The item-id list belongs to the record: copies hold copies of it.
class VLT_CORE_API CShellLinkInfo {
public:
    CShellLinkInfo();
    CShellLinkInfo(const CShellLinkInfo& other);
    CShellLinkInfo& operator=(const CShellLinkInfo& other);
    ~CShellLinkInfo();

    // Replaces the item-id list with a copy of pidl (null clears it).
    void SetIDList(LPCITEMIDLIST pidl);

    CString m_sTarget;
    LPITEMIDLIST m_pidl;
    CString m_sArguments;
    CString m_sDescription;
    WORD m_wHotkey;
    CString m_sIconLocation;
    int m_nIconIndex;
    int m_nShowCmd;
    CString m_sWorkingDirectory;
};

class VLT_CORE_API CShellLink {
public:
    CShellLink();
    virtual ~CShellLink();
    CShellLink(const CShellLink&) = delete;
    CShellLink& operator=(const CShellLink&) = delete;

    // Initialises, then takes the record's fields; 0 when the shell object cannot be made.
    virtual int Create(const CShellLinkInfo& info);
    // 1 when the file was read. Fields the file does not give keep their values.
    virtual int Load(const CString& path);
    // 1 when the file was written.
    virtual int Save(const CString& path);
    // -1 when the object is not initialised (nothing was created or loaded) or the shell cannot
    // resolve it; 1 when the link has no path (it names something that is not a file); 2 when it
    // resolved. Never shows user interface; flags are not used. The path field is not refreshed.
    int Resolve(CWnd* window, DWORD flags);
    // Loads the shortcut at linkPath, resolves it (owner window, any match) and gives its target
    // path (short form) and description. 0 on success, else the failing step's code. A ".url" file
    // is read as an Internet shortcut, any other as a shell link.
    static int ResolveEx(const CString& linkPath, HWND owner, CString& path, CString& description);

    CString GetPath() const { return m_sli.m_sTarget; }
    void SetPath(const CString& path) { m_sli.m_sTarget = path; }
    virtual LPITEMIDLIST GetPathIDList() const { return m_sli.m_pidl; }
    virtual void SetPathIDList(LPCITEMIDLIST pidl) { m_sli.SetIDList(pidl); }
    virtual CString GetArguments() const { return m_sli.m_sArguments; }
    virtual void SetArguments(const CString& arguments) { m_sli.m_sArguments = arguments; }
    CString GetDescription() const { return m_sli.m_sDescription; }
    void SetDescription(const CString& description) { m_sli.m_sDescription = description; }
    WORD GetHotKey() const { return m_sli.m_wHotkey; }
    void SetHotKey(WORD hotKey) { m_sli.m_wHotkey = hotKey; }
    CString GetIconLocation() const { return m_sli.m_sIconLocation; }
    void SetIconLocation(const CString& location) { m_sli.m_sIconLocation = location; }
    int GetIconLocationIndex() const { return m_sli.m_nIconIndex; }
    void SetIconLocationIndex(int index) { m_sli.m_nIconIndex = index; }
    int GetShowCommand() const { return m_sli.m_nShowCmd; }
    void SetShowCommand(int showCommand) { m_sli.m_nShowCmd = showCommand; }
    CString GetWorkingDirectory() const { return m_sli.m_sWorkingDirectory; }
    void SetWorkingDirectory(const CString& directory) { m_sli.m_sWorkingDirectory = directory; }

protected:
    // Makes the shell objects once; a failure is remembered and fails every later call.
    virtual bool Initialise();
    bool IsInitialised() const { return m_bInitialised == 1; }
    bool StartCom();
    void ReleaseInterfaces();
    // Reads the fields IShellLinkA gives (all but the path); withTargetAndArguments adds the
    // path, item-id list and arguments.
    void ReadFields(bool withTargetAndArguments);
    void WriteFields(bool withTargetAndArguments);

    CShellLinkInfo m_sli;
    IShellLinkA* m_psl;
    IPersistFile* m_ppf;
    int m_bInitialised;   // 0 not tried, 1 ready, -1 failed
    bool m_bComStarted;
};

// An Internet shortcut. Its path is the URL; it has no arguments and no item-id list. Where the
// system's Internet shortcut offers no IShellLinkA (Wine's does not), only the URL is read and
// written and the other fields keep their values.
class VLT_CORE_API CUrlShellLink : public CShellLink {
public:
    CUrlShellLink();
    ~CUrlShellLink() override;

    int Create(const CShellLinkInfo& info) override;
    int Load(const CString& path) override;
    int Save(const CString& path) override;
    // Runs the URL with the verb; 1 on success.
    int Invoke(CWnd* window, DWORD flags, const CString& verb);

    LPITEMIDLIST GetPathIDList() const override { return nullptr; }
    void SetPathIDList(LPCITEMIDLIST) override {}
    CString GetArguments() const override { return CString(); }
    void SetArguments(const CString&) override {}

protected:
    bool Initialise() override;

    IUniformResourceLocatorA* m_purl;
};
