/*
 * Turns the output of chkdsk or defrag into what the page should do. DiskOutputStart resets a
 * DiskOutputState. Each DiskOutputPiece scans the piece, joined to the carry from earlier pieces,
 * for stage and end markers and advances the progress. DiskOutputEnded closes the run and asks for
 * the summary or the missing-tool text. DiskSummaryText then builds the summary from the whole
 * output window, and the command-line helpers build the cmd.exe line for each action.
 */
#include "disk_output.h"

#include <algorithm>
#include <cstring>

namespace {

const char kStage2[] = "(stage 2 of 3)";
const char kStage3[] = "(stage 3 of 3)";
const char kCheckEnd[] = "available on disk";
const char kAnalysisEnd[] = "defragment this volume.";
// The longest marker: the carry keeps one character less, so no marker lies inside it whole.
const size_t kLongestMarker = sizeof kAnalysisEnd - 1;

// True when the marker occurs in carry + piece and ends inside the piece (a marker that lies in
// the carry alone was counted with the piece before).
bool Found(const std::string& window, size_t carryLength, const char* marker)
{
    const size_t n = std::strlen(marker);
    // The search starts where a match would have to end inside the piece. For example, with a
    // carry of 22 characters and "available on disk" (17 characters), the search starts at 6, and
    // a match there covers 6..22, where 22 is the piece's first character.
    const size_t from = carryLength >= n ? carryLength - n + 1 : 0;
    return window.find(marker, from) != std::string::npos;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Format1(const std::string& pattern, const std::string& arg)
{
    std::string out = pattern;
    size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

std::string DoneText(const std::string& header, const std::string& drive, const std::string& windowText)
{
    // The drive is quoted and followed by a blank line, then the trimmed output.
    return header + "'" + drive + "'\n\n" + DiskTrim(windowText);
}

}  // namespace

const char* DiskToolName(DiskAction action)
{
    switch (action) {
    case kDiskCheck: return "chkdsk";
    case kDiskAnalyse:
    case kDiskDefragment: return "defrag";
    default: return "";
    }
}

std::string DiskToolText(DiskAction action, char drive)
{
    std::string x(1, drive);
    switch (action) {
    case kDiskCheck: return "chkdsk " + x + ":";
    case kDiskAnalyse: return "defrag " + x + ": -a -v";
    case kDiskDefragment: return "defrag " + x + ": -f";
    default: return "";
    }
}

bool BuildDiskCommandLine(const std::string& systemDir, DiskAction action, char drive, std::string& out)
{
    out.clear();
    // Anything that is not a letter, an action outside check..defragment, or an empty system
    // directory is refused before a line is built.
    if (!IsDriveLetter(drive) || action < kDiskCheck || action > kDiskDefragment || systemDir.empty()) return false;
    std::string line = systemDir + "\\cmd.exe /c \"" + DiskToolText(action, drive) + "\"";
    // One character is kept for the terminating NUL, so a line of 259 characters fits and one of
    // 260 does not.
    if (line.size() + 1 > kDiskCommandBuffer) return false;
    out = line;
    return true;
}

void DiskOutputStart(DiskAction action, DiskOutputState& state)
{
    state = DiskOutputState();
    state.action = action;
}

DiskOutputActions DiskOutputPiece(const std::string& piece, DiskOutputState& state)
{
    DiskOutputActions act;
    // Once the run is finished, or when no run exists, pieces change nothing.
    if (state.action == kDiskNone || state.finished || piece.empty()) return act;

    const std::string window = state.carry + piece;
    const size_t carryLength = state.carry.size();
    if (state.action == kDiskCheck) {
        // The later stage wins when both lines come in one piece.
        int stage = Found(window, carryLength, kStage3) ? 3 : (Found(window, carryLength, kStage2) ? 2 : 0);
        // The stage only moves forward, so a stage 2 line arriving after stage 3 does not set the
        // status back.
        if (stage > state.stage) {
            state.stage = stage;
            state.progress = kDiskProgressTop;
            act.setStatus = true;
            act.status = stage == 3 ? "Checking (stage 3 of 3)..." : "Checking (stage 2 of 3)...";
        }
        if (Found(window, carryLength, kCheckEnd)) state.summaryMarker = true;
    } else if (state.action == kDiskAnalyse) {
        if (Found(window, carryLength, kAnalysisEnd)) state.summaryMarker = true;
    }
    // The carry keeps the whole window while it is shorter than the longest marker, and otherwise
    // only its last kLongestMarker - 1 characters.
    state.carry = window.size() < kLongestMarker ? window : window.substr(window.size() - (kLongestMarker - 1));

    // Each piece adds 30, capped at 770. After 25 pieces the bar is at 750, and the 26th gives
    // 780, which is cut to 770.
    state.progress = std::min(state.progress + kDiskProgressStep, kDiskProgressTop);
    if (state.summaryMarker) {
        state.progress = kDiskProgressTop;
        state.finished = true;
        act.showSummary = true;
    }
    act.setProgress = true;
    act.progress = state.progress;
    return act;
}

DiskOutputActions DiskOutputEnded(unsigned long exitCode, DiskOutputState& state)
{
    DiskOutputActions act;
    if (state.action == kDiskNone) return act;
    // The end always finishes the run and asks for the summary again, even if a marker showed it
    // already, so the summary includes all the output.
    state.finished = true;
    state.progress = kDiskProgressTop;
    act.setProgress = true;
    act.progress = state.progress;
    if (exitCode == kDiskToolNotFound) act.missingTool = true;
    else act.showSummary = true;
    return act;
}

std::string DiskTrim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t a = text.find_first_not_of(blanks);
    // A text made only of blanks yields an empty string.
    if (a == std::string::npos) return std::string();
    size_t b = text.find_last_not_of(blanks);
    return text.substr(a, b - a + 1);
}

std::string DiskSummaryText(const DiskOutputState& state, const DiskSummaryTexts& texts, const std::string& drive,
                            const std::string& windowText)
{
    switch (state.action) {
    case kDiskCheck: return DoneText(texts.checkDone, drive, windowText);
    case kDiskDefragment: return DoneText(texts.defragDone, drive, windowText);
    case kDiskAnalyse: break;
    default: return std::string();
    }
    // An analysis without the tool's end text falls back to the same form as the other two
    // actions.
    if (!state.summaryMarker) return DoneText(texts.analysisDone, drive, windowText);
    std::string text = DiskTrim(windowText);
    size_t at = text.find("Analysis");
    if (at != std::string::npos) text.erase(0, at);
    // The report runs to the end of the free-space line, so its value is part of it.
    std::string report;
    at = text.find("Free space fragmentation");
    if (at != std::string::npos) {
        size_t end = text.find_first_of("\r\n", at);
        // Without the "Free space fragmentation" line the report stays empty.
        report = text.substr(0, end == std::string::npos ? text.size() : end);
    }
    std::string advice;
    at = text.find("You");
    if (at != std::string::npos) advice = text.substr(at);
    // Either part may be empty. The advice, which runs from "You" to the end, comes first, then
    // the report.
    return DiskTrim(advice) + "\n" + DiskTrim(report);
}

std::string DiskMissingToolText(const DiskOutputState& state, const DiskSummaryTexts& texts)
{
    // Only the first "%s" is replaced; a pattern without one is returned unchanged.
    return Format1(texts.toolMissing, DiskToolName(state.action));
}
