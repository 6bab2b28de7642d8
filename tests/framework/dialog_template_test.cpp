/*
 * Builds dialog templates byte by byte in the DIALOGEX and classic DIALOG layouts and checks
 * ParseDialogTemplate against them: each control's class, title, id, styles, place and creation
 * data, the offset of the item count, and refusal of truncated templates and of an unknown class
 * ordinal. TemplateWithoutItems must return the same bytes with a zero count.
 * CreateTemplateControls must then add controls to such a dialog that match, window for window,
 * those the dialog manager makes from the whole template. NeedsCommonControls must report true
 * only for classes outside the system's six.
 */
#include "fw/dialog_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes a template the way the resource compiler lays it out.
class CTemplateWriter {
public:
    // Little-endian: low byte first.
    void Word(WORD w)
    {
        m_bytes.push_back(static_cast<BYTE>(w & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    void Dword(DWORD d)
    {
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    // Writes UTF-16 code units followed by a terminating zero word.
    void Text(const wchar_t* s)
    {
        for (; *s; ++s) Word(static_cast<WORD>(*s));
        Word(0);
    }
    // The 0xFFFF marker followed by a number, which a template uses to name a class or title by
    // ordinal instead of by string.
    void Ordinal(WORD n)
    {
        Word(0xFFFF);
        Word(n);
    }
    // Pads with zero bytes up to a multiple of 4. The buffer starts at offset 0, so its size is
    // the offset, and each item record starts on a DWORD boundary.
    void Align()
    {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

// DS_SETFONT makes the header carry a point size and face name, which both writers append after
// the title.
const DWORD kDialogStyle = DS_SETFONT | WS_POPUP;

// A DIALOGEX with four controls: a class by ordinal, a class by name, a title by ordinal and an
// item with creation data.
std::vector<BYTE> ExtendedTemplate()
{
    CTemplateWriter w;
    // Version 1 followed by 0xFFFF marks the extended layout. With helpID, extended style and
    // style, the item count lands at byte 2+2+4+4+4 = 16, the countOffset the test expects.
    w.Word(1);
    w.Word(0xFFFF);
    w.Dword(0);           // help id
    w.Dword(0);           // extended style
    w.Dword(kDialogStyle);
    w.Word(4);            // items
    w.Word(0); w.Word(0); w.Word(200); w.Word(100);
    w.Word(0);            // no menu
    w.Word(0);            // the dialog class
    w.Text(L"Prueba");
    w.Word(8); w.Word(FW_NORMAL); w.Word(0);  // points, weight, italic and charset
    w.Text(L"MS Shell Dlg");
    struct Item { DWORD ex, style; short x, y, cx, cy; DWORD id; } items[] = {
        {0, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 10, 20, 60, 12, 101},
        {0, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 10, 40, 80, 14, 102},  // an EDITTEXT
        {0, SS_LEFT | WS_VISIBLE, 7, 61, 33, 9, 103},
        {0, WS_VISIBLE, 100, 5, 30, 30, 104},
    };
    for (int i = 0; i < 4; ++i) {
        // Each extended item record holds help id, extended style and style, the four coordinates,
        // and then an id as a DWORD.
        w.Align();
        w.Dword(0);
        w.Dword(items[i].ex);
        w.Dword(items[i].style);
        w.Word(static_cast<WORD>(items[i].x)); w.Word(static_cast<WORD>(items[i].y));
        w.Word(static_cast<WORD>(items[i].cx)); w.Word(static_cast<WORD>(items[i].cy));
        w.Dword(items[i].id);
        switch (i) {
        // Ordinal 0x80 is read back as Button and 0x81 as Edit. Item 2 names its class by string
        // and its title by ordinal 7. Each trailing Word is the creation-data size, 0 except for
        // item 3.
        case 0: w.Ordinal(0x80); w.Text(L"Habilitar optimización"); w.Word(0); break;
        case 1: w.Ordinal(0x81); w.Text(L""); w.Word(0); break;
        case 2: w.Text(L"Static"); w.Ordinal(7); w.Word(0); break;
        // A size of 4, then 0x04030201 written low word first, each word low byte first, gives the
        // bytes 1, 2, 3, 4.
        case 3: w.Text(L"Static"); w.Text(L"x"); w.Word(4); w.Dword(0x04030201); break;
        }
    }
    return w.m_bytes;
}

// The same kind of template in the classic layout (DIALOG): two controls.
std::vector<BYTE> ClassicTemplate()
{
    CTemplateWriter w;
    // The classic header has no version word, and style precedes extended style. That puts the
    // count at byte 8.
    w.Dword(kDialogStyle);
    w.Dword(0);
    w.Word(2);
    w.Word(0); w.Word(0); w.Word(120); w.Word(60);
    w.Word(0);
    w.Word(0);
    w.Text(L"");
    // The classic font block is the point size and face name, with no weight, italic or charset.
    w.Word(8);
    w.Text(L"MS Shell Dlg");
    w.Align();
    w.Dword(BS_PUSHBUTTON | WS_VISIBLE);
    w.Dword(0);
    w.Word(5); w.Word(6); w.Word(50); w.Word(14);
    // In the classic layout the id is a WORD, placed after the coordinates and before the class.
    w.Word(201);
    w.Ordinal(0x80);
    w.Text(L"Aceptar");
    w.Word(0);
    w.Align();
    w.Dword(LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_VISIBLE);
    w.Dword(0);
    w.Word(5); w.Word(22); w.Word(50); w.Word(30);
    w.Word(202);
    // 0x83 is read back as ListBox.
    w.Ordinal(0x83);
    w.Text(L"");
    w.Word(0);
    return w.m_bytes;
}

TEST(DialogTemplate, ReadsTheControlsOfAnExtendedTemplate)
{
    std::vector<BYTE> t = ExtendedTemplate();
    CDialogTemplateLayout layout;
    ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), layout));
    EXPECT_TRUE(layout.extended);
    EXPECT_EQ(16u, layout.countOffset);
    ASSERT_EQ(4u, layout.items.size());
    struct Expected {
        const wchar_t* className;
        const wchar_t* title;
        // -1 marks an entry whose title is text, not an ordinal.
        int ordinal;  // -1: a title
        DWORD id, style, exStyle;
        short x, y, cx, cy;
        size_t dataSize;
    } expected[] = {
        {L"Button", L"Habilitar optimización", -1, 101, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0, 10, 20, 60, 12, 0},
        {L"Edit", L"", -1, 102, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0, 10, 40, 80, 14, 0},
        {L"Static", L"", 7, 103, SS_LEFT | WS_VISIBLE, 0, 7, 61, 33, 9, 0},
        {L"Static", L"x", -1, 104, WS_VISIBLE, 0, 100, 5, 30, 30, 4},
    };
    for (size_t i = 0; i < 4; ++i) {
        const CDialogTemplateItem& item = layout.items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::wstring(expected[i].className), item.className);
        EXPECT_EQ(std::wstring(expected[i].title), item.title);
        EXPECT_EQ(expected[i].ordinal >= 0, item.titleIsOrdinal);
        if (expected[i].ordinal >= 0) {
            EXPECT_EQ(expected[i].ordinal, item.titleOrdinal);
        }
        EXPECT_EQ(expected[i].id, item.id);
        EXPECT_EQ(expected[i].style, item.style);
        EXPECT_EQ(expected[i].exStyle, item.exStyle);
        EXPECT_EQ(expected[i].x, item.x);
        EXPECT_EQ(expected[i].y, item.y);
        EXPECT_EQ(expected[i].cx, item.cx);
        EXPECT_EQ(expected[i].cy, item.cy);
        EXPECT_EQ(expected[i].dataSize, item.data.size());
    }
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3, 4}), layout.items[3].data);
}

TEST(DialogTemplate, ReadsTheControlsOfAClassicTemplate)
{
    std::vector<BYTE> t = ClassicTemplate();
    CDialogTemplateLayout layout;
    ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), layout));
    EXPECT_FALSE(layout.extended);
    EXPECT_EQ(8u, layout.countOffset);
    ASSERT_EQ(2u, layout.items.size());
    EXPECT_EQ(L"Button", layout.items[0].className);
    EXPECT_EQ(L"Aceptar", layout.items[0].title);
    EXPECT_EQ(201u, layout.items[0].id);
    EXPECT_EQ(5, layout.items[0].x);
    EXPECT_EQ(14, layout.items[0].cy);
    EXPECT_EQ(L"ListBox", layout.items[1].className);
    EXPECT_EQ(202u, layout.items[1].id);
    EXPECT_EQ(static_cast<DWORD>(LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_VISIBLE), layout.items[1].style);
}

TEST(DialogTemplate, RefusesEveryTemplateCutShortAndAnUnknownPredefinedClass)
{
    for (const std::vector<BYTE>& whole : {ExtendedTemplate(), ClassicTemplate()}) {
        // Cut at every length up to the last item's last word: never read, never accepted.
        for (size_t n = 0; n + 1 < whole.size(); ++n) {
            std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            CDialogTemplateLayout layout;
            EXPECT_FALSE(ParseDialogTemplate(cut.empty() ? nullptr : cut.data(), cut.size(), layout)) << n;
        }
    }
    std::vector<BYTE> t = ClassicTemplate();
    // The first item's class ordinal 0x80 becomes 0x86, which names no class.
    for (size_t i = 0; i + 3 < t.size(); ++i)
        if (t[i] == 0xFF && t[i + 1] == 0xFF && t[i + 2] == 0x80 && t[i + 3] == 0x00) {
            t[i + 2] = 0x86;
            break;
        }
    CDialogTemplateLayout layout;
    EXPECT_FALSE(ParseDialogTemplate(t.data(), t.size(), layout));
}

TEST(DialogTemplate, TheCopyWithoutItemsKeepsTheDialogAndCountsNoItem)
{
    std::vector<BYTE> t = ExtendedTemplate();
    CDialogTemplateLayout layout;
    ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), layout));
    std::vector<BYTE> alone = TemplateWithoutItems(t.data(), t.size(), layout);
    CDialogTemplateLayout again;
    ASSERT_TRUE(ParseDialogTemplate(alone.data(), alone.size(), again));
    EXPECT_TRUE(again.items.empty());
    // The count is one WORD at countOffset 16. Because the original count 4 already had a zero
    // high byte, restoring byte 16 alone must bring back the exact original bytes, item records
    // included.
    EXPECT_EQ(0, alone[16]);
    EXPECT_EQ(0, alone[17]);
    alone[16] = t[16];
    EXPECT_EQ(t, alone);  // nothing else changed
}

struct CChild {
    std::string className, text;
    int id;
    LONG style, exStyle;
    RECT rect;
    HFONT font;
};

// EnumChildWindows callback that appends a snapshot of one child to the vector passed in param,
// with its rectangle mapped from screen to parent-client coordinates; returning TRUE continues the
// enumeration.
BOOL CALLBACK CollectChild(HWND child, LPARAM param)
{
    auto* children = reinterpret_cast<std::vector<CChild>*>(param);
    CChild c{};
    char buffer[256] = {};
    GetClassNameA(child, buffer, sizeof buffer);
    c.className = buffer;
    GetWindowTextA(child, buffer, sizeof buffer);
    c.text = buffer;
    c.id = GetDlgCtrlID(child);
    c.style = GetWindowLongA(child, GWL_STYLE);
    c.exStyle = GetWindowLongA(child, GWL_EXSTYLE);
    GetWindowRect(child, &c.rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&c.rect), 2);
    c.font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
    children->push_back(c);
    return TRUE;
}

// Handles no message, so the dialog manager's default handling alone applies.
INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::vector<CChild> ChildrenOf(HWND dialog)
{
    std::vector<CChild> children;
    EnumChildWindows(dialog, &CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// The controls made later are those the dialog manager makes: same class, text, id, styles, place,
// font and order, in both template layouts.
TEST(DialogTemplate, ControlsMadeLaterMatchThoseOfTheDialogManager)
{
    for (const std::vector<BYTE>& t : {ExtendedTemplate(), ClassicTemplate()}) {
        CDialogTemplateLayout layout;
        ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), layout));
        HINSTANCE module = GetModuleHandleA(nullptr);
        // One dialog gets its controls from the dialog manager. The other is built from the copy
        // with no items and is filled afterwards by CreateTemplateControls, which returns the
        // number of controls it made.
        HWND whole = CreateDialogIndirectParamA(module, reinterpret_cast<const DLGTEMPLATE*>(t.data()), nullptr,
                                                &QuietProc, 0);
        std::vector<BYTE> alone = TemplateWithoutItems(t.data(), t.size(), layout);
        HWND later = CreateDialogIndirectParamA(module, reinterpret_cast<const DLGTEMPLATE*>(alone.data()), nullptr,
                                                &QuietProc, 0);
        ASSERT_TRUE(whole && later);
        EXPECT_TRUE(ChildrenOf(later).empty());
        EXPECT_EQ(static_cast<int>(layout.items.size()), CreateTemplateControls(later, module, layout.items));
        std::vector<CChild> a = ChildrenOf(whole), b = ChildrenOf(later);
        ASSERT_EQ(layout.items.size(), a.size());
        ASSERT_EQ(a.size(), b.size());
        // The index-by-index comparison relies on both enumerations listing the controls in the
        // same order.
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i].id);
            EXPECT_EQ(a[i].className, b[i].className);
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_EQ(a[i].id, b[i].id);
            EXPECT_EQ(a[i].style, b[i].style);
            EXPECT_EQ(a[i].exStyle, b[i].exStyle);
            EXPECT_TRUE(EqualRect(&a[i].rect, &b[i].rect));
            // Only the presence of a font is checked, not which handle.
            EXPECT_NE(nullptr, b[i].font);
        }
        DestroyWindow(whole);
        DestroyWindow(later);
    }
}

}  // namespace

namespace {

TEST(DialogTemplate, OnlyAClassBeyondTheSystemsOwnSixNeedsTheCommonControls)
{
    const struct {
        std::vector<const wchar_t*> classes;
        bool needs;
    } cases[] = {
        {{}, false},
        {{L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"}, false},
        {{L"STATIC", L"button"}, false},
        {{L"Static", L"SysListView32"}, true},
        {{L"msctls_progress32"}, true},
        {{L"VLT6_APP"}, true},  // a class a program registers: loading the library does no harm
    };
    // Each case builds items carrying only a class name. An empty list needs nothing, and names of
    // the six system classes in any letter case need nothing.
    for (const auto& c : cases) {
        CDialogTemplateLayout layout;
        for (const wchar_t* name : c.classes) {
            CDialogTemplateItem item;
            item.className = name;
            layout.items.push_back(item);
        }
        EXPECT_EQ(c.needs, NeedsCommonControls(layout.items)) << c.classes.size();
    }
    // The template of the tests above names only the system's own classes.
    std::vector<BYTE> t = ExtendedTemplate();
    CDialogTemplateLayout parsed;
    ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), parsed));
    EXPECT_FALSE(NeedsCommonControls(parsed.items));
}

}  // namespace
