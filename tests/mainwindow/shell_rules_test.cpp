// The main window's decisions as plain functions: topics and their flags, help text choice, the tray
// menu and animation, minimising, start in the tray, centring, skins, status texts, item slots and
// numeric tweak text.
#include "resource.h"
#include "shell_rules.h"

#include <gtest/gtest.h>
#include <string>

// Every topic is checked in one loop, and the row order follows the flags rather than the topic
// indices.
TEST(TopicFlags, EachTopicSetsExactlyItsOwnFlag)
{
    // Flag order differs from topic order: the flag of each topic by name.
    struct Row {
        int topic;
        // A pointer to member lets the loop read each topic's own field, which must hold 1 once
        // that topic is selected.
        int CTopicFlags::*flag;
    } rows[] = {{TOPIC_AUTOTUNE, &CTopicFlags::autoTune}, {TOPIC_STATUS, &CTopicFlags::status},
                {TOPIC_OPTIMIZE, &CTopicFlags::optimize}, {TOPIC_CUSTOMIZE, &CTopicFlags::customize},
                {TOPIC_REPORT, &CTopicFlags::report}, {TOPIC_OPTION, &CTopicFlags::option}};
    CTopicFlags flags;
    for (const Row& row : rows) {
        flags.Select(TOPIC_OPTION);  // a previous topic must not stay set
        flags.Select(row.topic);
        EXPECT_EQ(1, flags.Count()) << row.topic;
        EXPECT_EQ(1, flags.*row.flag) << row.topic;
        EXPECT_EQ(row.topic, flags.Current());
        // Mask puts a single bit at the topic's index, so a topic of index 4 gives 1 << 4 = 16.
        EXPECT_EQ(1 << row.topic, flags.Mask());
    }
}

TEST(TopicFlags, IndexOutsideTheTopicsClearsEveryFlag)
{
    // 6 is the first index past the six topics (0 to 5), and -1 and 100 probe both sides. Each
    // case first selects a real topic, so the clearing is seen.
    for (int index : {-1, 6, 100}) {
        CTopicFlags flags;
        flags.Select(TOPIC_REPORT);
        flags.Select(index);
        EXPECT_EQ(0, flags.Count()) << index;
        EXPECT_EQ(-1, flags.Current());
        EXPECT_EQ(0u, HelpStringForFlags(flags));
    }
}

// The ids are checked as literal values. Each topic's help id must come out the same whether it is
// asked for by topic or read through a flag set by Select.
TEST(Topics, ButtonsTemplatesAndHelpTexts)
{
    struct Row {
        int topic;
        UINT button, templ, help;
    } rows[] = {{0, 0x9004, 145, 133}, {1, 0x9005, 181, 135}, {2, 0x9006, 143, 134},
                {3, 0x9007, 190, 136}, {4, 0x9008, 189, 138}, {5, 0x9009, 188, 137}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.button, TopicButtonId(r.topic));
        // TopicOfCommand is the inverse of TopicButtonId over the six buttons.
        EXPECT_EQ(r.topic, TopicOfCommand(r.button));
        EXPECT_EQ(r.templ, TopicTemplate(r.topic));
        EXPECT_EQ(r.help, TopicHelpStringId(r.topic));
        CTopicFlags flags;
        flags.Select(r.topic);
        EXPECT_EQ(r.help, HelpStringForFlags(flags)) << r.topic;
    }
    // The neighbours of the button range (0x9000 to 0x9003 below and 0x900A above) and an
    // unrelated command all give -1.
    for (UINT other : {0x9000u, 0x9001u, 0x9002u, 0x9003u, 0x900Au, 32788u}) EXPECT_EQ(-1, TopicOfCommand(other));
    // A topic past the last has no button and gives 0.
    EXPECT_EQ(0u, TopicButtonId(6));
}

TEST(Topics, HelpTextFollowsTheFlagOrderWhenSeveralAreSet)
{
    // Only one flag is ever set by Select; the order matters for a state set by hand.
    CTopicFlags flags;
    flags.status = 1;
    flags.customize = 1;
    // With status and customize both set, the help id is topic 3's (136). Adding autoTune switches
    // it to topic 0's (133), so autoTune is looked at before the other two.
    EXPECT_EQ(136u, HelpStringForFlags(flags));
    flags.autoTune = 1;
    EXPECT_EQ(133u, HelpStringForFlags(flags));
}

TEST(MainSkin, ChosenByWindowsFamily)
{
    struct Row {
        OPERATESYSTEM family;
        UINT skin;
    } rows[] = {{OS_WINXP, 708}, {OS_VISTA, 707}, {OS_WIN95, 709}, {OS_WIN98, 709}, {OS_WINME, 709},
                {OS_WINNT, 709}, {OS_WIN2000, 709}, {OS_WIN2003, 709}, {OS_WIN32S, 709}};
    // Only XP and Vista have skins of their own, and every other family in the table shares 709.
    for (const Row& r : rows) EXPECT_EQ(r.skin, MainSkinForFamily(r.family)) << r.family;
}

TEST(Centre, HalfTheScreenLessHalfTheWindow)
{
    struct Row {
        int w, h, x, y;
    } rows[] = {{1024, 768, 161, 113}, {800, 600, 49, 29}, {1025, 769, 161, 113}, {640, 480, -31, -31}};
    // The rows fit a 702 by 542 window: (1024 − 702) / 2 = 161 and (768 − 542) / 2 = 113. The odd
    // 1025 by 769 screen truncates to the same point, and 640 by 480, smaller than the window,
    // gives −31 on both axes.
    for (const Row& r : rows) {
        POINT p = CentrePosition(r.w, r.h);
        EXPECT_EQ(r.x, p.x) << r.w;
        EXPECT_EQ(r.y, p.y) << r.h;
    }
}

TEST(TrayMenu, RemovesShowWhileVisibleAndHideAndCentreWhileHidden)
{
    // While the window is visible only Show is removed; while hidden, Hide and Centre are removed
    // in that order.
    CTrayMenuRemovals visible = TrayMenuRemovals(true);
    ASSERT_EQ(1, visible.count);
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_SHOW), visible.ids[0]);
    CTrayMenuRemovals hidden = TrayMenuRemovals(false);
    ASSERT_EQ(2, hidden.count);
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_HIDE), hidden.ids[0]);
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_CENTRE), hidden.ids[1]);
}

TEST(TrayAnimation, TwelveTicksRepeatTheEightFrames)
{
    // The frames climb from 155 to 159 and come back down to 156, a cycle of eight ticks.
    const UINT expected[] = {155, 156, 157, 158, 159, 158, 157, 156, 155, 156, 157, 158};
    int frame = 0;
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        EXPECT_EQ(expected[i], TrayAnimationTick(frame)) << "tick " << i;
        // After tick i the counter is i % 8 + 1. After the eighth tick it is 8, and the next tick
        // treats 8 as the start, returning 155 and setting 1.
        EXPECT_EQ(static_cast<int>(i % 8) + 1, frame);
    }
    int wild = 42;
    // A counter outside the cycle restarts it at the first frame.
    EXPECT_EQ(155u, TrayAnimationTick(wild));
    EXPECT_EQ(1, wild);
}

TEST(Minimise, Option3ShowsTheMonitorAndOption4KeepsTheTaskbarButton)
{
    struct Row {
        int option3, option4;
        bool monitor, taskbar;
    } rows[] = {{-1, -1, false, false}, {1, -1, true, false}, {-1, 1, false, true}, {1, 1, true, true},
                {0, 0, false, false},   {2, 2, false, false}};
    // Only the value 1 turns either choice on; 0, 2 and -1 all count as off.
    for (const Row& r : rows) {
        CMinimiseAction a = MinimiseAction(r.option3, r.option4);
        EXPECT_EQ(r.monitor, a.showMemoryMonitor) << r.option3 << "," << r.option4;
        EXPECT_EQ(r.taskbar, a.stayOnTaskbar) << r.option3 << "," << r.option4;
    }
}

TEST(StartInTray, OnlyOption5BeforeTheUserRestoresAndOnlyForShowsWithoutMove)
{
    struct Row {
        UINT flags;
        int option5;
        bool restored, hidden;
    } rows[] = {{SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW, 1, false, true},
                {SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW, 1, true, false},
                {SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW, -1, false, false},
                {SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW, 0, false, false},
                {SWP_NOSIZE | SWP_SHOWWINDOW, 1, false, false}};
    // The window stays hidden only when option5 is 1, the user has not restored it and the flags
    // include SWP_NOMOVE. The last row drops SWP_NOMOVE and so keeps the window shown.
    for (const Row& r : rows)
        EXPECT_EQ(r.hidden, KeepHiddenAtStart(r.flags, r.option5, r.restored)) << r.flags << " " << r.option5;
}

TEST(AutoFreeThreshold, OneToHundredIsKept)
{
    // Both ends, 1 and 100, are kept, while 0 and 101 are the first values rejected.
    for (int t : {1, 50, 100}) EXPECT_TRUE(KeepAutoFreeThreshold(t)) << t;
    for (int t : {-1, 0, 101, 1000}) EXPECT_FALSE(KeepAutoFreeThreshold(t)) << t;
}

TEST(AutoTuneStatus, EachNotificationStageHasItsTextAndOthersAreEmpty)
{
    struct Row {
        UINT msg;
        WPARAM stage;
        const char* text;
    } rows[] = {
        {WM_APP + 1, 0, "Veltra est\xE1 analizando su sistema..."},
        {WM_APP + 1, 1, "Veltra AutoTune is Completed."},
        {WM_APP + 1, 2, ""},
        {WM_APP + 2, 0, "Iniciar exploraci\xF3n del registro ..."},
        {WM_APP + 2, 4, "Exploraci\xF3n del registro finalizada."},
        {WM_APP + 2, 5, ""},
        {WM_APP + 3, 2, "Arreglando entradas de m\xE1quina local ..."},
        {WM_APP + 3, 4, "Arreglar registro ha finalizado."},
        {WM_APP + 5, 0, "Se ha iniciado la limpieza de la papelera ..."},
        {WM_APP + 5, 3, "Limpiando los documentos recientes..."},
        {WM_APP + 5, 8, "La limpieza de la papelera ha finalizado."},
        {WM_APP + 5, 9, ""},
        {WM_APP + 5, static_cast<WPARAM>(-1), ""},
        {WM_APP + 4, 0, ""},
        {WM_APP, 0, ""},
    };
    // The texts are compared as std::string so that an empty result is checked by content. Unknown
    // stages and the messages WM_APP and WM_APP + 4 give an empty text.
    for (const Row& r : rows)
        EXPECT_EQ(std::string(r.text), std::string(AutoTuneStatusText(r.msg, r.stage).GetString()))
            << r.msg - WM_APP << "/" << r.stage;
}

TEST(TopicItemSlots, SixSlotsAndEveryOtherNumberInTheLast)
{
    struct Row {
        int slot, x, y;
    } rows[] = {{1, 50, 105}, {2, 350, 105}, {3, 50, 185}, {4, 350, 185}, {5, 50, 265},
                {6, 350, 265}, {0, 350, 265}, {7, 350, 265}, {-3, 350, 265}};
    // Slots 1 to 6 form two columns, x 50 and 350, in three rows 80 pixels apart from y 105. Any
    // other number (0, 7 or a negative) lands on slot 6's place.
    for (const Row& r : rows) {
        POINT p = TopicItemSlot(r.slot);
        EXPECT_EQ(r.x, p.x) << r.slot;
        EXPECT_EQ(r.y, p.y) << r.slot;
    }
}

TEST(NumericTweak, TextOnlyAboveZeroAndValueByAtoi)
{
    // Only values above zero get a text, so 0 and negatives both give an empty string rather than
    // "0".
    EXPECT_STREQ("25", NumericTweakText(25).GetString());
    EXPECT_STREQ("", NumericTweakText(0).GetString());
    EXPECT_STREQ("", NumericTweakText(-1).GetString());
    struct Row {
        const char* text;
        int value;
    } rows[] = {{"", 0}, {"abc", 0}, {"42", 42}, {"  7", 7}, {"12kb", 12}, {"-5", -5}};
    // Parsing follows atoi: leading spaces are skipped, trailing letters end the number ("12kb"
    // gives 12), a sign is kept, and text without digits gives 0.
    for (const Row& r : rows) EXPECT_EQ(r.value, NumericTweakValue(r.text)) << r.text;
    // A null pointer is accepted and gives 0 like empty text.
    EXPECT_EQ(0, NumericTweakValue(nullptr));
}

TEST(KeyFilter, OnlyEnterAndEscapePressesInTheMainWindowSkipDialogNavigation)
{
    struct Row {
        int code;
        UINT message;
        WPARAM key;
        bool inMain;
        bool straight;
    } rows[] = {
        {MSGF_DIALOGBOX, WM_KEYDOWN, VK_RETURN, true, true},
        {MSGF_DIALOGBOX, WM_KEYDOWN, VK_ESCAPE, true, true},
        {MSGF_DIALOGBOX, WM_KEYDOWN, VK_TAB, true, false},      // navigation keys stay navigation
        {MSGF_DIALOGBOX, WM_KEYDOWN, VK_SPACE, true, false},
        {MSGF_DIALOGBOX, WM_KEYUP, VK_RETURN, true, false},
        {MSGF_DIALOGBOX, WM_CHAR, VK_ESCAPE, true, false},
        {MSGF_DIALOGBOX, WM_KEYDOWN, VK_RETURN, false, false},  // another window of the thread
        {MSGF_MENU, WM_KEYDOWN, VK_ESCAPE, true, false},        // a menu's loop keeps its keys
        {MSGF_SCROLLBAR, WM_KEYDOWN, VK_RETURN, true, false},
    };
    // Only a WM_KEYDOWN of Enter or Escape, in a dialog-box loop of the main window, goes
    // straight. Key-ups, WM_CHAR, other keys, other windows, and menu or scroll-bar loops all keep
    // their normal handling.
    for (const Row& r : rows)
        EXPECT_EQ(r.straight, KeyGoesStraightToItsTarget(r.code, r.message, r.key, r.inMain))
            << r.code << " " << r.message << " " << r.key << " " << r.inMain;
}
