// Fuzzes the disk page's output handling: the first byte picks the action, then each piece is a
// length byte and that many bytes of output. Whatever the cut, the handling must find exactly the
// markers that the whole output holds, keep the progress within the bar, keep only a few bytes
// between pieces, and compose its summaries.
//   clang++ -std=c++17 -fsanitize=fuzzer,address,undefined -I app/tools \
//     tests/fuzz/fuzz_disk_output.cpp app/tools/disk_output.cpp -o fuzz_disk_output
//   ./fuzz_disk_output tests/fuzz/corpus/disk_output
#include "disk_output.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool Has(const std::string& text, const char* marker) { return text.find(marker) != std::string::npos; }
void Require(bool ok)
{
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const DiskAction action = static_cast<DiskAction>(1 + data[0] % 3);
    DiskOutputState state;
    DiskOutputStart(action, state);
    std::string whole;
    size_t at = 1;
    while (at < size) {
        size_t n = data[at++];
        if (n > size - at) n = size - at;
        const std::string piece(reinterpret_cast<const char*>(data + at), n);
        at += n;
        whole += piece;
        DiskOutputActions a = DiskOutputPiece(piece, state);
        Require(state.progress >= 0 && state.progress <= kDiskProgressTop);
        Require(!a.setProgress || a.progress == state.progress);
        Require(state.carry.size() < 23);
    }
    if (action == kDiskCheck) {
        Require(state.summaryMarker == Has(whole, "available on disk"));
        if (!state.summaryMarker) {
            const int stage = Has(whole, "(stage 3 of 3)") ? 3 : (Has(whole, "(stage 2 of 3)") ? 2 : 0);
            Require(state.stage == stage);
        }
    } else if (action == kDiskAnalyse) {
        Require(state.summaryMarker == Has(whole, "defragment this volume."));
    } else {
        Require(!state.summaryMarker);
    }
    DiskSummaryTexts texts;
    texts.checkDone = "check";
    texts.analysisDone = "analysis";
    texts.defragDone = "defrag";
    texts.toolMissing = "missing %s";
    const unsigned long code = whole.size() % 2 ? kDiskToolNotFound : 0;
    DiskOutputActions end = DiskOutputEnded(code, state);
    Require(end.missingTool == (code == kDiskToolNotFound) && end.showSummary != end.missingTool);
    Require(state.progress == kDiskProgressTop);
    const std::string summary = DiskSummaryText(state, texts, "C", whole);
    // The analysis summary takes two parts of the output, which may overlap.
    Require(summary.size() <= 2 * whole.size() + 16);
    Require(DiskMissingToolText(state, texts) == std::string("missing ") + DiskToolName(action));
    return 0;
}
