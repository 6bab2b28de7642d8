// The gallery window: a skinned dialog that makes every registered slot. With "--manifest PATH" it
// writes, once everything is up, one line per slot: name and its rectangle on the screen.
#include "gallery.h"
#include "skinable_dialog.h"

#include "fw/app.h"
#include <cstdio>
#include <string>

std::vector<GallerySlot>& GallerySlots()
{
    static std::vector<GallerySlot> slots;
    return slots;
}

namespace {

const UINT WM_GALLERY_READY = WM_APP + 1;

class CGalleryDlg : public CSkinableDialog, public CGalleryHost {
public:
    explicit CGalleryDlg(std::string manifest) : CSkinableDialog(IDD_GALLERY), m_manifest(std::move(manifest)) {}

    ~CGalleryDlg() override { DeleteObject(m_panelBrush); }

    CWnd& Window() override { return *this; }
    UINT NextId() override { return m_nextId++; }

    BOOL OnInitDialog() override
    {
        CSkinableDialog::OnInitDialog();
        SetWindowText(VLT_GALLERY_TITLE);
        LoadBitmap(IDB_GALLERY_SKIN, RGB(0, 255, 0), 0x080808);
        SetWindowPos(m_hWnd, HWND_TOPMOST, 40, 24, 0, 0, SWP_NOSIZE);
        for (const GallerySlot& s : GallerySlots()) m_controls.push_back(s.make(*this, s.rect));
        PostMessage(WM_GALLERY_READY);
        return TRUE;
    }

protected:
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override
    {
        if (msg == WM_GALLERY_READY) {
            // Controls that move when shown (the sliding panel) have had their turn: the messages they
            // posted are handled before this one, which was posted last.
            WriteManifest();
            result = 0;
            return TRUE;
        }
        if (msg == WM_CTLCOLORSTATIC) {
            // Static controls that ask (the hyperlink) stand on the light panels of the skin.
            SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
            result = reinterpret_cast<LRESULT>(m_panelBrush);
            return TRUE;
        }
        return CSkinableDialog::OnMessage(msg, w, l, result);
    }

private:
    void WriteManifest()
    {
        if (m_manifest.empty()) return;
        std::string temp = m_manifest + ".tmp";
        FILE* f = fopen(temp.c_str(), "w");
        if (!f) return;
        const std::vector<GallerySlot>& slots = GallerySlots();
        for (size_t i = 0; i < slots.size(); ++i) {
            RECT r{};
            if (m_controls[i] && m_controls[i]->m_hWnd) ::GetWindowRect(m_controls[i]->m_hWnd, &r);
            fprintf(f, "%s %ld %ld %ld %ld\n", slots[i].name, r.left, r.top, r.right, r.bottom);
        }
        fclose(f);
        MoveFileExA(temp.c_str(), m_manifest.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    std::string m_manifest;
    HBRUSH m_panelBrush = CreateSolidBrush(RGB(0xF9, 0xF9, 0xF9));
    std::vector<std::unique_ptr<CWnd>> m_controls;
    UINT m_nextId = 5000;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    std::string args = cmdLine ? cmdLine : "";
    std::string manifest;
    size_t at = args.find("--manifest ");
    if (at != std::string::npos) {
        manifest = args.substr(at + 11);
        while (!manifest.empty() && (manifest.front() == ' ' || manifest.front() == '"')) manifest.erase(0, 1);
        while (!manifest.empty() && (manifest.back() == ' ' || manifest.back() == '"')) manifest.pop_back();
    }
    CGalleryDlg dlg(manifest);
    dlg.DoModal();
    return 0;
}
