// CVeltraAboutDlg: the about box, with the product title and build and links to the maker's sales
// and support pages.
#pragma once

#include "label.h"
#include "fw/handles.h"
#include "fw/wnd.h"

// The maker's pages that the program opens.
extern const char* const kVeltraHomePage;     // home page (tray menu, about box sales link)
extern const char* const kVeltraSupportPage;  // online help and support

// Opens one of the maker's pages in the default browser (shown maximised).
void OpenMakerPage(const char* url);

class CVeltraAboutDlg : public CDialog {
public:
    explicit CVeltraAboutDlg(CWnd* parent);
    ~CVeltraAboutDlg() override;
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override;

private:
    CLabel m_lblSales;
    CLabel m_lblSupport;
    CFontHandle m_titleFont;
};
