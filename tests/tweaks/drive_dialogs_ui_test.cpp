// The drive pickers and the hotfix list as the security tab opens them, modal on this thread, while
// a second thread acts on the dialog as a user would: reads the items, ticks boxes, presses the
// buttons. The prefix has a second drive E: besides C:. The dialogs are captured as
// C:\Veltra\artifacts\hide-drives.bmp, block-drives.bmp and hotfix.bmp for the README.
#include "drive_dialogs.h"
#include "resource.h"
#include "test_support.h"
#include "tweak_keys.h"
#include "tweak_store.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

// The dialog of this process with the caption, once it is visible.
HWND FindDialog(const char* caption)
{
    HWND found = nullptr;
    PumpUntil([&] {
        // "#32770" is the window class of standard dialogs. The process-id check keeps the search
        // from matching a window with the same caption in another process. The visibility check
        // makes `act` wait until the dialog is actually shown.
        found = FindWindowA("#32770", caption);
        DWORD pid = 0;
        if (found) GetWindowThreadProcessId(found, &pid);
        return found && pid == GetCurrentProcessId() && IsWindowVisible(found);
    });
    return found;
}

struct Driver {
    const char* caption;
    std::function<void(HWND)> act;
    bool found = false;
};

DWORD WINAPI DriveDialog(void* param)
{
    Driver* d = static_cast<Driver*>(param);
    HWND dlg = FindDialog(d->caption);
    // When no dialog is found, `act` is never called and `found` stays false, which `RunDialog`
    // reports with the caption.
    d->found = dlg != nullptr;
    if (dlg) d->act(dlg);
    return 0;
}

// Opens the dialog with `open` on this thread while `act` runs on another once the dialog shows;
// `act` must end the dialog. Returns what the dialog returned.
INT_PTR RunDialog(const char* caption, const std::function<INT_PTR()>& open, std::function<void(HWND)> act)
{
    Driver d{caption, std::move(act)};
    // The helper thread starts before `open` because `open` blocks in the modal loop until `act`,
    // running on that thread, ends the dialog. `d` lives on this stack and stays valid because the
    // thread is joined before the function returns.
    HANDLE t = CreateThread(nullptr, 0, DriveDialog, &d, 0, nullptr);
    const INT_PTR rc = open();
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_TRUE(d.found) << caption;
    return rc;
}

struct Item {
    std::string text;
    bool checked;
};

std::vector<Item> Items(HWND dlg)
{
    HWND list = GetDlgItem(dlg, IDC_DRIVE_PICKER_LIST);
    std::vector<Item> items;
    const int n = ListView_GetItemCount(list);
    for (int i = 0; i < n; ++i) {
        // Item text longer than 63 characters is cut to fit this buffer; every drive and caption
        // compared in these tests is shorter.
        char text[64] = {};
        ListView_GetItemText(list, i, 0, text, sizeof text);
        items.push_back({text, ListView_GetCheckState(list, i) != 0});
    }
    return items;
}

std::string Describe(const std::vector<Item>& items)
{
    std::string s;
    for (const Item& i : items) s += (i.checked ? "[x] " : "[ ] ") + i.text + "\n";
    return s;
}

void Check(HWND dlg, const char* startsWith, bool on)
{
    HWND list = GetDlgItem(dlg, IDC_DRIVE_PICKER_LIST);
    std::vector<Item> items = Items(dlg);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text.compare(0, strlen(startsWith), startsWith) == 0)
            ListView_SetCheckState(list, static_cast<int>(i), on ? TRUE : FALSE);
}

void Press(HWND dlg, int id)
{
    // SendMessageA from the helper thread is handled by the dialog's own thread inside its modal
    // loop and returns only after the handler finishes. That is why text read right after a press
    // already shows the handler's result.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

class DriveDialogs : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Runs in both SetUp and TearDown, so each test starts with no drive masks, no reboot marker
    // and no hotfix key, and leaves none behind.
    static void Clear()
    {
        for (const char* n : {"NoDrives", "NoViewOnDrive"})
            CSystem32::DeleteRegistryValue(VLT_KEY_POLICIES_EXPLORER, n, HKEY_CURRENT_USER);
        CSystem32::DeleteRegistryValue(kRunOnceKey, kRebootMarkerValue, HKEY_CURRENT_USER);
        DeleteTree(HKEY_LOCAL_MACHINE, VLT_KEY_HOTFIX);
    }
    static RawValue Stored(const char* name) { return ReadRaw(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, name); }
    static DWORD Dword(const RawValue& raw)
    {
        EXPECT_TRUE(raw.found);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), raw.type);
        // Returns 0xDEAD when the value is missing or shorter than a DWORD; that number differs
        // from every mask these tests expect, so the comparison fails alongside the EXPECTs above.
        return raw.found && raw.data.size() >= 4 ? *reinterpret_cast<const DWORD*>(raw.data.data()) : 0xDEADu;
    }
};

}  // namespace

TEST_F(DriveDialogs, HidePickerWritesTheCheckedDrivesAndMarksTheReboot)
{
    std::vector<Item> opened;
    INT_PTR rc = RunDialog("Seleccione unidad", [] { return ShowDrivePicker(nullptr, FALSE); }, [&](HWND dlg) {
        opened = Items(dlg);
        Check(dlg, "C:", true);
        Check(dlg, "E:", true);
        EXPECT_TRUE(SavePicture(dlg, "hide-drives.bmp", 50));
        Press(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, rc);
    // No value: every drive unchecked, named with the hide picker's English words.
    ASSERT_GE(opened.size(), 2u) << Describe(opened);
    EXPECT_EQ("C: (System)", opened[0].text) << Describe(opened);
    bool e = false;
    for (const Item& i : opened) {
        EXPECT_FALSE(i.checked) << Describe(opened);
        e = e || i.text == "E: (Local Disk)";
    }
    EXPECT_TRUE(e) << Describe(opened);
    // 20 is the 4 that the block test marks as C: plus the 16 it marks as E:, the two drives
    // ticked above.
    EXPECT_EQ(20u, Dword(Stored("NoDrives")));
    // Pressing OK also sets the reboot marker, which IsRebootRequired reads back as 1.
    EXPECT_EQ(1, PerformanceTweakSet().IsRebootRequired());
    EXPECT_FALSE(Stored("NoViewOnDrive").found) << "the hide picker leaves the block mask alone";

    // Opened again, C and E show checked; unchecking every drive writes 0.
    rc = RunDialog("Seleccione unidad", [] { return ShowDrivePicker(nullptr, FALSE); }, [&](HWND dlg) {
        opened = Items(dlg);
        Check(dlg, "", false);
        Press(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, rc);
    for (const Item& i : opened)
        EXPECT_EQ(i.text[0] == 'C' || i.text[0] == 'E', i.checked) << Describe(opened);
    EXPECT_EQ(0u, Dword(Stored("NoDrives")));
}

TEST_F(DriveDialogs, CerrarWritesNothing)
{
    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDrives", 4);
    INT_PTR rc = RunDialog("Seleccione unidad", [] { return ShowDrivePicker(nullptr, FALSE); }, [&](HWND dlg) {
        Check(dlg, "E:", true);
        Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, rc);
    EXPECT_EQ(4u, Dword(Stored("NoDrives")));
    // Cancel leaves the stored 4 unchanged even though E: was ticked, and sets no reboot marker.
    EXPECT_EQ(0, PerformanceTweakSet().IsRebootRequired());
}

TEST_F(DriveDialogs, BlockPickerShowsItsMaskInSpanishAndWritesItsOwnValue)
{
    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoViewOnDrive", 16);  // E:
    WriteDword(HKEY_CURRENT_USER, VLT_KEY_POLICIES_EXPLORER, "NoDrives", 4);        // C:, not this picker's
    std::vector<Item> opened;
    INT_PTR rc = RunDialog("Seleccione unidad", [] { return ShowDrivePicker(nullptr, TRUE); }, [&](HWND dlg) {
        opened = Items(dlg);
        Check(dlg, "C:", true);
        EXPECT_TRUE(SavePicture(dlg, "block-drives.bmp", 50));
        Press(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, rc);
    ASSERT_GE(opened.size(), 2u) << Describe(opened);
    EXPECT_EQ("C: (Sistema)", opened[0].text) << Describe(opened);
    // Only E: is ticked, from NoViewOnDrive 16; the C: bit in NoDrives does not appear in this
    // picker.
    for (const Item& i : opened) EXPECT_EQ(i.text[0] == 'E', i.checked) << Describe(opened);
    // The initial 16 for E: plus the ticked C: (4) gives 20, and NoDrives keeps its 4.
    EXPECT_EQ(20u, Dword(Stored("NoViewOnDrive")));
    EXPECT_EQ(4u, Dword(Stored("NoDrives")));
}

TEST_F(DriveDialogs, HotfixListShowsEachSubkeyPaddedToColumnThirtyOne)
{
    const std::string longName = "KB999999-Update-For-Windows-XP-SP3";  // 34 characters
    for (const std::string& name : {std::string("KB111"), std::string("Q246009"), longName})
        CSystem32::CreateRegistryKey((std::string(VLT_KEY_HOTFIX "\\") + name).c_str(), HKEY_LOCAL_MACHINE);
    // Builds the expected date from the subkey's last-write time, converted to local time and
    // formatted the way the list shows it.
    auto date = [](const std::string& name) {
        HKEY key = nullptr;
        FILETIME written{};
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(VLT_KEY_HOTFIX "\\") + name).c_str(), 0, KEY_READ, &key) ==
            ERROR_SUCCESS) {
            RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &written);
            RegCloseKey(key);
        }
        SYSTEMTIME utc{}, local{};
        FileTimeToSystemTime(&written, &utc);
        SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
        char text[32];
        snprintf(text, sizeof text, "%d/%02d/%02d  %02d:%02d", local.wYear, local.wMonth, local.wDay, local.wHour,
                 local.wMinute);
        return std::string(text);
    };

    std::string before, after;
    INT_PTR rc = RunDialog("Hotfix", [] { return ShowHotfixDialog(nullptr); }, [&](HWND dlg) {
        before = Text(GetDlgItem(dlg, IDC_HOTFIX_TEXT));
        Press(dlg, IDC_HOTFIX_SHOW);
        after = Text(GetDlgItem(dlg, IDC_HOTFIX_TEXT));
        EXPECT_TRUE(SavePicture(dlg, "hotfix.bmp", 50));
        Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, rc);
    EXPECT_EQ("", before) << "the list comes with \"Muestra\"";
    // Wine enumerates subkeys by their lower-cased names.
    EXPECT_EQ("KB111                         " + date("KB111") + "\r\n" +
                  longName + date(longName) + "\r\n" +
                  "Q246009                       " + date("Q246009") + "\r\n",
              after);
}

TEST_F(DriveDialogs, WithoutAHotfixKeyTheListStaysEmpty)
{
    // The non-empty start value tells an empty list apart from `act` never running.
    std::string after = "unset";
    RunDialog("Hotfix", [] { return ShowHotfixDialog(nullptr); }, [&](HWND dlg) {
        Press(dlg, IDC_HOTFIX_SHOW);
        after = Text(GetDlgItem(dlg, IDC_HOTFIX_TEXT));
        Press(dlg, IDCANCEL);
    });
    EXPECT_EQ("", after);
}
