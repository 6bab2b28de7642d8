// The disk tools' console output as it reaches the output window: pieces of up to 255 bytes of
// whatever the program printed, one after another, each changing the window's text.
#include "console_output.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the counter the state starts from; the rest is the output, cut into
    // pieces at each zero byte (as the reader hands over zero-terminated pieces) and every 255 bytes.
    if (size == 0) return 0;
    CConsoleOutputState state;
    state.nCounter = data[0] % 102;
    CString text = "Comprobando C:\r\n";
    const std::string output(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\0', at);
        if (end == std::string::npos) end = output.size();
        if (end - at > 255) end = at + 255;
        const std::string piece = output.substr(at, end - at);
        at = end < output.size() && output[end] == '\0' ? end + 1 : end;

        CConsoleEditArray edits;
        CConsoleOutputState planned = state;
        PlanConsolePiece(text, piece.c_str(), planned, edits);
        for (const CConsoleEdit& e : edits) {
            if (!e.bClear) FUZZ_CHECK(e.nStart >= 0 && e.nEnd >= e.nStart);
        }
        const CString next = HandleConsolePiece(text, piece.c_str(), state);
        FUZZ_CHECK(next == ApplyConsoleEdits(text, edits));
        FUZZ_CHECK(state.nCounter >= 0 && state.nCounter <= 101);
        text = next;
    }
    return 0;
}
