// What the benchmarks that start programs share: the folder they run in and a millisecond clock.
#pragma once

#include <windows.h>

#include <string>

// The folder of the running benchmark, where the programs it starts are too.
inline std::string ProgramDir()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    return p.substr(0, p.find_last_of('\\'));
}

// Milliseconds of the performance counter.
inline double Now()
{
    static LARGE_INTEGER f{};
    if (!f.QuadPart) QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}
