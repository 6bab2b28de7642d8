// The decisions of the main window, kept apart from the window so that they can be checked as plain
// functions: topic switching, help text choice, tray menu and animation, minimising, centring and the
// skin by Windows family. What every page shares is in page_rules.h.
#pragma once

#include "fw/cstring.h"
#include "page_rules.h"
#include "system32.h"

// The topic flags of the main window. They are kept in their own order (AutoTune, Optimization,
// Customization, Maintenance, System information, Options), which is also the order in which the
// help text is chosen.
struct CTopicFlags {
    int autoTune = 0;
    int optimize = 0;
    int customize = 0;
    int report = 0;
    int status = 0;
    int option = 0;

    // Clears every flag, then sets the one of the topic; an index outside 0…5 leaves all clear.
    void Select(int topic);
    // The topic whose flag is set (the first in flag order), or -1.
    int Current() const;
    int Count() const { return autoTune + optimize + customize + report + status + option; }
    // Bit n set when the flag of topic n is set (for the state query of the tests).
    int Mask() const;
};

// The command id of a topic's button, and the topic of a command (-1 for other commands).
UINT TopicButtonId(int topic);
int TopicOfCommand(UINT command);
// The dialog template of a topic's title page and the string id of its help text.
UINT TopicTemplate(int topic);
UINT TopicHelpStringId(int topic);
// The help text id ShowHelp takes when it is given no text: the first set flag in flag order, 0 when none.
UINT HelpStringForFlags(const CTopicFlags& flags);

// Main window skin for a Windows family: 708 for XP, 707 for Vista and later, 709 for the rest.
UINT MainSkinForFamily(OPERATESYSTEM family);

// Where "Centralizar Veltra" puts the window on a screen of this size.
POINT CentrePosition(int screenWidth, int screenHeight);

// The tray menu's commands that are removed before it is shown: "Mostrar Programa" while the
// window is visible, "Ocultar Programa" and "Centralizar Veltra" while it is not.
struct CTrayMenuRemovals {
    int count = 0;
    UINT ids[2] = {0, 0};
};
CTrayMenuRemovals TrayMenuRemovals(bool windowVisible);

// Tray animation: the icon of each of the eight frames (155, 156, 157, 158, 159, 158, 157, 156),
// and one tick of the timer: the icon shown and the next frame index (an index above 7 starts over).
UINT TrayFrameIcon(int frame);
UINT TrayAnimationTick(int& frame);

// What the minimise button does beside minimising.
struct CMinimiseAction {
    bool showMemoryMonitor = false;  // Option3 is 1
    bool stayOnTaskbar = false;      // Option4 is 1; otherwise the window hides (tray only)
};
CMinimiseAction MinimiseAction(int option3, int option4);

// Whether a change of the window's position and visibility must stay hidden: the program started
// with Windows (Option5 is 1) comes up in the tray until the user restores it.
bool KeepHiddenAtStart(UINT swpFlags, int option5, bool restoredByUser);


// Whether the main window's message filter hands a message straight to its target instead of to
// dialog navigation: a key press (WM_KEYDOWN) of Enter or Escape met by the dialog loop
// (MSGF_DIALOGBOX) and meant for the main window or one of its children. Dialog navigation would
// turn it into the dialog's OK or Cancel command; the control the key is meant for gets it instead.
bool KeyGoesStraightToItsTarget(int filterCode, UINT message, WPARAM key, bool inMainWindow);
