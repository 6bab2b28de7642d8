#include "com_index.h"

#include <algorithm>

void CNoCaseIndex::Clear()
{
    m_first.clear();
    m_other.clear();
    m_count = 0;
}

bool CNoCaseIndex::IsPlain(const CString& text)
{
    for (char ch : text.str()) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '{' || c == '}' ||
                  c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string CNoCaseIndex::FoldKey(const CString& text)
{
    std::string key = text.str();
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

void CNoCaseIndex::Add(const CString& id, int position)
{
    ++m_count;
    if (IsPlain(id))
        m_first.emplace(FoldKey(id), position);
    else
        m_other.push_back(position);
}

void CNoCaseIndex::Candidates(const CString& text, std::vector<int>& out) const
{
    out.clear();
    if (!IsPlain(text)) {
        // A rare text outside the plain set is compared with every record, as it always was.
        for (int i = 0; i < m_count; ++i) out.push_back(i);
        return;
    }
    auto it = m_first.find(FoldKey(text));
    if (it != m_first.end()) out.push_back(it->second);
    // Identifiers outside the plain set may still compare equal (characters the comparison
    // ignores), so they stay candidates.
    for (int p : m_other) out.push_back(p);
    std::sort(out.begin(), out.end());
}
