// Disk check and defragment, apart from windows and processes: the command lines of the three
// actions and what the tools' output does to the page (progress, status, summary). Plain C++ over
// std::string, so it is tested and fuzzed on any platform.
#pragma once

#include <string>

enum DiskAction {
    kDiskNone = 0,
    kDiskCheck = 1,       // chkdsk X:
    kDiskAnalyse = 2,     // defrag X: -a -v
    kDiskDefragment = 3,  // defrag X: -f
};

// The command lines are built in a buffer of this many characters (the terminating NUL included).
const size_t kDiskCommandBuffer = 260;
// The progress bar runs from 0 to kDiskProgressRange; output never takes it beyond kDiskProgressTop.
const int kDiskProgressRange = 800;
const int kDiskProgressTop = 770;
const int kDiskProgressStep = 30;
// What the command interpreter returns when it cannot find the command.
const unsigned long kDiskToolNotFound = 9009;

// "chkdsk" or "defrag"; "" for no action.
const char* DiskToolName(DiskAction action);
// The tool text of an action for a drive letter: "chkdsk C:", "defrag C: -a -v", "defrag C: -f".
std::string DiskToolText(DiskAction action, char drive);
// systemDir + "\cmd.exe /c \"" + tool text + "\"". Returns false (and leaves out empty) when the
// action or the drive letter is not valid or the line does not fit in kDiskCommandBuffer: a line
// cut short would run something else.
bool BuildDiskCommandLine(const std::string& systemDir, DiskAction action, char drive, std::string& out);

// What the page keeps between pieces of output of one run.
struct DiskOutputState {
    DiskAction action = kDiskNone;
    int progress = 0;
    int stage = 0;               // the last stage line seen (2 or 3), 0 before
    bool summaryMarker = false;  // the tool's own end text came ("available on disk" or "defragment this volume.")
    bool finished = false;       // the summary is shown
    std::string carry;           // the end of the output already scanned, shorter than the longest marker
};

// What one piece or the tool's end asks the page to do.
struct DiskOutputActions {
    bool setProgress = false;
    int progress = 0;
    bool setStatus = false;  // the running status line
    std::string status;
    bool showSummary = false;  // compose the summary (DiskSummaryText) from the output window and show it
    bool missingTool = false;  // the tool does not exist: show DiskMissingToolText instead
};

// Starts a run: everything back to the beginning.
void DiskOutputStart(DiskAction action, DiskOutputState& state);
// One piece of output as the tool wrote it. Only the piece (and the few characters kept from the
// pieces before it, so a marker split between pieces is found) is scanned.
DiskOutputActions DiskOutputPiece(const std::string& piece, DiskOutputState& state);
// The tool process has ended with exitCode: the summary is shown (again, with all the output) in
// any language; a command the interpreter could not find is reported as a missing tool.
DiskOutputActions DiskOutputEnded(unsigned long exitCode, DiskOutputState& state);

// The texts of the summaries, from the string table.
struct DiskSummaryTexts {
    std::string checkDone;     // 221 "Ha finalizado la comprobación de disco para la unidad"
    std::string analysisDone;  // "Ha finalizado el análisis de la unidad"
    std::string defragDone;    // "Ha finalizado la desfragmentación de la unidad"
    std::string toolMissing;   // with %s for the tool's name
};
// The summary of a run from the output window's text. Check and defragmentation: the action's text,
// "'", the drive, "'\n\n", then the whole output trimmed. Analysis with the tool's report: the
// recommendation (from "You") and the report (from "Analysis" to the end of the line of "Free space
// fragmentation"), otherwise as the other two.
std::string DiskSummaryText(const DiskOutputState& state, const DiskSummaryTexts& texts, const std::string& drive,
                            const std::string& windowText);
std::string DiskMissingToolText(const DiskOutputState& state, const DiskSummaryTexts& texts);

// Blanks, tabs, CR and LF removed from both ends.
std::string DiskTrim(const std::string& text);
