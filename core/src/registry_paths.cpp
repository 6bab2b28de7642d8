/*
 * Checks that the text after a path's last backslash is a nonempty run of digits, and then returns
 * the part before it.
 */
#include "registry_paths.h"

namespace regpath {

bool EndsInResourceIndex(const CString& path, CString& file)
{
    int slash = path.ReverseFind('\\');
    if (slash <= 0 || slash == path.GetLength() - 1) return false;
    for (int i = slash + 1; i < path.GetLength(); ++i) {
        if (path[i] < '0' || path[i] > '9') return false;
    }
    file = path.Left(slash);
    return true;
}

}  // namespace regpath
