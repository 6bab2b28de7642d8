// The control gallery: one skinned window showing every control of the UI library. Each control
// comes from a slot, registered by any source file of this folder with VLT_GALLERY_SLOT: a factory
// that makes the control and the rectangle (client coordinates of the gallery) where it stands.
// The UI test captures the window and checks that no slot is blank.
#pragma once

#include "fw/wnd.h"
#include <memory>
#include <vector>

class CGalleryHost {
public:
    virtual ~CGalleryHost() = default;
    // The gallery window, parent of the controls.
    virtual CWnd& Window() = 0;
    // A fresh control id.
    virtual UINT NextId() = 0;
};

// Makes the control in rect (client coordinates of the gallery) and returns it; the gallery owns it.
// A slot whose control is a window of its own (a sliding panel) returns that window: its place on the
// screen is what the test checks.
typedef std::unique_ptr<CWnd> (*GalleryFactory)(CGalleryHost& host, const RECT& rect);

struct GallerySlot {
    const char* name;
    RECT rect;
    GalleryFactory make;
};

std::vector<GallerySlot>& GallerySlots();

struct GalleryRegistration {
    GalleryRegistration(const char* name, RECT rect, GalleryFactory make) { GallerySlots().push_back({name, rect, make}); }
};

#define VLT_GALLERY_CONCAT2(a, b) a##b
#define VLT_GALLERY_CONCAT(a, b) VLT_GALLERY_CONCAT2(a, b)
// VLT_GALLERY_SLOT("name", left, top, right, bottom, factory);
#define VLT_GALLERY_SLOT(name, l, t, r, b, factory) \
    static GalleryRegistration VLT_GALLERY_CONCAT(g_gallerySlot, __LINE__)(name, RECT{l, t, r, b}, factory)

#include "gallery_res.h"

// The gallery's window title, by which the test finds it.
#define VLT_GALLERY_TITLE "Galería de controles de Veltra"
