// The decisions every page shares, kept apart from the windows so that they can be checked as plain
// functions: the topics, topic-item slots, numeric tweak text and the work's status texts.
#pragma once

#include "fw/cstring.h"

#include <vector>

// Topics by the index ShowTopic takes.
enum VeltraTopic {
    TOPIC_AUTOTUNE = 0,
    TOPIC_STATUS = 1,
    TOPIC_OPTIMIZE = 2,
    TOPIC_CUSTOMIZE = 3,
    TOPIC_REPORT = 4,
    TOPIC_OPTION = 5,
    TOPIC_COUNT = 6,
};

// Texts of the AutoTune page's status line for the notifications WM_VLT_AUTOTUNE_STATE,
// WM_VLT_REGSCAN_STAGE, WM_VLT_REGFIX_STAGE and WM_VLT_JUNKCLEAN_STAGE with their stage number; ""
// for a stage outside the table or another message.
CString AutoTuneStatusText(UINT message, WPARAM stage);

// Topic-item slots of a title page (310 × 80 each): 1 (50, 105), 2 (350, 105), 3 (50, 185),
// 4 (350, 185), 5 (50, 265), any other (350, 265).
POINT TopicItemSlot(int slot);
const int kTopicItemWidth = 310;
const int kTopicItemHeight = 80;

// Numeric tweaks: the edit box text for a value ("%d"; "" means the box keeps its text, for values
// of 0 and below), and the value of an edit box text (atoi: 0 for empty or non-numeric text).
CString NumericTweakText(int value);
int NumericTweakValue(const char* text);

// The auto-free threshold kept when the window closes: 1…100 is written back, anything else cleared.
bool KeepAutoFreeThreshold(int threshold);

// Lines joined by CR LF, as a page's text box shows them.
CString JoinLines(const std::vector<CString>& lines);
