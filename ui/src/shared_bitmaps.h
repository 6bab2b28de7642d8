// Bitmap resources shared by the controls that show them: each resource is loaded once (as a DIB
// section) however many buttons use it, and freed when the last of them lets it go. The back button
// alone is on some thirty pages, four states each.
#pragma once

#include "fw/fwdefs.h"

namespace vltui {

// The bitmap resource id of module, loaded on first use; null when it cannot be loaded. Each
// successful call is matched by one ReleaseSharedBitmap. The bitmap is read-only to its users.
HBITMAP AcquireSharedBitmap(HMODULE module, UINT id);
// Lets go of a bitmap from AcquireSharedBitmap (null is ignored); the last release deletes it.
void ReleaseSharedBitmap(HBITMAP bitmap);
// How many bitmaps are loaded now (for tests).
int SharedBitmapCount();

}  // namespace vltui
