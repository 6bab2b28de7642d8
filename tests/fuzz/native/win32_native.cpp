// Byte-wise stand-ins for the Win32 calls that the plain-logic sources make, for the native
// sanitizer build. Case folding follows Windows-1252; there are no resources and no counters.
#include <windows.h>

#include "fw/app.h"

namespace {

unsigned char Upper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char Lower1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

}  // namespace

int lstrcmpiA(const char* a, const char* b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q) {
        const unsigned char x = Lower1252(*p), y = Lower1252(*q);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

DWORD CharUpperBuffA(char* text, DWORD length)
{
    for (DWORD i = 0; i < length; ++i) text[i] = static_cast<char>(Upper1252(static_cast<unsigned char>(text[i])));
    return length;
}

DWORD CharLowerBuffA(char* text, DWORD length)
{
    for (DWORD i = 0; i < length; ++i) text[i] = static_cast<char>(Lower1252(static_cast<unsigned char>(text[i])));
    return length;
}

int LoadStringA(HINSTANCE, UINT, char* buffer, int size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
}

// Characters of Latin-1 pass as themselves; anything else becomes '?', as a conversion to the
// code page without a best fit does.
int WideCharToMultiByte(UINT, DWORD, const wchar_t* wide, int wideCount, char* text, int size, const char*, BOOL* usedDefault)
{
    if (!wide || wideCount < 0) return 0;
    if (usedDefault) *usedDefault = FALSE;
    if (size == 0) return wideCount;
    if (!text || size < wideCount) return 0;
    for (int i = 0; i < wideCount; ++i) {
        const unsigned long c = static_cast<unsigned long>(wide[i]);
        if (c > 0xFF && usedDefault) *usedDefault = TRUE;
        text[i] = c > 0xFF ? '?' : static_cast<char>(c);
    }
    return wideCount;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER*) { return FALSE; }
BOOL QueryPerformanceCounter(LARGE_INTEGER*) { return FALSE; }

HINSTANCE AfxGetResourceHandle() { return nullptr; }
