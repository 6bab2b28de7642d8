// Growable arrays in the manner of the dialog framework: CArray, CStringArray and friends.
#pragma once

#include "fw/cstring.h"
#include <stdexcept>
#include <vector>

// Every index is checked, in every build: an index outside the array is a fault of the program, and
// the framework answers it as it answers its own other failures (memory): it raises an exception
// (std::out_of_range) instead of reading or writing beside the array. Nothing catches it, so the
// program ends at the faulty access rather than going on with foreign data.

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    int GetSize() const { return static_cast<int>(m_v.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_v.empty(); }
    void SetSize(int nNewSize) { m_v.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0); }
    void RemoveAll() { m_v.clear(); }

    const TYPE& GetAt(int i) const { CheckIndex(i); return m_v[static_cast<size_t>(i)]; }
    TYPE& ElementAt(int i) { CheckIndex(i); return m_v[static_cast<size_t>(i)]; }
    void SetAt(int i, ARG_TYPE e) { ElementAt(i) = e; }
    const TYPE& operator[](int i) const { return GetAt(i); }
    TYPE& operator[](int i) { return ElementAt(i); }
    const TYPE* GetData() const { return m_v.data(); }
    TYPE* GetData() { return m_v.data(); }

    int Add(ARG_TYPE e) { m_v.push_back(e); return GetSize() - 1; }
    void SetAtGrow(int i, ARG_TYPE e)
    {
        if (i < 0) Fail("CArray::SetAtGrow");
        if (i >= GetSize()) SetSize(i + 1);
        ElementAt(i) = e;
    }
    void InsertAt(int i, ARG_TYPE e, int nCount = 1)
    {
        if (i < 0 || nCount < 0) Fail("CArray::InsertAt");
        if (i > GetSize()) SetSize(i);
        m_v.insert(m_v.begin() + i, static_cast<size_t>(nCount), e);
    }
    void RemoveAt(int i, int nCount = 1)
    {
        if (i < 0 || nCount < 0 || nCount > GetSize() - i) Fail("CArray::RemoveAt");
        m_v.erase(m_v.begin() + i, m_v.begin() + i + nCount);
    }
    int Append(const CArray& src) { int n = GetSize(); m_v.insert(m_v.end(), src.m_v.begin(), src.m_v.end()); return n; }
    void Copy(const CArray& src) { m_v = src.m_v; }

    typename std::vector<TYPE>::const_iterator begin() const { return m_v.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_v.end(); }
    typename std::vector<TYPE>::iterator begin() { return m_v.begin(); }
    typename std::vector<TYPE>::iterator end() { return m_v.end(); }

private:
    void CheckIndex(int i) const
    {
        if (i < 0 || i >= GetSize()) Fail("CArray index");
    }
    [[noreturn]] static void Fail(const char* what) { throw std::out_of_range(what); }

    std::vector<TYPE> m_v;
};

typedef CArray<CString, const CString&> CStringArray;
typedef CArray<DWORD, DWORD> CDWordArray;
typedef CArray<UINT, UINT> CUIntArray;
typedef CArray<void*, void*> CPtrArray;
