// Text rules for the file paths that registry data names, as plain functions of the text: no
// registry and no files, so any text can be fed to them.
#pragma once

#include "core_api.h"
#include "fw/cstring.h"

namespace regpath {

// A type library's recorded path may end in a resource index ("...\name.dll\2"): true, with the
// path before the index in file, when the text after the last backslash is digits alone and a
// non-empty path comes before it.
VLT_CORE_API bool EndsInResourceIndex(const CString& path, CString& file);

}  // namespace regpath
