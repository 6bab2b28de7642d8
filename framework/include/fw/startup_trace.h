// Start-up timing marks for the start-up benchmark. They are off unless the environment variable
// VELTRA_STARTUP_TRACE names a file when the program starts (the benchmark sets it for the programs it
// starts; nothing else does). Then the program keeps its marks in memory on the thread that started
// and writes them to the file when asked (the main window does at its first idle moment, the
// application at exit). One line per mark, CR LF:
//   <time in ms>\t<kind>\t<name>\t<image ms so far>\t<working set KB>\t<private KB>
// kind is "mark" (a moment), "begin" or "end" (a page's creation); image ms is the time spent so far
// decoding skins and images, counted once however the decoding calls nest (CImageSpan); the last two
// are the process's memory at the mark.
// Times come from QueryPerformanceCounter, which all processes share, so the benchmark can set them
// against the moment it started the program.
#pragma once

#include "fw/fwdefs.h"

namespace VltTrace {

// Whether marks are kept (read once from the environment, or set by Start).
VLT_FW_API bool Enabled();
VLT_FW_API void Mark(const char* name);
VLT_FW_API void Begin(const char* name);
VLT_FW_API void End(const char* name);
// Appends the marks kept so far to the file and forgets them; nothing when none are kept.
VLT_FW_API void Flush();

// Keeps marks for the calling thread and writes them to path (for tests; the program reads the
// environment instead); Stop forgets the marks and keeps none from then on.
VLT_FW_API void Start(const char* path);
VLT_FW_API void Stop();
// The time source in ms (nullptr: QueryPerformanceCounter) and the memory source (nullptr: the
// process's own figures), so tests give fixed values.
VLT_FW_API void SetTimeSource(double (*now)());
VLT_FW_API void SetMemorySource(void (*memory)(SIZE_T* workingSet, SIZE_T* privateBytes));

// Time spent decoding a skin or an image: the outermost span on the tracing thread counts.
class VLT_FW_API CImageSpan {
public:
    CImageSpan();
    ~CImageSpan();
    CImageSpan(const CImageSpan&) = delete;
    CImageSpan& operator=(const CImageSpan&) = delete;

private:
    double m_start = 0;
    bool m_counted = false;
    bool m_outer = false;
};

}  // namespace VltTrace
