/*
 * Implements CString's text operations on its std::string member m_s, treating text as single
 * bytes. Positions and counts outside the string are clamped rather than rejected, so out-of-range
 * values never reach std::string's own range checks; searches return -1 for a miss. Case changes
 * and case-blind comparison go through the system's ANSI functions, and formatting measures with
 * vsnprintf before writing. A null string or character set is treated as empty.
 */
#include "fw/cstring.h"
#include "fw/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The terminating zero is excluded explicitly because strchr would match it for '\0'. A null set
// matches nothing.
bool InSet(char ch, const char* set) { return set && ch != '\0' && std::strchr(set, ch) != nullptr; }
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }
}

int CString::Compare(const char* psz) const { return std::strcmp(m_s.c_str(), psz ? psz : ""); }

int CString::CompareNoCase(const char* psz) const { return lstrcmpiA(m_s.c_str(), psz ? psz : ""); }

// Mid(2) of a 5-byte string asks for 3 bytes. A negative start counts as 0, so Mid(-1) returns all
// 5.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - std::max(nFirst, 0)); }

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    // A start at or past the end gives an empty string. Otherwise the count is cut at the end, so
    // Mid(3, 10) of "hello" returns "lo".
    if (nFirst >= GetLength()) return CString();
    nCount = std::min(nCount, GetLength() - nFirst);
    return CString(m_s.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    if (nCount < 0) nCount = 0;
    nCount = std::min(nCount, GetLength());
    // Right(10) of "abc" is clamped to 3 and returns the whole text.
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(nCount)));
}

CString CString::SpanIncluding(const char* set) const
{
    int i = 0;
    while (i < GetLength() && InSet(m_s[static_cast<size_t>(i)], set)) ++i;
    return Left(i);
}

CString CString::SpanExcluding(const char* set) const
{
    int i = 0;
    while (i < GetLength() && !InSet(m_s[static_cast<size_t>(i)], set)) ++i;
    return Left(i);
}

// Skips leading delimiters, returns the run up to the next delimiter, and moves iStart just past
// it; iStart becomes -1 when only delimiters remain. For "a,,b" with "," the first call returns
// "a" (iStart 2), the second returns "b" (iStart 5), and the third returns empty with iStart -1.
CString CString::Tokenize(const char* tokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength()) { iStart = -1; return CString(); }
    int i = iStart;
    while (i < GetLength() && InSet(m_s[static_cast<size_t>(i)], tokens)) ++i;
    if (i >= GetLength()) { iStart = -1; return CString(); }
    int j = i;
    while (j < GetLength() && !InSet(m_s[static_cast<size_t>(j)], tokens)) ++j;
    iStart = j + 1;
    return Mid(i, j - i);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength()) return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(nStart));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int nStart) const
{
    // Unlike the char search, a start equal to the length is accepted, so an empty sub searched
    // from there returns the length.
    if (!sub || nStart < 0 || nStart > GetLength()) return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(nStart));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    for (int i = 0; i < GetLength(); ++i)
        if (InSet(m_s[static_cast<size_t>(i)], set)) return i;
    return -1;
}

CString& CString::MakeUpper()
{
    // Converts in place through the system's character functions rather than C's toupper; an empty
    // string is skipped.
    if (!m_s.empty()) CharUpperBuffA(&m_s[0], static_cast<DWORD>(m_s.size()));
    return *this;
}

CString& CString::MakeLower()
{
    if (!m_s.empty()) CharLowerBuffA(&m_s[0], static_cast<DWORD>(m_s.size()));
    return *this;
}

CString& CString::MakeReverse() { std::reverse(m_s.begin(), m_s.end()); return *this; }

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    size_t i = 0;
    while (i < m_s.size() && InSet(m_s[i], set)) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_s.empty() && IsBlank(m_s.back())) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    while (!m_s.empty() && InSet(m_s.back(), set)) m_s.pop_back();
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_s)
        if (c == chOld) { c = chNew; ++n; }
    return n;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    // An empty or null pattern replaces nothing and returns 0.
    if (!pszOld || !*pszOld) return 0;
    const std::string from(pszOld), to(pszNew ? pszNew : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    // The result is built in a separate string, so a replacement that contains the pattern is not
    // searched again. Replacing "a" with "aa" in "aba" gives "aabaa" and returns 2.
    for (;;) {
        size_t hit = m_s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(m_s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    // With no hit, m_s is left untouched.
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int nIndex, char ch)
{
    // An index past either end inserts at that end. The new length is returned.
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    m_s.insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz)
{
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    if (psz) m_s.insert(static_cast<size_t>(nIndex), psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0) nIndex = 0;
    // erase cuts an over-long count at the end, so Delete(1, 100) of "abc" leaves "a"; an index at
    // or past the end changes nothing.
    if (nCount > 0 && nIndex < GetLength())
        m_s.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    return GetLength();
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    AppendFormatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* fmt, va_list args)
{
    m_s.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args)
{
    if (!fmt) return;
    va_list copy;
    va_copy(copy, args);
    // This first call only measures; the va_copy is needed because a va_list cannot be walked
    // twice. A zero or negative result (an empty or bad format) appends nothing, which after
    // FormatV leaves the string empty.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return;
    // One extra byte holds the terminator that vsnprintf writes; only the n text bytes are
    // appended.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.append(buf.data(), static_cast<size_t>(n));
}

BOOL CString::LoadString(UINT nID)
{
    char buf[4096];
    // Reads from the current resource module, keeping at most 4095 characters. A missing string
    // returns FALSE and leaves the text as it was.
    int n = ::LoadStringA(AfxGetResourceHandle(), nID, buf, sizeof buf);
    if (n <= 0) return FALSE;
    m_s.assign(buf, static_cast<size_t>(n));
    return TRUE;
}

char* CString::GetBuffer(int nMinBufLength)
{
    // The buffer grows, filling with zero bytes, but never shrinks, so the caller may write
    // max(length, nMinBufLength) bytes.
    if (nMinBufLength > GetLength()) m_s.resize(static_cast<size_t>(nMinBufLength));
    m_s.reserve(m_s.size() + 1);
    return &m_s[0];
}

char* CString::GetBufferSetLength(int nNewLength)
{
    m_s.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A length of -1 means the caller wrote zero-terminated text, whose length strlen finds. A
    // length past the buffer is cut to its size, so releasing never grows the string.
    if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_s.c_str()));
    m_s.resize(static_cast<size_t>(std::min<int>(nNewLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

CString LoadStringText(UINT nID)
{
    CString s;
    // A missing string yields an empty CString, since LoadString leaves the fresh one untouched.
    s.LoadString(nID);
    return s;
}
