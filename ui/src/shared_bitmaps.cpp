/*
 * Loads each (module, id) bitmap resource once and counts its users. AcquireSharedBitmap either
 * counts one more user of a listed bitmap or loads a DIB section and lists it with one user.
 * ReleaseSharedBitmap finds the entry by handle, counts it down, and deletes both the bitmap and
 * the entry when the count reaches zero.
 */
#include "shared_bitmaps.h"

#include <vector>

namespace vltui {

namespace {

struct CShared {
    HMODULE module;
    UINT id;
    HBITMAP bitmap;
    int users;
};

// The controls live on the UI thread; the list is small (a few dozen distinct bitmaps).
std::vector<CShared>& Shared()
{
    static std::vector<CShared> shared;
    return shared;
}

}  // namespace

HBITMAP AcquireSharedBitmap(HMODULE module, UINT id)
{
    for (CShared& s : Shared()) {
        if (s.module == module && s.id == id) {
            ++s.users;
            return s.bitmap;
        }
    }
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // A failed load lists nothing, so a later call tries again.
    if (!bitmap) return nullptr;
    Shared().push_back(CShared{module, id, bitmap, 1});
    return bitmap;
}

void ReleaseSharedBitmap(HBITMAP bitmap)
{
    if (!bitmap) return;
    std::vector<CShared>& shared = Shared();
    for (size_t i = 0; i < shared.size(); ++i) {
        if (shared[i].bitmap != bitmap) continue;
        if (--shared[i].users == 0) {
            DeleteObject(bitmap);
            shared.erase(shared.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

int SharedBitmapCount() { return static_cast<int>(Shared().size()); }

}  // namespace vltui
