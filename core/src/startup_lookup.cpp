/*
 * Works out whether the program that a startup command names can be found on disk. StateOfPath
 * sorts a path into found, missing or denied from its file attributes, and InFolder joins a folder
 * to a name. CStartupLookup gives startup::ResolveStartupCommand three lookups: environment
 * expansion, a check of a full path, and a search for a bare name. The bare-name search tries the
 * system directory, the Windows "system" folder, the Windows directory and then each PATH folder,
 * in that order. StartupCommandVerdict builds a lookup for each call and returns only the verdict
 * of the resolution.
 */
#include "startup_lookup.h"

#include <vector>

namespace {

// Upper bound on sizes taken from the environment calls: an expansion that needs more than
// kMaxExpansion + 1 characters, or a PATH longer than that, is treated as failure and not as a
// size to allocate.
const DWORD kMaxExpansion = 32767;

// Empty paths and paths over startup::kMaxPathChars count as missing without touching the disk.
// Only a failed attribute read whose error is access denied gives kDenied; any other error counts
// as missing. A directory also counts as missing, so a folder that carries the command's name
// never matches.
startup::FileState StateOfPath(const std::string& path)
{
    if (path.empty() || path.size() > startup::kMaxPathChars) return startup::FileState::kMissing;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_ACCESS_DENIED ? startup::FileState::kDenied : startup::FileState::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? startup::FileState::kMissing : startup::FileState::kFound;
}

// An empty folder gives an empty path, which StateOfPath reports as missing. A separator is added
// only when the folder lacks one: "C:\\Tools" and "a.exe" give "C:\\Tools\\a.exe", while "C:/x/"
// is kept as it is.
std::string InFolder(std::string folder, const std::string& name)
{
    if (folder.empty()) return std::string();
    if (folder[folder.size() - 1] != '\\' && folder[folder.size() - 1] != '/') folder += '\\';
    return folder + name;
}

}  // namespace

// ExpandEnvironmentStringsA returns the characters it needs, terminator included. A first try with
// 520 bytes and a 600-character result returns 601, so the buffer grows to 602 and the second try
// fits. A zero answer, an oversize answer or three short buffers in a row (the environment
// changing between calls) all give false, and expanded is left untouched.
bool CStartupLookup::Expand(const std::string& text, std::string& expanded)
{
    std::vector<char> buffer(MAX_PATH * 2);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD n = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0 || n > kMaxExpansion + 1) return false;
        // An answer no larger than the buffer means the whole result, terminator included, was
        // written.
        if (n <= buffer.size()) {
            expanded.assign(buffer.data());
            return true;
        }
        // The answer is the size needed, terminating zero included.
        buffer.assign(n + 1, 0);
    }
    return false;
}

startup::FileState CStartupLookup::FileAt(const std::string& path) { return StateOfPath(path); }

// The first folder that holds the name wins. A folder that refuses access is remembered, so the
// result is kDenied only when no folder has the file and at least one refused.
startup::FileState CStartupLookup::FindBareName(const std::string& name)
{
    std::vector<std::string> folders;
    char buffer[MAX_PATH + 1];
    // These calls return the length without the terminator, or the size needed when the buffer is
    // too small, so only results under MAX_PATH are taken as complete paths.
    UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders.push_back(buffer);
    n = GetWindowsDirectoryA(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        folders.push_back(InFolder(buffer, "system"));
        folders.push_back(buffer);
    }
    // The sizing call counts the terminator; the filling call does not. got <= size confirms that
    // the value fit. If PATH grew between the two calls, the whole PATH search is skipped.
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size > 0 && size <= kMaxExpansion + 1) {
        std::vector<char> path(size + 1, 0);
        const DWORD got = GetEnvironmentVariableA("PATH", path.data(), size + 1);
        if (got > 0 && got <= size) {
            std::string list(path.data(), got);
            std::size_t start = 0;
            // Allowing start to equal the size visits a trailing empty piece: "a;" gives "a", then
            // "" at start 2, then start 3 ends the loop. Empty pieces, such as those from ";;",
            // are dropped.
            while (start <= list.size()) {
                std::size_t end = list.find(';', start);
                if (end == std::string::npos) end = list.size();
                std::string folder = list.substr(start, end - start);
                // A folder of PATH may be written in quotes.
                if (folder.size() >= 2 && folder[0] == '"' && folder[folder.size() - 1] == '"')
                    folder = folder.substr(1, folder.size() - 2);
                if (!folder.empty()) folders.push_back(folder);
                start = end + 1;
            }
        }
    }
    bool denied = false;
    for (const std::string& folder : folders) {
        const startup::FileState state = StateOfPath(InFolder(folder, name));
        if (state == startup::FileState::kFound) return state;
        if (state == startup::FileState::kDenied) denied = true;
    }
    return denied ? startup::FileState::kDenied : startup::FileState::kMissing;
}

startup::Verdict StartupCommandVerdict(const CString& command)
{
    CStartupLookup lookup;
    return startup::ResolveStartupCommand(command.GetString(), static_cast<std::size_t>(command.GetLength()), lookup)
        .verdict;
}
