/*
 * Pure decisions behind the main window, kept free of window state so that each function works
 * only on its arguments. Topic switching goes through CTopicFlags, which keeps at most one flag
 * set and turns it back into a topic or a bit mask. A single kTopics table gives each topic's
 * button, template and help string. The other functions answer the tray, minimise, start-up and
 * key-filter questions on their own.
 */
#include "shell_rules.h"
#include "resource.h"

#include <cstdlib>

void CTopicFlags::Select(int topic)
{
    // Every flag is cleared before one is set, so after any call at most one flag is 1 and Count()
    // is 0 or 1.
    autoTune = optimize = customize = report = status = option = 0;
    switch (topic) {
    case TOPIC_AUTOTUNE: autoTune = 1; break;
    case TOPIC_STATUS: status = 1; break;
    case TOPIC_OPTIMIZE: optimize = 1; break;
    case TOPIC_CUSTOMIZE: customize = 1; break;
    case TOPIC_REPORT: report = 1; break;
    case TOPIC_OPTION: option = 1; break;
    default: break;
    }
}

// The flags are read in flag order, not topic-number order. If more than one flag were set, the
// earlier one in this list would win.
int CTopicFlags::Current() const
{
    if (autoTune) return TOPIC_AUTOTUNE;
    if (optimize) return TOPIC_OPTIMIZE;
    if (customize) return TOPIC_CUSTOMIZE;
    if (report) return TOPIC_REPORT;
    if (status) return TOPIC_STATUS;
    if (option) return TOPIC_OPTION;
    return -1;
}

int CTopicFlags::Mask() const
{
    // Each flag is 0 or 1, so shifting it by its topic number sets exactly that bit.
    return (autoTune << TOPIC_AUTOTUNE) | (status << TOPIC_STATUS) | (optimize << TOPIC_OPTIMIZE) |
           (customize << TOPIC_CUSTOMIZE) | (report << TOPIC_REPORT) | (option << TOPIC_OPTION);
}

namespace {
struct CTopicRow {
    UINT button;
    UINT templ;
    UINT help;
};
const CTopicRow kTopics[TOPIC_COUNT] = {
    {IDC_BTN_TOPIC_AUTOTUNE, IDD_TITLE_AUTOTUNE, IDS_HELP_AUTOTUNE},
    {IDC_BTN_TOPIC_STATUS, IDD_TITLE_STATUS, IDS_HELP_STATUS},
    {IDC_BTN_TOPIC_OPTIMIZE, IDD_TITLE_OPTIMIZE, IDS_HELP_OPTIMIZE},
    {IDC_BTN_TOPIC_CUSTOMIZE, IDD_TITLE_CUSTOMIZE, IDS_HELP_CUSTOMIZE},
    {IDC_BTN_TOPIC_REPORT, IDD_TITLE_REPORT, IDS_HELP_REPORT},
    {IDC_BTN_TOPIC_OPTION, IDD_TITLE_OPTION, IDS_HELP_OPTION},
};
// Each lookup below returns 0 for an index outside the table instead of reading past it.
bool ValidTopic(int topic) { return topic >= 0 && topic < TOPIC_COUNT; }
}  // namespace

UINT TopicButtonId(int topic) { return ValidTopic(topic) ? kTopics[topic].button : 0; }
UINT TopicTemplate(int topic) { return ValidTopic(topic) ? kTopics[topic].templ : 0; }
UINT TopicHelpStringId(int topic) { return ValidTopic(topic) ? kTopics[topic].help : 0; }

int TopicOfCommand(UINT command)
{
    // The table is scanned in topic order and the first button id that matches gives the topic.
    for (int i = 0; i < TOPIC_COUNT; ++i)
        if (kTopics[i].button == command) return i;
    return -1;
}

UINT HelpStringForFlags(const CTopicFlags& flags) { return TopicHelpStringId(flags.Current()); }

UINT MainSkinForFamily(OPERATESYSTEM family)
{
    if (family == OS_WINXP) return IDB_SKIN_MAIN_XP;
    if (family == OS_VISTA) return IDB_SKIN_MAIN_VISTA;
    return IDB_SKIN_MAIN_CLASSIC;
}

POINT CentrePosition(int screenWidth, int screenHeight)
{
    // For example, a 1024 x 768 screen gives (512 - 351, 384 - 271) = (161, 113).
    return POINT{screenWidth / 2 - 351, screenHeight / 2 - 271};
}

CTrayMenuRemovals TrayMenuRemovals(bool windowVisible)
{
    CTrayMenuRemovals r;
    if (windowVisible) {
        r.count = 1;
        r.ids[0] = ID_TRAY_SHOW;
    } else {
        r.count = 2;
        r.ids[0] = ID_TRAY_HIDE;
        r.ids[1] = ID_TRAY_CENTRE;
    }
    return r;
}

UINT TrayFrameIcon(int frame)
{
    static const UINT kFrames[8] = {IDI_TRAY_1, IDI_TRAY_2, IDI_TRAY_3, IDI_TRAY_4,
                                    IDI_TRAY_5, IDI_TRAY_4, IDI_TRAY_3, IDI_TRAY_2};
    return frame >= 0 && frame < 8 ? kFrames[frame] : IDI_TRAY_1;
}

UINT TrayAnimationTick(int& frame)
{
    // The index is wrapped before it is used, so any stored value is safe. A frame of 7 returns
    // IDI_TRAY_2 and leaves 8, and the next tick starts over at 0.
    if (frame > 7 || frame < 0) frame = 0;
    UINT icon = TrayFrameIcon(frame);
    ++frame;
    return icon;
}

CMinimiseAction MinimiseAction(int option3, int option4)
{
    CMinimiseAction a;
    // Only the value 1 counts, so 0 and an option never stored (-1) both mean off.
    a.showMemoryMonitor = option3 == 1;
    a.stayOnTaskbar = option4 == 1;
    return a;
}

bool KeepHiddenAtStart(UINT swpFlags, int option5, bool restoredByUser)
{
    // All three conditions must hold. A position change without SWP_NOMOVE, or any change after
    // the user restored the window, is let through.
    return (swpFlags & SWP_NOMOVE) && option5 == 1 && !restoredByUser;
}


bool KeyGoesStraightToItsTarget(int filterCode, UINT message, WPARAM key, bool inMainWindow)
{
    return filterCode == MSGF_DIALOGBOX && message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE) &&
           inMainWindow;
}
