// Owners of the system's handles: registry keys, kernel objects and GDI objects. Each closes what it
// holds when it goes; Attach and Detach hand a handle over in the rare place that needs it. Methods
// that call the system return its error code (ERROR_SUCCESS when it worked); on failure they leave
// the owner empty.
#pragma once

#include "fw/fwdefs.h"

#include <utility>

// A registry key.
class CRegKey {
public:
    CRegKey() = default;
    explicit CRegKey(HKEY key) : m_key(key) {}
    ~CRegKey() { Close(); }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    CRegKey(CRegKey&& other) noexcept : m_key(other.Detach()) {}
    CRegKey& operator=(CRegKey&& other) noexcept
    {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    LONG Open(HKEY root, const char* path, REGSAM access = KEY_READ)
    {
        Close();
        HKEY key = nullptr;
        const LONG rc = RegOpenKeyExA(root, path, 0, access, &key);
        if (rc == ERROR_SUCCESS) m_key = key;
        return rc;
    }
    // Opens the key, creating it (and the keys above it) when it is missing.
    LONG Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
    {
        Close();
        HKEY key = nullptr;
        DWORD d = 0;
        const LONG rc =
            RegCreateKeyExA(root, path, 0, const_cast<char*>(""), 0, access, nullptr, &key, &d);
        if (rc == ERROR_SUCCESS) m_key = key;
        if (disposition) *disposition = d;
        return rc;
    }
    void Close()
    {
        if (m_key) RegCloseKey(m_key);
        m_key = nullptr;
    }
    void Attach(HKEY key)
    {
        Close();
        m_key = key;
    }
    HKEY Detach() { return std::exchange(m_key, nullptr); }
    HKEY Get() const { return m_key; }
    operator HKEY() const { return m_key; }
    bool IsOpen() const { return m_key != nullptr; }
    // For a call that opens the key itself: the owner is emptied first.
    HKEY* Receive()
    {
        Close();
        return &m_key;
    }

private:
    HKEY m_key = nullptr;
};

// A kernel object (a file, a process, a thread, an event, a snapshot...). Both null and
// INVALID_HANDLE_VALUE mean "none".
class CHandle {
public:
    CHandle() = default;
    explicit CHandle(HANDLE h) : m_h(h) {}
    ~CHandle() { Close(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    CHandle(CHandle&& other) noexcept : m_h(other.Detach()) {}
    CHandle& operator=(CHandle&& other) noexcept
    {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    void Close()
    {
        if (IsValid()) CloseHandle(m_h);
        m_h = nullptr;
    }
    void Attach(HANDLE h)
    {
        Close();
        m_h = h;
    }
    HANDLE Detach() { return std::exchange(m_h, nullptr); }
    HANDLE Get() const { return m_h; }
    operator HANDLE() const { return m_h; }
    bool IsValid() const { return m_h != nullptr && m_h != INVALID_HANDLE_VALUE; }
    HANDLE* Receive()
    {
        Close();
        return &m_h;
    }

private:
    HANDLE m_h = nullptr;
};

// A GDI object (font, bitmap, brush, pen, region) of type T.
template <class T>
class CGdiObject {
public:
    CGdiObject() = default;
    explicit CGdiObject(T object) : m_object(object) {}
    ~CGdiObject() { Delete(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&& other) noexcept : m_object(other.Detach()) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept
    {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    void Delete()
    {
        if (m_object) DeleteObject(m_object);
        m_object = nullptr;
    }
    void Attach(T object)
    {
        Delete();
        m_object = object;
    }
    T Detach() { return std::exchange(m_object, nullptr); }
    T Get() const { return m_object; }
    operator T() const { return m_object; }

private:
    T m_object = nullptr;
};

using CFontHandle = CGdiObject<HFONT>;
using CBitmapHandle = CGdiObject<HBITMAP>;
using CBrushHandle = CGdiObject<HBRUSH>;
using CRegionHandle = CGdiObject<HRGN>;
