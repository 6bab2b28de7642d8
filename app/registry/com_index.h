// A case-insensitive index of the identifiers in a reference list (class ids, type-library ids), so
// that a check looks a name up instead of comparing it with every record. It gives candidates: the
// records that may compare equal with the system's case-insensitive comparison. The final word
// stays with that comparison, so the results are those of a full comparison.
#pragma once

#include "fw/cstring.h"

#include <string>
#include <unordered_map>
#include <vector>

class CNoCaseIndex {
public:
    void Clear();
    // Adds the identifier of the record at this position (positions rise with each call).
    void Add(const CString& id, int position);
    // The positions of the records that may match the text, in rising order.
    void Candidates(const CString& text, std::vector<int>& out) const;
    int Size() const { return m_count; }

    // Texts made only of letters, digits and the characters of identifiers compare equal without
    // regard to case exactly when their upper-case forms are equal; FoldKey gives that form.
    static bool IsPlain(const CString& text);
    static std::string FoldKey(const CString& text);

private:
    std::unordered_map<std::string, int> m_first;  // upper-case form -> first position
    std::vector<int> m_other;                       // positions of identifiers that are not plain
    int m_count = 0;
};
