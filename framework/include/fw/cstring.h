// CString: an 8-bit string with value semantics, in the system's ANSI code page (1252).
#pragma once

#include "fw/fwdefs.h"
#include <cstdarg>
#include <string>

class VLT_FW_API CString {
public:
    CString() = default;
    // A null pointer gives an empty string instead of undefined behavior.
    CString(const char* psz) : m_s(psz ? psz : "") {}
    // Copies exactly nLength bytes, embedded nulls included, so p must hold that many. A null p or
    // a length of zero or less gives an empty string.
    CString(const char* p, int nLength) : m_s(p ? p : "", p && nLength > 0 ? static_cast<size_t>(nLength) : 0) {}
    // A repeat count of zero or less gives an empty string.
    CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz) { m_s = psz ? psz : ""; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }

    // Length and access
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // An index outside the string yields '\0' instead of throwing, unlike CArray, whose accessors
    // raise out_of_range.
    char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[static_cast<size_t>(i)] : '\0'; }
    // An index outside the string is silently ignored; SetAt never grows the string.
    void SetAt(int i, char ch) { if (i >= 0 && i < GetLength()) m_s[static_cast<size_t>(i)] = ch; }
    char operator[](int i) const { return GetAt(i); }
    // The pointer stays valid only until the next change to the string.
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    // Concatenation
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* psz) { if (psz) m_s += psz; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    // Appends exactly n bytes from p, so p must hold that many; a null p or a non-positive n
    // changes nothing.
    void Append(const char* p, int n) { if (p && n > 0) m_s.append(p, static_cast<size_t>(n)); }
    void AppendChar(char ch) { m_s += ch; }

    // Comparison: Compare is case-sensitive (bytes); CompareNoCase folds case as the system does.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    bool EqualsNoCase(const char* psz) const { return CompareNoCase(psz) == 0; }

    // Extraction
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Search: positions are zero-based, -1 when not found.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // Changes in place
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);
    // Only shortens the string. A negative length, or one at or above the current length, leaves
    // it as it is.
    void Truncate(int nNewLength) { if (nNewLength >= 0 && nNewLength < GetLength()) m_s.resize(static_cast<size_t>(nNewLength)); }

    // Formatting (printf rules of the C runtime)
    void Format(const char* pszFormat, ...) __attribute__((format(gnu_printf, 2, 3)));
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(gnu_printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormatV(const char* pszFormat, va_list args);

    // Loads a text of the string table from the framework's resource module.
    BOOL LoadString(UINT nID);

    // Raw buffer access for Win32 calls that fill a caller's buffer.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_s;
};

VLT_FW_API CString operator+(const CString& a, const CString& b);
VLT_FW_API CString operator+(const CString& a, const char* b);
VLT_FW_API CString operator+(const char* a, const CString& b);
VLT_FW_API CString operator+(const CString& a, char b);
VLT_FW_API CString operator+(char a, const CString& b);

// Compares the whole stored bytes, embedded nulls included. The overloads taking a const char* go
// through Compare instead.
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
// A byte-wise order, so CString can key ordered containers.
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

// Loads string-table text number nID, or "" when it does not exist.
VLT_FW_API CString LoadStringText(UINT nID);
