/*
 * Reads a dialog template, in either the classic or the extended layout, into a list of control
 * descriptions, and creates those controls on an existing dialog. ParseDialogTemplate walks the
 * header, the font and the items with a bounds-checked reader, and records where the item count
 * sits. TemplateWithoutItems copies the template with that count zeroed, so it describes a dialog
 * with no controls. CreateTemplateControls then builds each described control with
 * CreateWindowExA, scaling dialog units to pixels and loading the common controls first when any
 * class is not one of the six predefined ones.
 */
#include "fw/dialog_template.h"
#include "fw/sysdll.h"

namespace {

// Reads little-endian words from a template, never past its end.
class CTemplateReader {
public:
    CTemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    // Each read fails when too few bytes remain, and every caller stops at the first failure, so a
    // truncated template is rejected instead of being read past its end.
    bool Word(WORD& w)
    {
        if (m_pos + 2 > m_size) return false;
        // Assembled byte by byte, so the data need not be aligned for a WORD: bytes 0x34 0x12 give
        // 0x1234.
        w = static_cast<WORD>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool Dword(DWORD& d)
    {
        WORD lo = 0, hi = 0;
        if (!Word(lo) || !Word(hi)) return false;
        d = static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
        return true;
    }
    bool Short(short& s)
    {
        WORD w = 0;
        if (!Word(w)) return false;
        s = static_cast<short>(w);
        return true;
    }
    bool Skip(size_t n)
    {
        if (m_pos + n > m_size) return false;
        m_pos += n;
        return true;
    }
    // A string of UTF-16 units up to its terminating zero.
    bool String(std::wstring& s)
    {
        s.clear();
        for (;;) {
            WORD w = 0;
            if (!Word(w)) return false;
            if (!w) return true;
            s.push_back(static_cast<wchar_t>(w));
        }
    }
    // A string or an ordinal (0xFFFF and a number); 0x0000 alone is an empty string.
    bool StringOrOrdinal(std::wstring& s, WORD& ordinal, bool& isOrdinal)
    {
        WORD first = 0;
        size_t start = m_pos;
        if (!Word(first)) return false;
        // 0xFFFF followed by 0x0082 reads as ordinal 0x82 with an empty string. Any other first
        // word is rewound and read as the start of a text.
        if (first == 0xFFFF) {
            isOrdinal = true;
            s.clear();
            return Word(ordinal);
        }
        isOrdinal = false;
        m_pos = start;
        return String(s);
    }
    void AlignDword()
    {
        // Rounds the offset up to a multiple of four (26 becomes 28), clamped to the end so that a
        // later read fails instead of running past it.
        m_pos = (m_pos + 3) & ~static_cast<size_t>(3);
        if (m_pos > m_size) m_pos = m_size;
    }
    size_t Pos() const { return m_pos; }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The order matters: ReadItem indexes this array by the ordinal minus 0x80, so 0x82 gives
// "Static".
const wchar_t* const kPredefinedClasses[6] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};

bool ReadItem(CTemplateReader& r, const BYTE* data, bool extended, CDialogTemplateItem& item)
{
    // Every item starts on a four-byte boundary from the start of the data.
    r.AlignDword();
    DWORD helpId = 0;
    // An extended item starts with a help id (read and dropped) and puts the extended style before
    // the style. A classic item has the style first and no help id.
    if (extended) {
        if (!r.Dword(helpId) || !r.Dword(item.exStyle) || !r.Dword(item.style)) return false;
    } else if (!r.Dword(item.style) || !r.Dword(item.exStyle)) {
        return false;
    }
    if (!r.Short(item.x) || !r.Short(item.y) || !r.Short(item.cx) || !r.Short(item.cy)) return false;
    if (extended) {
        // Control ids are 32 bits wide in the extended layout and 16 bits in the classic one.
        if (!r.Dword(item.id)) return false;
    } else {
        WORD id = 0;
        if (!r.Word(id)) return false;
        item.id = id;
    }
    WORD ordinal = 0;
    bool isOrdinal = false;
    if (!r.StringOrOrdinal(item.className, ordinal, isOrdinal)) return false;
    if (isOrdinal) {
        // The dialog manager takes 0…5 as it takes 0x80…0x85.
        WORD index = ordinal >= 0x80 && ordinal <= 0x85 ? static_cast<WORD>(ordinal - 0x80) : ordinal;
        // An ordinal outside 0…5 and 0x80…0x85 fails the whole parse.
        if (index > 5) return false;
        item.className = kPredefinedClasses[index];
    }
    if (!r.StringOrOrdinal(item.title, item.titleOrdinal, item.titleIsOrdinal)) return false;
    WORD dataSize = 0;
    if (!r.Word(dataSize)) return false;
    item.data.clear();
    if (dataSize) {
        // The creation data follows its size word (the size in bytes, the word not counted).
        size_t start = r.Pos();
        // A size word of 6 takes the next 6 bytes. A size running past the end fails the parse.
        if (!r.Skip(dataSize)) return false;
        item.data.assign(data + start, data + start + dataSize);
    }
    return true;
}

}  // namespace

bool ParseDialogTemplate(const BYTE* data, size_t size, CDialogTemplateLayout& out)
{
    if (!data) return false;
    CTemplateReader r(data, size);
    WORD version = 0, signature = 0;
    if (!r.Word(version) || !r.Word(signature)) return false;
    CDialogTemplateLayout layout;
    // The extended layout opens with version 1 and signature 0xFFFF; anything else is read as a
    // classic header.
    layout.extended = version == 1 && signature == 0xFFFF;
    DWORD style = 0, exStyle = 0, helpId = 0;
    // Restarts from byte 0 so each layout reads its header in full; the extended branch skips the
    // version and signature just checked.
    r = CTemplateReader(data, size);
    if (layout.extended) {
        if (!r.Skip(4) || !r.Dword(helpId) || !r.Dword(exStyle) || !r.Dword(style)) return false;
    } else if (!r.Dword(style) || !r.Dword(exStyle)) {
        return false;
    }
    // Remembered for TemplateWithoutItems, which zeroes the count word at this offset.
    layout.countOffset = r.Pos();
    WORD count = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    if (!r.Word(count) || !r.Short(x) || !r.Short(y) || !r.Short(cx) || !r.Short(cy)) return false;
    std::wstring text;
    WORD ordinal = 0;
    bool isOrdinal = false;
    // Menu, window class and title.
    if (!r.StringOrOrdinal(text, ordinal, isOrdinal) || !r.StringOrOrdinal(text, ordinal, isOrdinal) || !r.String(text))
        return false;
    // A point size and face name follow only when a font style is set. The extended layout adds a
    // weight word and two more bytes; none of these values is kept.
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        WORD points = 0, weight = 0;
        if (!r.Word(points)) return false;
        if (layout.extended && (!r.Word(weight) || !r.Skip(2))) return false;
        if (!r.String(text)) return false;
    }
    // The count word decides how many items are read. out is replaced only when every item parses,
    // so a failure leaves it as it was.
    layout.items.resize(count);
    for (CDialogTemplateItem& item : layout.items)
        if (!ReadItem(r, data, layout.extended, item)) return false;
    out = std::move(layout);
    return true;
}

bool NeedsCommonControls(const std::vector<CDialogTemplateItem>& items)
{
    for (const CDialogTemplateItem& item : items) {
        bool predefined = false;
        // A case-blind match against the six predefined names. A class given by ordinal has
        // already been turned into one of them.
        for (const wchar_t* name : kPredefinedClasses) predefined = predefined || _wcsicmp(item.className.c_str(), name) == 0;
        // One item with any other class name is enough.
        if (!predefined) return true;
    }
    return false;
}

std::vector<BYTE> TemplateWithoutItems(const BYTE* data, size_t size, const CDialogTemplateLayout& layout)
{
    std::vector<BYTE> copy(data, data + size);
    // Only the count word changes: the item bytes stay in the copy but are no longer read. A
    // template too short to hold the word is copied unchanged.
    if (layout.countOffset + 2 <= copy.size()) copy[layout.countOffset] = copy[layout.countOffset + 1] = 0;
    return copy;
}

namespace {

std::string Narrow(const std::wstring& text)
{
    if (text.empty()) return std::string();
    // Converts through the ANSI code page. The first call measures, and a failed measurement gives
    // an empty string.
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &s[0], n, nullptr, nullptr);
    return s;
}

}  // namespace

int CreateTemplateControls(HWND dialog, HINSTANCE instance, const std::vector<CDialogTemplateItem>& items)
{
    // The dialog's base units, from its font, as the dialog manager places controls.
    RECT units{0, 0, 4, 8};
    // MapDialogRect turns 4 by 8 dialog units into pixels, so the right edge is four horizontal
    // units and the bottom edge is eight vertical units. With 7 and 15, an x of 8 lands at
    // MulDiv(8, 7, 4) = 14 pixels.
    MapDialogRect(dialog, &units);
    const int xBase = units.right, yBase = units.bottom;
    if (NeedsCommonControls(items)) VltEnsureCommonControls();
    // The dialog's own font, set on each control below; when it is null, the controls keep their
    // default font.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    int made = 0;
    for (const CDialogTemplateItem& item : items) {
        // The creation data goes to the control behind its size word, as the dialog manager passes it.
        std::vector<BYTE> data;
        if (!item.data.empty()) {
            // The size word is rebuilt from the stored bytes, low byte first, so 6 bytes of data
            // are preceded by 06 00.
            WORD n = static_cast<WORD>(item.data.size());
            data.push_back(static_cast<BYTE>(n & 0xFF));
            data.push_back(static_cast<BYTE>(n >> 8));
            data.insert(data.end(), item.data.begin(), item.data.end());
        }
        // A resource number goes as the dialog manager gives it to an ANSI control: 0xFF and the number.
        std::string title = item.titleIsOrdinal ? std::string{'\xFF', static_cast<char>(item.titleOrdinal & 0xFF),
                                                              static_cast<char>(item.titleOrdinal >> 8)}
                                                : Narrow(item.title);
        // A child, never a pop-up; a bordered control gets the sunken edge instead of its border.
        DWORD style = (item.style & ~WS_POPUP) | WS_CHILD;
        // WS_EX_NOPARENTNOTIFY stops each control from sending WM_PARENTNOTIFY to the dialog when
        // it is created or destroyed.
        DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        if (style & WS_BORDER) {
            style &= ~WS_BORDER;
            exStyle |= WS_EX_CLIENTEDGE;
        }
        HWND control = CreateWindowExA(exStyle, Narrow(item.className).c_str(), title.c_str(), style,
                                       MulDiv(item.x, xBase, 4), MulDiv(item.y, yBase, 8), MulDiv(item.cx, xBase, 4),
                                       MulDiv(item.cy, yBase, 8), dialog,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                       data.empty() ? nullptr : data.data());
        // A control that cannot be created is skipped, and the return value counts only the
        // controls made, so it can be compared with items.size().
        if (!control) continue;
        if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        ++made;
    }
    return made;
}
