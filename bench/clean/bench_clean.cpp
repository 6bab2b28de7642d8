// What the junk cleaner costs over the plainest deletion. A tree of small files in nested folders is
// generated in the Windows temporary folder (C:\TEMP); the cleaner empties it as target 2 (its
// walk, the link checks, the \\?\ paths, the per-entry report and the count of what stayed), and
// in the same run a raw FindFirstFile/DeleteFile/RemoveDirectory loop empties the same tree built
// anew. The preview is set against a raw enumeration that adds up the same sizes the same way.
// Printed: each run's times and ratios, then the medians (targets: clean / raw <= 1.25).
#include "fw/clock.h"
#include "junk_cleaner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// fan folders per level, depth levels, files small files (64…575 bytes) in every folder.
int Build(const std::string& folder, int fan, int depth, int files, unsigned long long& bytes)
{
    int made = 0;
    for (int i = 0; i < files; ++i) {
        std::string path = folder + "\\f" + std::to_string(i) + ".tmp";
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        std::string data(64 + (i * 37) % 512, 'j');
        DWORD n = 0;
        WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
        CloseHandle(h);
        bytes += n;
        ++made;
    }
    if (depth == 0) return made;
    for (int d = 0; d < fan; ++d) {
        std::string sub = folder + "\\d" + std::to_string(d);
        CreateDirectoryA(sub.c_str(), nullptr);
        made += Build(sub, fan, depth - 1, files, bytes);
    }
    return made;
}

// The raw loop: what any program would write to empty a folder.
void RawDelete(const std::string& folder)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!strcmp(d.cFileName, ".") || !strcmp(d.cFileName, "..")) continue;
        std::string path = folder + "\\" + d.cFileName;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RawDelete(path);
            RemoveDirectoryA(path.c_str());
        } else {
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

void RawMeasure(const std::string& folder, unsigned long long& files, unsigned long long& bytes)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!strcmp(d.cFileName, ".") || !strcmp(d.cFileName, "..")) continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RawMeasure(folder + "\\" + d.cFileName, files, bytes);
        } else {
            ++files;
            bytes += (static_cast<unsigned long long>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    CFakeClock clock;
    CClockScope scope(clock);
    CJunkCleaner cleaner;
    CString target;
    if (!cleaner.TargetFolder(JUNK_WINDOWS_TEMP, target)) {
        std::printf("no Windows temporary folder\n");
        return 1;
    }
    CreateDirectoryA(target, nullptr);
    const std::string folder = target.GetString();
    // fan 4, depth 3: 85 folders; 12 files in each: 1020 files. Each run empties such a tree
    // several times with each method, alternating (A B B A ...), so that the load of a shared
    // machine weighs on both alike; a run's ratio is that of the summed times.
    const int fan = 4, depth = 3, files = 12, rounds = 6;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> cleanRatio, previewRatio;
    for (int r = 0; r < runs; ++r) {
        double tClean = 0, tRaw = 0, tPreview = 0, tEnum = 0;
        bool same = true;
        int made = 0;
        unsigned long long bytes = 0;
        for (int k = 0; k < rounds; ++k) {
            bytes = 0;
            RawDelete(folder);
            made = Build(folder, fan, depth, files, bytes);
            const bool engineRound = (k % 4 == 0 || k % 4 == 3);  // A B B A A B
            const bool engineFirst = k % 2 == 0;
            // The preview and the raw enumeration of the same tree.
            CJunkTargetReport preview, cleaned;
            unsigned long long rawFiles = 0, rawBytes = 0;
            for (int half = 0; half < 2; ++half) {
                double t0 = Now();
                if ((half == 0) == engineFirst) {
                    cleaner.MeasureTarget(JUNK_WINDOWS_TEMP, preview);
                    tPreview += Now() - t0;
                } else {
                    RawMeasure(folder, rawFiles, rawBytes);
                    tEnum += Now() - t0;
                }
            }
            // The cleaning, or the raw loop, of this tree; the other method gets the next one.
            double t0 = Now();
            if (engineRound) {
                cleaner.CleanTarget(JUNK_WINDOWS_TEMP, cleaned);
                tClean += Now() - t0;
                same = same && cleaned.files == preview.files && cleaned.bytes == preview.bytes;
            } else {
                RawDelete(folder);
                tRaw += Now() - t0;
            }
            same = same && preview.files == rawFiles && preview.bytes == rawBytes && rawBytes == bytes;
        }
        cleanRatio.push_back(tClean / tRaw);
        previewRatio.push_back(tPreview / tEnum);
        std::printf("run %d: %d rounds of %d files (%llu bytes); clean %.3f s, raw delete %.3f s, ratio %.2f; "
                    "preview %.3f s, raw enumeration %.3f s, ratio %.2f%s\n",
                    r + 1, rounds, made, bytes, tClean, tRaw, tClean / tRaw, tPreview, tEnum, tPreview / tEnum,
                    same ? "; preview = cleaned = raw count" : " (COUNTS DIFFER)");
    }
    RawDelete(folder);
    std::printf("median clean / raw delete      %.2f (target <= 1.25)\n", Median(cleanRatio));
    std::printf("median preview / raw enumeration %.2f\n", Median(previewRatio));
    std::printf("pauses skipped by the fake clock: %lu ms\n", static_cast<unsigned long>(clock.m_slept));
    return 0;
}
