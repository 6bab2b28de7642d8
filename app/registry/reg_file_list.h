// The list of the files a registry fix copied into its backup folder, so that the undo puts each
// one back where it was. The backup writes it; the undo reads it (both in reg_parse.cpp, which has
// no Win32 calls).
#pragma once

#include <string>
#include <vector>

// The file's name inside the backup's folder of copies.
#define REGFIX_FILE_LIST "Files.txt"

namespace regimport {

// The list of files a backup copied, beside the copies: one line per file,
// "copy"="original path", the copy relative to the backup's folder, both quoted as above.
struct FileCopy {
    std::string copy;
    std::string original;
};
std::string FormatFileList(const std::vector<FileCopy>& files);
// false (and the line) when a line is not of that form or a copy's path leaves the folder
// (empty, absolute, or with a ".." part).
bool ParseFileList(const std::string& text, std::vector<FileCopy>& files, int& badLine);

}  // namespace regimport
