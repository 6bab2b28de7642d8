// A settings snapshot line, as a restore reads it from a file anyone may have edited.
#include "fuzz_check.h"
#include "snapshot_line.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

const char* TypeText(SnapshotType t)
{
    switch (t) {
    case kSnapshotBool: return "BOOL";
    case kSnapshotLong: return "LONG";
    case kSnapshotString: return "STRING";
    default: return "";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString line(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CSnapshotLine parsed;
    parsed.name = "untouched";
    SnapshotLineError error = kLineOk;
    const int ok = ParseSnapshotLine(line, parsed, &error);
    FUZZ_CHECK((ok == 1) == (error == kLineOk));
    if (!ok) {
        // A refused line leaves the caller's line as it was.
        FUZZ_CHECK(parsed.name == "untouched");
        return 0;
    }
    FUZZ_CHECK(!parsed.name.IsEmpty());
    FUZZ_CHECK(parsed.name.Find(',') < 0);
    FUZZ_CHECK(!IsBlank(parsed.name[0]) && !IsBlank(parsed.name[parsed.name.GetLength() - 1]));
    FUZZ_CHECK(parsed.type == kSnapshotBool || parsed.type == kSnapshotLong || parsed.type == kSnapshotString);
    if (parsed.type != kSnapshotString) {
        FUZZ_CHECK(!parsed.value.IsEmpty());
        for (int i = 0; i < parsed.value.GetLength(); ++i) {
            const char c = parsed.value[i];
            FUZZ_CHECK((c >= '0' && c <= '9') || (i == 0 && (c == '-' || c == '+')));
        }
    }

    // The line as a snapshot writes it reads back the same.
    const CString again = parsed.name + ", " + TypeText(parsed.type) + ", " + parsed.value;
    CSnapshotLine reread;
    FUZZ_CHECK(ParseSnapshotLine(again, reread) == 1);
    FUZZ_CHECK(reread.name == parsed.name && reread.type == parsed.type && reread.value == parsed.value);
    return 0;
}
