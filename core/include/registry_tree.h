// The one registry tree deleter. Every routine that removes a key with everything below it (the
// registry fix, the COM clean-up, the tweaks, the uninstaller) goes through CRegistryTree.
//
// Guarantees:
//  - It ends on any tree: children are enumerated and deleted by their UTF-16 names, so a name that
//    the ANSI code page cannot represent is deleted like any other; a child that cannot be deleted
//    is stepped over, never retried.
//  - A registry link (a key made with REG_OPTION_CREATE_LINK, whose "SymbolicLinkValue" is of type
//    REG_LINK) is removed as the link itself; the key it points at, and everything below that, is
//    never touched. The given key may itself be a link: then only the link goes.
//  - A key that it may not delete (no DELETE access) is left whole with its subkeys.
//  - A missing key counts as deleted. An empty path (or one of backslashes only) names the root
//    itself and is refused.
//  - What stays is reported: how many keys stay, the first key that could not be deleted and why.
#pragma once

#include "core_api.h"

#include <string>

struct CRegTreeReport {
    int deleted = 0;              // keys removed, links included
    int linksRemoved = 0;         // of those, registry links removed as the link itself
    int failed = 0;               // keys that stay: each one that could not be deleted, and every key above it
    std::wstring firstFailedPath; // root-relative path of the first key that could not be deleted
    long firstError = 0;          // its Win32 error
};

// The registry calls of the walk. The base class makes the real ones; a test overrides one to
// inject a failure the registry cannot be made to give (Wine grants DELETE whatever a key's DACL).
class VLT_CORE_API CRegTreeCalls {
public:
    virtual ~CRegTreeCalls() = default;
    // Opens parent\name for enumeration and deletion without following a link (REG_OPTION_OPEN_LINK).
    virtual long Open(HKEY parent, const std::wstring& name, HKEY& key);
    // The name of the child at index: ERROR_SUCCESS, ERROR_NO_MORE_ITEMS or another error.
    virtual long EnumChild(HKEY key, DWORD index, std::wstring& name);
    // Whether the open key is a registry link.
    virtual bool IsLink(HKEY key);
    // Deletes the open key itself (it has no subkeys left); a link goes as the link.
    virtual long Delete(HKEY key, HKEY parent, const std::wstring& name, bool link);
    virtual void Close(HKEY key);
};

class VLT_CORE_API CRegistryTree {
public:
    // Deletes root\keyPath with everything below it. Returns 1 when the key is gone afterwards (or
    // was never there), 0 when something stays or the path is refused. report (cleared first) may be null.
    // The 8-bit form converts the path from the ANSI code page.
    // calls: the registry calls to use; null for the real ones.
    static int DeleteTree(HKEY root, const wchar_t* keyPath, CRegTreeReport* report = nullptr,
                          CRegTreeCalls* calls = nullptr);
    static int DeleteTree(HKEY root, const char* keyPath, CRegTreeReport* report = nullptr,
                          CRegTreeCalls* calls = nullptr);

    // Whether root\keyPath is a registry link (the link itself is inspected, not its target).
    static bool IsLink(HKEY root, const wchar_t* keyPath);
};
