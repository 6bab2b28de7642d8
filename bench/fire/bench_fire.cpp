// Cost of one fire frame at the burn-in page's size, against a plain copy of the same frame buffer
// measured in the same run.
#include "dib_effects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Now()
{
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1e6 / double(freq.QuadPart);
}

}  // namespace

int main()
{
    const int w = 480, h = 200, frames = 2000, rounds = 5;
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h, 0);
    std::vector<DWORD> copy(pixels.size(), 0);
    CDIB_Routine_Fire fire;
    fire.SetSize(w, h);
    srand(1);
    for (int i = 0; i < 50; ++i) fire.Render(pixels.data(), w, h);  // warm up: the fire fills the buffer

    double bestFire = 1e30, bestCopy = 1e30;
    volatile DWORD sink = 0;
    for (int r = 0; r < rounds; ++r) {
        double t0 = Now();
        for (int i = 0; i < frames; ++i) fire.Render(pixels.data(), w, h);
        double t1 = Now();
        for (int i = 0; i < frames; ++i) {
            memcpy(copy.data(), pixels.data(), pixels.size() * sizeof(DWORD));
            sink = sink + copy[static_cast<size_t>(i) % copy.size()];
        }
        double t2 = Now();
        bestFire = (t1 - t0) / frames < bestFire ? (t1 - t0) / frames : bestFire;
        bestCopy = (t2 - t1) / frames < bestCopy ? (t2 - t1) / frames : bestCopy;
    }
    printf("fire frame: %.1f us\n", bestFire);
    printf("memcpy frame: %.1f us\n", bestCopy);
    printf("ratio: %.1f\n", bestFire / bestCopy);
    return 0;
}
