// The restart question of the tweak pages, in the program's own code: asked only while the reboot
// marker is set, with string 403, Yes and No and the information icon; Yes restarts through the
// reboot actions (a recording double here, so nothing restarts), No does nothing.
#include "test_support.h"
#include "reboot.h"
#include "tweak_pages.h"

#include "fw/app.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

const char* const kRunOnce = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

struct CQuestion {
    std::string text;
    UINT type;
};
std::vector<CQuestion> g_asked;
int g_answer = IDNO;

int Answer(const char* text, UINT type)
{
    g_asked.push_back(CQuestion{text, type});
    return g_answer;
}

class CRecordingReboot : public IRebootActions {
public:
    DWORD GetVersion() override { return 0x0A280105; }  // Windows XP (NT family)
    bool EnableShutdownPrivilege() override { return true; }
    BOOL ExitWindowsEx(UINT flags) override
    {
        exits.push_back(flags);
        return TRUE;
    }
    std::vector<UINT> exits;
};

class TweakRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMarker();
        g_asked.clear();
        m_oldHook = AfxSetMessageBoxHook(&Answer);
        m_oldActions = SetRebootActions(&m_reboot);
    }
    void TearDown() override
    {
        SetRebootActions(m_oldActions);
        AfxSetMessageBoxHook(m_oldHook);
        ClearMarker();
    }
    static void ClearMarker()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunOnce, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        RegDeleteValueA(key, "VLTRequiredReboot");
        RegCloseKey(key);
    }
    AfxMessageBoxHook m_oldHook = nullptr;
    IRebootActions* m_oldActions = nullptr;
    CRecordingReboot m_reboot;
};

}  // namespace

TEST_F(TweakRestart, AskedOnlyWhileTheMarkerIsSetAndYesRestarts)
{
    struct Case {
        bool marker;
        int answer;
        size_t asked;
        size_t restarts;
    } cases[] = {
        {false, IDYES, 0, 0},
        {true, IDNO, 1, 0},
        {true, IDYES, 1, 1},
    };
    for (const Case& c : cases) {
        ClearMarker();
        if (c.marker) WriteString(HKEY_CURRENT_USER, kRunOnce, "VLTRequiredReboot", "");
        g_asked.clear();
        m_reboot.exits.clear();
        g_answer = c.answer;
        CTopicItemDlg_Customize_LogOnOff page(nullptr);
        page.AskRestartIfMarked();
        ASSERT_EQ(c.asked, g_asked.size()) << c.marker << " " << c.answer;
        EXPECT_EQ(c.restarts, m_reboot.exits.size());
        if (!g_asked.empty()) {
            EXPECT_EQ("Si modifica los ajustes, tiene que reiniciar el sistema para que surtan efectos los cambios.\n"
                      "Pulse S\xED para reiniciar ahora, o \npulse No para reiniciarlo manualmente m\xE1s tarde.",
                      g_asked[0].text);
            EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION), g_asked[0].type);
        }
        if (!m_reboot.exits.empty()) EXPECT_EQ(static_cast<UINT>(EWX_REBOOT | EWX_FORCE), m_reboot.exits[0]);
        // The marker clears itself at the next logon only: asking never removes it.
        EXPECT_EQ(c.marker, ReadRaw(HKEY_CURRENT_USER, kRunOnce, "VLTRequiredReboot").found);
    }
}
