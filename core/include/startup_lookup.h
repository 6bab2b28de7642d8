// The start-up command reader (startup_command.h) against the real system: environment variables
// from this process, files from the disk, bare names from the system folders and PATH.
#pragma once

#include "core_api.h"
#include "fw/cstring.h"
#include "startup_command.h"

class VLT_CORE_API CStartupLookup : public startup::ICommandLookup {
public:
    // ExpandEnvironmentStringsA, into a buffer as long as the expansion needs (up to 32767
    // characters; longer is "cannot be expanded").
    bool Expand(const std::string& text, std::string& expanded) override;
    // GetFileAttributesA: a file (not a folder); kDenied when the system answers "access denied".
    startup::FileState FileAt(const std::string& path) override;
    // The system folder, the 16-bit system folder, the Windows folder, then each folder of PATH.
    startup::FileState FindBareName(const std::string& name) override;
};

// The verdict on a start-up command read against the real system.
VLT_CORE_API startup::Verdict StartupCommandVerdict(const CString& command);
