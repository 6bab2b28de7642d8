// The system-log page on its own: the warning popup's "Backup Now" leads to it with the keyboard
// focus on "Hacer copia de seguridad"; its texts are read when it shows, not when it is created.
#include "item_pages.h"
#include "resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {

// Deletes the options subtree in SetUp so no stored backup time leaks in. The page is then created
// as a child of a visible popup host; TearDown destroys the page before its host and clears the
// subtree again.
class SystemLogPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
        HWND h = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 560, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, h);
        // Attach wraps the existing handle; TearDown's Detach hands it back so ::DestroyWindow can
        // free it.
        m_host.Attach(h);
        ASSERT_TRUE(m_page.Create(IDD_REPORT_SYSTEMLOG, &m_host));
    }
    void TearDown() override
    {
        m_page.DestroyWindow();
        DestroyWindow(m_host.Detach());
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
    }
    std::string Text(UINT id)
    {
        char buf[512] = {};
        GetWindowTextA(GetDlgItem(m_page, static_cast<int>(id)), buf, sizeof buf);
        return buf;
    }

    CWnd m_host;
    CTopicItemDlg_Report_SystemLog m_page{nullptr};
};

}  // namespace

TEST_F(SystemLogPage, FocusGoesToTheBackupButton)
{
    m_page.ShowWindow(SW_SHOW);
    // Focus is first moved to the restore button so the check below proves FocusBackupButton moves
    // it.
    SetForegroundWindow(m_host);
    ::SetFocus(GetDlgItem(m_page, IDC_SYSLOG_BTN_RESTORE));
    ASSERT_EQ(GetDlgItem(m_page, IDC_SYSLOG_BTN_RESTORE), GetFocus());
    m_page.FocusBackupButton();
    EXPECT_EQ(GetDlgItem(m_page, IDC_SYSLOG_BTN_BACKUP), GetFocus());
}

TEST_F(SystemLogPage, TextsComeWhenThePageShows)
{
    // The value below is written only after Create, so it can reach the texts only if they are
    // read at show time.
    EXPECT_EQ(nullptr, GetDlgItem(m_page, IDC_SYSLOG_BACKUP_TEXT)) << "nothing made or read at creation";
    // The literal is split after the hex escape because the following letters are themselves hex
    // digits and would otherwise extend the escape.
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options", "Last System Backup Time",
                "Dic 05, 2026, S\xE1" "bado, 18:35 [+1]");
    m_page.ShowWindow(SW_SHOW);
    EXPECT_EQ("La \xFAltima copia de seguridad de la configuraci\xF3n del sistema se realiz\xF3 en: Dic 05, 2026, "
              "S\xE1" "bado, 18:35 [+1]",
              Text(IDC_SYSLOG_BACKUP_TEXT));
    EXPECT_EQ("Puede restaurar la configuraci\xF3n desde que se activ\xF3 la \xFAltima copia de seguridad el: Dic 05, "
              "2026, S\xE1" "bado, 18:35 [+1]",
              Text(IDC_SYSLOG_RESTORE_TEXT));
}
