// The tweak pages in the real program under Xvfb, driven from outside as a user would: a ticked
// checkbox and a changed number applied to the registry (and nothing else written), "Deshacer",
// a label's help in the help panel, the Option6 gate and the warning popup's answers, a setting
// the system refuses named on the page, and a picture of every tab and of the popup
// (C:\Veltra\artifacts\tweaks-*.bmp, warning-popup.bmp) for the README.
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlttest;

namespace {

// Launch writes Option6 here. Clean deletes the whole tree above it, so a launch with -1 finds no
// stored value.
const char* const kOptionsKey = "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options";
const char* const kDesktopKey = "Control Panel\\Desktop";
const char* const kStorageKey = "SYSTEM\\CurrentControlSet\\Control\\StorageDevicePolicies";
const char* const kExplorerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const char* const kRunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// Saved in SetUp and restored in TearDown by index, so m_saved[i] always belongs to
// kDesktopValues[i].
const char* const kDesktopValues[] = {"AutoEndTasks", "HungAppTimeout", "LowLevelHooksTimeout", "MenuShowDelay",
                                      "WaitToKillAppTimeout"};

// Optimization tab 4 ("optimización ajustes II"): its rows' checkboxes are 6170 + 2n, labels + 1,
// edit boxes 6130 + n.
const int kAutoEndTasksCheck = 6176, kAutoEndTasksLabel = 6177;
// Using the row formula, 6176 is row 3 and 6177 its label, 6178 is row 4, and 6134 is row 4's edit
// box. 6190 below is row 10.
const int kHungAppCheck = 6178, kHungAppEdit = 6134;
const int kUsbCheck = 6190;

// Returns "<absent>" for a missing value so that a comparison fails with readable output. strnlen
// stops at the first NUL within the data's size, which drops the REG_SZ terminator and never reads
// past the buffer.
std::string ReadText(HKEY root, const char* key, const char* name)
{
    RawValue v = ReadRaw(root, key, name);
    if (!v.found) return "<absent>";
    return std::string(reinterpret_cast<const char*>(v.data.data()), strnlen(reinterpret_cast<const char*>(v.data.data()), v.data.size()));
}

// An indeterminate box counts as unchecked.
bool Checked(HWND h) { return SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Sends a no-op message to the program and blocks up to 5000 ms for its window thread to answer.
// Tests call it after a command so that the program is back in its message loop before registry
// values or controls are read.
void Flush(HWND main)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
}

class TweakPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's values are read before Clean and the writes below, so TearDown puts back what
        // was there before the test.
        for (const char* name : kDesktopValues) m_saved.push_back(ReadRaw(HKEY_CURRENT_USER, kDesktopKey, name));
        Clean();
        // These known starting values are what the tests expect the page to load: AutoEndTasks
        // clear, HungAppTimeout 5000 ms shown as "5", and the two values a test must see
        // unchanged.
        WriteString(HKEY_CURRENT_USER, kDesktopKey, "AutoEndTasks", "0");
        WriteString(HKEY_CURRENT_USER, kDesktopKey, "HungAppTimeout", "5000");
        WriteString(HKEY_CURRENT_USER, kDesktopKey, "MenuShowDelay", "400");
        WriteString(HKEY_CURRENT_USER, kDesktopKey, "WaitToKillAppTimeout", "20000");
    }
    void TearDown() override
    {
        // The child program is ended first, so it is gone before its keys are removed and the
        // saved values restored.
        m_program.reset();
        Clean();
        for (size_t i = 0; i < m_saved.size(); ++i) {
            HKEY key = nullptr;
            // If the desktop key cannot be opened, that value is left as it is.
            if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) continue;
            // A value that existed is written back with its original type and bytes. One that did
            // not exist is deleted, even if a test created it.
            if (m_saved[i].found)
                RegSetValueExA(key, kDesktopValues[i], 0, m_saved[i].type, m_saved[i].data.data(),
                               static_cast<DWORD>(m_saved[i].data.size()));
            else
                RegDeleteValueA(key, kDesktopValues[i]);
            RegCloseKey(key);
        }
    }
    static void Clean()
    {
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        // The refusal test leaves a deny entry on this key. Everyone is granted full access first
        // so the delete can succeed.
        SetKeyAcl(HKEY_LOCAL_MACHINE, kStorageKey, "D:(A;;KA;;;WD)", true);
        DeleteTree(HKEY_LOCAL_MACHINE, kStorageKey);
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunOnceKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            // Left behind by the pending-restart test.
            RegDeleteValueA(key, "VLTRequiredReboot");
            RegCloseKey(key);
        }
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kExplorerKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            // Written by the Customization checkbox test.
            RegDeleteValueA(key, "CaseSensitive");
            RegCloseKey(key);
        }
    }

    // Starts the program with Option6 stored (-1: the options key is absent).
    HWND Launch(int option6)
    {
        // -1 writes nothing, and SetUp's Clean has already removed the options key.
        if (option6 != -1) WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option6", static_cast<DWORD>(option6));
        // Resetting ends any earlier child before the new one starts.
        m_program.reset(new ChildProgram);
        if (!m_program->Start()) return nullptr;
        HWND main = nullptr;
        // The result of PumpUntil is not checked here. Callers ASSERT that the handle is not null.
        PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000);
        return main;
    }

    // The program returns the page's handle as the LRESULT of kQuery. This works across the two
    // processes because window handles are system-wide.
    static HWND TitlePage(HWND main, int topic) { return reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, topic)); }

    // Clicks a topic item of a title page: Optimization's tweak item, or a Customization item.
    static void ClickItem(HWND main, int topic, int item)
    {
        // Topic 2 selects Optimization, and any other topic selects Customization, so this helper
        // is only used for topics 2 and 3.
        SendMessageA(main, WM_COMMAND, topic == 2 ? IDC_BTN_TOPIC_OPTIMIZE : IDC_BTN_TOPIC_CUSTOMIZE, 0);
        // The item is clicked as a static control's STN_CLICKED notification with no control
        // handle. The flush lets the page or popup it opens appear.
        SendMessageA(TitlePage(main, topic), WM_COMMAND, MAKEWPARAM(item, STN_CLICKED), 0);
        Flush(main);
    }

    // The warning popup that shows, or null.
    static HWND VisiblePopup(HWND main)
    {
        // A popup is a child window of a title page, recognised by its IDC_POPUP_UNDERSTAND box.
        // The first visible one on either title page is returned.
        for (int topic : {2, 3})
            for (HWND c = GetWindow(TitlePage(main, topic), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (GetDlgItem(c, IDC_POPUP_UNDERSTAND) && IsWindowVisible(c)) return c;
        return nullptr;
    }

    // The tab page that shows on a tweak page.
    static HWND VisibleTab(HWND page)
    {
        // Tab pages are dialog windows of class "#32770", and the first visible one is the current
        // tab.
        for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(c, cls, sizeof cls);
            if (!strcmp(cls, "#32770") && IsWindowVisible(c)) return c;
        }
        return nullptr;
    }

    // Selects tab index of a tweak page as a click would (the page is told of the change).
    static HWND SelectTab(HWND page, int index)
    {
        HWND tabs = GetDlgItem(page, IDC_TWEAK_TAB);
        // TCM_SETCURSEL would change the selection without the TCN_SELCHANGE notification.
        // TCM_SETCURFOCUS on a non-button tab control selects the tab and notifies the page.
        SendMessageA(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0);
        return VisibleTab(page);
    }

    static void Press(HWND page, int id)
    {
        // lParam carries the button's own handle, as a real click would.
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }

    static std::string Capture(HWND main, const char* name)
    {
        // A full repaint and a flush come before capturing. Captures are then repeated until more
        // than 1000 colours appear, which is taken as the window being fully drawn. After a
        // timeout, the last capture is written anyway.
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Flush(main);
        std::string picture;
        size_t colours = 0;
        PumpUntil([&] {
            picture = CaptureWindow(main, &colours);
            return colours > 1000;
        });
        WriteFileBytes(ArtifactsFolder() + "\\" + name, picture);
        return picture;
    }

    // Owns the running child. Resetting it ends the program.
    std::unique_ptr<ChildProgram> m_program;
    std::vector<RawValue> m_saved;
};

}  // namespace

TEST_F(TweakPages, TickedAndChangedRowsAreAppliedAndNothingElseIsWritten)
{
    // Option6 is never stored, so the tweak page opens without a popup.
    HWND main = Launch(-1);
    ASSERT_NE(nullptr, main);
    ClickItem(main, 2, IDC_OPTIMIZE_ITEM_TWEAKS);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, VisiblePopup(main)) << "Option6 never stored: no popup";
    // Index 3 is the fourth tab, the one whose row IDs are listed above.
    HWND tab = SelectTab(page, 3);
    ASSERT_NE(nullptr, tab);
    HWND apply = GetDlgItem(page, IDC_BTN_APPLY), undo = GetDlgItem(page, IDC_BTN_UNDO);

    // What the page loaded: "AutoEndTasks" 0 clear, "HungAppTimeout" 5000 ms as 5 seconds, locked.
    EXPECT_FALSE(Checked(GetDlgItem(tab, kAutoEndTasksCheck)));
    // The 5000 ms written in SetUp is shown in seconds: 5000 / 1000 = 5. The edit stays locked
    // while its row is unticked.
    EXPECT_EQ("5", Text(GetDlgItem(tab, kHungAppEdit)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tab, kHungAppEdit)));
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_FALSE(IsWindowEnabled(undo));

    // BM_CLICK toggles the box and sends the page the same notification as a user's click.
    SendMessageA(GetDlgItem(tab, kAutoEndTasksCheck), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(apply)) << "a change enables Aplicar";
    EXPECT_TRUE(IsWindowEnabled(undo));
    SendMessageA(GetDlgItem(tab, kHungAppCheck), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tab, kHungAppEdit))) << "ticking unlocks the number";
    // 7 seconds here should be stored as 7 × 1000 = 7000 ms, which is checked after Apply.
    SendMessageA(GetDlgItem(tab, kHungAppEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));

    Press(page, IDC_BTN_APPLY);
    Flush(main);
    // The flags are stored as the strings "1" and "0".
    EXPECT_EQ("1", ReadText(HKEY_CURRENT_USER, kDesktopKey, "AutoEndTasks"));
    EXPECT_EQ("7000", ReadText(HKEY_CURRENT_USER, kDesktopKey, "HungAppTimeout")) << "seconds back to milliseconds";
    // Untouched rows write nothing: not even their own shown values back.
    EXPECT_EQ("400", ReadText(HKEY_CURRENT_USER, kDesktopKey, "MenuShowDelay"));
    EXPECT_EQ("20000", ReadText(HKEY_CURRENT_USER, kDesktopKey, "WaitToKillAppTimeout"));
    // The USB row was never touched, so its key must not be created.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kStorageKey));
    EXPECT_FALSE(IsWindowEnabled(apply)) << "disabled after Aplicar";
    EXPECT_FALSE(IsWindowEnabled(undo));
    // After Apply the page reloads from the registry, so the controls reflect what was stored.
    EXPECT_TRUE(Checked(GetDlgItem(tab, kAutoEndTasksCheck))) << "the page shows what the system now holds";
    EXPECT_EQ("7", Text(GetDlgItem(tab, kHungAppEdit)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_TWEAK_REFUSED))) << "nothing refused";

    // A label's help: help text 392, default line 148, systems line 142, in that order.
    SendMessageA(tab, WM_COMMAND, MAKEWPARAM(kAutoEndTasksLabel, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(tab, kAutoEndTasksLabel)));
    Flush(main);
    // kQuery 2 answers 1 while the help panel is open, and kQuery 3 returns the panel's window.
    EXPECT_EQ(1, SendMessageA(main, kQuery, 2, 0)) << "the help panel is open";
    HWND help = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 3, 0));
    const std::string text = Text(GetDlgItem(help, IDC_HELP_TEXT));
    // The help text must begin with the row's title at position 0, and the default line must come
    // before the systems line.
    const size_t title = text.find("Tareas de finalizaci\xF3n autom\xE1tica");
    const size_t byDefault = text.find("Predeterminado: Esta opci\xF3n no est\xE1 marcada.");
    const size_t systems = text.find("Funciona en Windows: 2000/XP");
    EXPECT_EQ(0u, title) << text;
    EXPECT_NE(std::string::npos, byDefault) << text;
    EXPECT_NE(std::string::npos, systems) << text;
    EXPECT_LT(byDefault, systems) << text;

    // Rows outside the running Windows (Wine reports the Vista family) are locked and unread:
    // tab 1's "LocalLoadHigh" (NT, 2000, XP), while "DMABufferSize" (all) is not.
    HWND tab1 = SelectTab(page, 0);
    ASSERT_NE(nullptr, tab1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tab1, 6170)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tab1, 6176)));
}

TEST_F(TweakPages, UndoRestoresTheControlsAndWritesNothing)
{
    HWND main = Launch(-1);
    ASSERT_NE(nullptr, main);
    ClickItem(main, 2, IDC_OPTIMIZE_ITEM_TWEAKS);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND tab = SelectTab(page, 3);
    ASSERT_NE(nullptr, tab);
    // Type and bytes are both kept, so the comparison after Undo is exact and not only textual.
    const RawValue before = ReadRaw(HKEY_CURRENT_USER, kDesktopKey, "AutoEndTasks");

    SendMessageA(GetDlgItem(tab, kAutoEndTasksCheck), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(tab, kHungAppCheck), BM_CLICK, 0, 0);
    // The 9 is typed but never applied, so HungAppTimeout must still read 5000.
    SendMessageA(GetDlgItem(tab, kHungAppEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("9"));
    ASSERT_TRUE(Checked(GetDlgItem(tab, kAutoEndTasksCheck)));
    Press(page, IDC_BTN_UNDO);
    Flush(main);

    // Undo returns every control to the loaded state: both rows unticked, and the edit back to "5"
    // and locked.
    EXPECT_FALSE(Checked(GetDlgItem(tab, kAutoEndTasksCheck)));
    EXPECT_FALSE(Checked(GetDlgItem(tab, kHungAppCheck)));
    EXPECT_EQ("5", Text(GetDlgItem(tab, kHungAppEdit)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tab, kHungAppEdit)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_BTN_APPLY)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_BTN_UNDO)));
    const RawValue after = ReadRaw(HKEY_CURRENT_USER, kDesktopKey, "AutoEndTasks");
    EXPECT_EQ(before.type, after.type);
    EXPECT_EQ(before.data, after.data);
    EXPECT_EQ("5000", ReadText(HKEY_CURRENT_USER, kDesktopKey, "HungAppTimeout"));
}

TEST_F(TweakPages, CustomizationCheckboxAppliedWritesItsSetting)
{
    // Option6 1 opens the page without the popup.
    HWND main = Launch(1);
    ASSERT_NE(nullptr, main);
    ClickItem(main, 3, IDC_CUSTOMIZE_ITEM_SYSTEM);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND tab = VisibleTab(page);
    ASSERT_NE(nullptr, tab);
    // "Opción de búsqueda : Distinguir mayúsculas de minúsculas", checkbox 1021.
    EXPECT_FALSE(Checked(GetDlgItem(tab, 1021)));
    SendMessageA(GetDlgItem(tab, 1021), BM_CLICK, 0, 0);
    Press(page, IDC_BTN_APPLY);
    Flush(main);
    RawValue v = ReadRaw(HKEY_CURRENT_USER, kExplorerKey, "CaseSensitive");
    ASSERT_TRUE(v.found);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), v.type);
    // The first byte of the little-endian DWORD is 1. -1 stands in for empty data so that it
    // cannot match.
    EXPECT_EQ(1, v.data.empty() ? -1 : v.data[0]);
    EXPECT_TRUE(Checked(GetDlgItem(tab, 1021)));
}

// In these cases, only a stored Option6 of 0 brings up the popup, on both topics. A value that was
// never stored, or 1, opens the page directly.
TEST_F(TweakPages, Option6GatesTheAdvancedPages)
{
    struct Case {
        int option6;   // -1: never stored
        int topic;
        int item;
        bool popup;
    } cases[] = {
        {0, 2, IDC_OPTIMIZE_ITEM_TWEAKS, true},
        {0, 3, IDC_CUSTOMIZE_ITEM_DESKTOP, true},
        {-1, 2, IDC_OPTIMIZE_ITEM_TWEAKS, false},
        {-1, 3, IDC_CUSTOMIZE_ITEM_MISC, false},
        {1, 3, IDC_CUSTOMIZE_ITEM_SECURITY, false},
    };
    for (const Case& c : cases) {
        // Each case starts with no stored Option6, because Launch(-1) writes nothing and would
        // otherwise inherit the previous case's value.
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        HWND main = Launch(c.option6);
        ASSERT_NE(nullptr, main);
        ClickItem(main, c.topic, c.item);
        HWND popup = VisiblePopup(main);
        EXPECT_EQ(c.popup, popup != nullptr) << "Option6 " << c.option6 << " item " << c.item;
        if (c.popup) {
            EXPECT_TRUE(IsWindowVisible(TitlePage(main, c.topic))) << "the topic stays under the popup";
            EXPECT_EQ(nullptr, VisibleItemPage(main)) << "no tweak page shows";
            EXPECT_FALSE(Checked(GetDlgItem(popup, IDC_POPUP_UNDERSTAND)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, IDC_POPUP_PROCEED)));
            // Only the first case has topic 2 with a popup, so warning-popup.bmp is written once.
            if (c.topic == 2) Capture(main, "warning-popup.bmp");
        } else {
            HWND page = VisibleItemPage(main);
            ASSERT_NE(nullptr, page);
            EXPECT_NE(nullptr, GetDlgItem(page, IDC_TWEAK_TAB)) << "a tweak page shows";
        }
        // The child is ended before the next case launches another one.
        m_program.reset();
    }
}

TEST_F(TweakPages, PopupAnswersBackToTopicAndProceed)
{
    HWND main = Launch(0);
    ASSERT_NE(nullptr, main);
    ClickItem(main, 3, IDC_CUSTOMIZE_ITEM_SECURITY);
    HWND popup = VisiblePopup(main);
    ASSERT_NE(nullptr, popup);
    HWND box = GetDlgItem(popup, IDC_POPUP_UNDERSTAND);
    // Tick, untick, tick: the box ends ticked before "Back to Topic", which must untick it again.
    SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, IDC_POPUP_PROCEED))) << "the box unlocks Proceed";
    SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, IDC_POPUP_PROCEED))) << "and locks it again";
    SendMessageA(box, BM_CLICK, 0, 0);

    // "Back to Topic": the page stays closed, the box unticked, the topic shows.
    Press(popup, IDC_POPUP_BACK);
    Flush(main);
    EXPECT_EQ(nullptr, VisiblePopup(main));
    EXPECT_FALSE(Checked(box));
    EXPECT_TRUE(IsWindowVisible(TitlePage(main, 3)));
    EXPECT_EQ(nullptr, VisibleItemPage(main)) << "no item page shows";

    // Asked again: unticked, Proceed locked; ticked and "Proceed": the security page shows.
    ClickItem(main, 3, IDC_CUSTOMIZE_ITEM_SECURITY);
    // The same popup window is reused for the next request, not created anew.
    ASSERT_EQ(popup, VisiblePopup(main));
    EXPECT_FALSE(Checked(box));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, IDC_POPUP_PROCEED)));
    SendMessageA(box, BM_CLICK, 0, 0);
    Press(popup, IDC_POPUP_PROCEED);
    Flush(main);
    EXPECT_EQ(nullptr, VisiblePopup(main));
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND tab = VisibleTab(page);
    ASSERT_NE(nullptr, tab);
    EXPECT_NE(nullptr, GetDlgItem(tab, IDC_TWEAK_HIDE_DRIVE)) << "the security tab with its tools";
    // Its tools open their dialogs over the window: the hide and block pickers ("Cerrar" writes no
    // mask) and the hotfix list.
    const char* const policies = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
    // Only whether these values exist is recorded. Cancelling the pickers must not create or
    // remove them.
    const bool noDrivesBefore = ReadRaw(HKEY_CURRENT_USER, policies, "NoDrives").found;
    const bool noViewBefore = ReadRaw(HKEY_CURRENT_USER, policies, "NoViewOnDrive").found;
    const struct {
        UINT tool;
        const char* caption;
    } tools[] = {{IDC_TWEAK_HIDE_DRIVE, "Seleccione unidad"}, {IDC_TWEAK_BLOCK_DRIVE, "Seleccione unidad"},
                 {IDC_TWEAK_SHOW_HOTFIX, "Hotfix"}};
    for (const auto& t : tools) {
        // Posted: the tool's dialog is modal, and a sent click would wait for it to close.
        PostMessageA(tab, WM_COMMAND, MAKEWPARAM(t.tool, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(tab, t.tool)));
        HWND dlg = nullptr;
        // Both pickers have the caption "Seleccione unidad", so each wait only finds the right one
        // because the previous dialog was destroyed first.
        ASSERT_TRUE(PumpUntil([&] { return (dlg = FindWindowA("#32770", t.caption)) != nullptr && IsWindowVisible(dlg); }))
            << t.caption;
        // IDCANCEL is posted to close the dialog without choosing anything.
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dlg); })) << t.caption;
    }
    EXPECT_EQ(noDrivesBefore, ReadRaw(HKEY_CURRENT_USER, policies, "NoDrives").found);
    EXPECT_EQ(noViewBefore, ReadRaw(HKEY_CURRENT_USER, policies, "NoViewOnDrive").found);

    // The next request starts ticked, Proceed unlocked.
    ClickItem(main, 3, IDC_CUSTOMIZE_ITEM_MISC);
    ASSERT_EQ(popup, VisiblePopup(main));
    EXPECT_TRUE(Checked(box));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, IDC_POPUP_PROCEED)));

    // "Go to AutoTune" leaves the popup for the AutoTune topic.
    Press(popup, IDC_POPUP_AUTOTUNE);
    Flush(main);
    EXPECT_EQ(nullptr, VisiblePopup(main));
    // Topic 0 is the AutoTune topic.
    EXPECT_TRUE(IsWindowVisible(TitlePage(main, 0)));

    // "Backup Now" leaves it for Maintenance's backup and restore page.
    ClickItem(main, 2, IDC_OPTIMIZE_ITEM_TWEAKS);
    // The Optimization tweak item raises its own popup, a child of topic 2's title page.
    HWND optimizePopup = VisiblePopup(main);
    ASSERT_NE(nullptr, optimizePopup);
    Press(optimizePopup, IDC_POPUP_BACKUP);
    Flush(main);
    EXPECT_EQ(nullptr, VisiblePopup(main));
    // kQuery 0 answers the current topic, and 4 is Maintenance.
    EXPECT_EQ(4, SendMessageA(main, kQuery, 0, 0)) << "the Maintenance topic";
    HWND backup = VisibleItemPage(main);
    ASSERT_NE(nullptr, backup);
    EXPECT_FALSE(IsWindowVisible(TitlePage(main, 4)));
    // The keyboard focus waits on the page's backup button.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Keyboard focus is kept per thread, so it is read from the program's window thread. GetFocus
    // in the test would only see this thread.
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info));
    EXPECT_EQ(GetDlgItem(backup, IDC_SYSLOG_BTN_BACKUP), info.hwndFocus);
}

TEST_F(TweakPages, ASettingTheSystemRefusesIsNamedOnThePage)
{
    // "Unidad USB (Protegida contra escritura)" lives in a key that refuses new values, as HKLM
    // refuses a standard user.
    ASSERT_TRUE(SetKeyAcl(HKEY_LOCAL_MACHINE, kStorageKey, "D:(D;;0x2;;;WD)(A;;KA;;;WD)", true));
    HWND main = Launch(-1);
    ASSERT_NE(nullptr, main);
    ClickItem(main, 2, IDC_OPTIMIZE_ITEM_TWEAKS);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND tab = SelectTab(page, 3);
    ASSERT_NE(nullptr, tab);
    // One refused row and one allowed row: Apply must write the allowed one and name the refused
    // one.
    SendMessageA(GetDlgItem(tab, kUsbCheck), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(tab, kAutoEndTasksCheck), BM_CLICK, 0, 0);
    Press(page, IDC_BTN_APPLY);
    Flush(main);

    HWND note = GetDlgItem(page, IDC_TWEAK_REFUSED);
    EXPECT_TRUE(IsWindowVisible(note));
    // Error 5 is ERROR_ACCESS_DENIED, the result of the deny entry.
    EXPECT_EQ("El sistema no ha permitido guardar estos ajustes: Unidad USB (Protegida contra escritura) (error 5)",
              Text(note));
    EXPECT_EQ("1", ReadText(HKEY_CURRENT_USER, kDesktopKey, "AutoEndTasks")) << "the other row was written";
    // The reload unticks the USB box because nothing was stored.
    EXPECT_FALSE(Checked(GetDlgItem(tab, kUsbCheck))) << "the reload shows the real state";
    Capture(main, "tweaks-refused.bmp");

    // "Deshacer" clears the line.
    SendMessageA(GetDlgItem(tab, kUsbCheck), BM_CLICK, 0, 0);
    Press(page, IDC_BTN_UNDO);
    Flush(main);
    EXPECT_FALSE(IsWindowVisible(note));
}

namespace {

BOOL CALLBACK FindQuestion(HWND h, LPARAM found)
{
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    // Returning FALSE stops the enumeration at the first visible dialog that has a "No" button,
    // after storing its handle through the LPARAM.
    if (!strcmp(cls, "#32770") && IsWindowVisible(h) && GetDlgItem(h, IDNO)) {
        *reinterpret_cast<HWND*>(found) = h;
        return FALSE;
    }
    return TRUE;
}

// The program's Yes/No question, once it shows.
HWND WaitForQuestion(DWORD thread)
{
    // Returns null if no question shows within 10000 ms.
    HWND found = nullptr;
    PumpUntil([&] {
        EnumThreadWindows(thread, &FindQuestion, reinterpret_cast<LPARAM>(&found));
        return found != nullptr;
    }, 10000);
    return found;
}

// Answers "No" and waits for the question to go.
void AnswerNo(HWND question)
{
    // Posted, because the question runs a modal loop inside the program and a sent message would
    // not return to the test until it closed.
    PostMessageA(question, WM_COMMAND, IDNO, reinterpret_cast<LPARAM>(GetDlgItem(question, IDNO)));
    // Waits until the question window is destroyed.
    PumpUntil([&] { return !IsWindow(question); }, 10000);
}

}  // namespace

TEST_F(TweakPages, APendingRestartIsAskedOnOpeningAndAfterApplyAndNoRestartsNothing)
{
    // The marker is written with an empty string, because only the value's presence is checked.
    WriteString(HKEY_CURRENT_USER, kRunOnceKey, "VLTRequiredReboot", "");
    HWND main = Launch(-1);
    ASSERT_NE(nullptr, main);
    SendMessageA(main, WM_COMMAND, IDC_BTN_TOPIC_OPTIMIZE, 0);
    // Posted: the question shows while the program handles this click, and a sent message would
    // block the test until it was answered.
    PostMessageA(TitlePage(main, 2), WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_TWEAKS, STN_CLICKED), 0);
    // EnumThreadWindows only finds windows of the given thread, and the child's first thread is
    // the one expected to own the question.
    HWND question = WaitForQuestion(m_program->m_pi.dwThreadId);
    ASSERT_NE(nullptr, question) << "the page opened without the popup asks about the pending restart";
    EXPECT_TRUE(Contains(Text(GetDlgItem(question, 0xFFFF)),
                         "Si modifica los ajustes, tiene que reiniciar el sistema para que surtan efectos los cambios."))
        << Text(GetDlgItem(question, 0xFFFF));
    AnswerNo(question);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);

    // "Aplicar" on the performance page asks again while the marker stays set.
    HWND tab = SelectTab(page, 3);
    ASSERT_NE(nullptr, tab);
    SendMessageA(GetDlgItem(tab, kAutoEndTasksCheck), BM_CLICK, 0, 0);
    // Posted for the same reason: Apply asks the question before it returns.
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BTN_APPLY, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_BTN_APPLY)));
    question = WaitForQuestion(m_program->m_pi.dwThreadId);
    ASSERT_NE(nullptr, question) << "asked after Aplicar";
    AnswerNo(question);
    // Answering "No" does not hold back the write. The new value is still stored.
    EXPECT_EQ("1", ReadText(HKEY_CURRENT_USER, kDesktopKey, "AutoEndTasks"));
    // WaitExit(0) returning false means the program is still running.
    EXPECT_FALSE(m_program->WaitExit(0)) << "No restarts nothing: the program runs on";
    // The marker stays in place, so every later Apply would ask again.
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, kRunOnceKey, "VLTRequiredReboot").found);
}

TEST_F(TweakPages, EveryTabOfEveryPageIsPictured)
{
    struct PageShot {
        int topic;
        int item;
        int tabs;
        const char* name;
    } pages[] = {
        {2, IDC_OPTIMIZE_ITEM_TWEAKS, 4, "optimize"},
        {3, IDC_CUSTOMIZE_ITEM_DESKTOP, 3, "desktop"},
        {3, IDC_CUSTOMIZE_ITEM_LOGONOFF, 1, "logonoff"},
        {3, IDC_CUSTOMIZE_ITEM_SECURITY, 1, "security"},
        {3, IDC_CUSTOMIZE_ITEM_SYSTEM, 1, "system"},
        {3, IDC_CUSTOMIZE_ITEM_NETWORK, 2, "network"},
        {3, IDC_CUSTOMIZE_ITEM_MISC, 1, "misc"},
    };
    // Option6 1, so no popup stands in front of any page.
    HWND main = Launch(1);
    ASSERT_NE(nullptr, main);
    int shots = 0;
    for (const PageShot& p : pages) {
        ClickItem(main, p.topic, p.item);
        HWND page = VisibleItemPage(main);
        ASSERT_NE(nullptr, page) << p.name;
        HWND tabs = GetDlgItem(page, IDC_TWEAK_TAB);
        EXPECT_EQ(p.tabs, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)) << p.name;
        for (int t = 0; t < p.tabs; ++t) {
            HWND tab = SelectTab(page, t);
            ASSERT_NE(nullptr, tab) << p.name << " " << t;
            // Confirms that TCM_SETCURFOCUS also made tab t the current selection.
            EXPECT_EQ(t, SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
            char name[64];
            // Tabs are numbered from 1 in the file names, for example tweaks-optimize-1.bmp.
            wsprintfA(name, "tweaks-%s-%d.bmp", p.name, t + 1);
            Capture(main, name);
            ++shots;
        }
    }
    // 13 is the sum of the tab counts: 4 + 3 + 1 + 1 + 1 + 2 + 1.
    EXPECT_EQ(13, shots);
}
