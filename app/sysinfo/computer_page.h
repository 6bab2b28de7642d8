// CTopicItemDlg_Status_Computer: the computer page of System information. It opens with an empty
// report box; "Actualizar" gathers the computer report and shows its text (sections that could not
// be read are marked in the text, so a failing step never leaves the box blank).
#pragma once

#include "page_base.h"

class CTopicItemDlg_Status_Computer : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Status_Computer(IVeltraMainWindow* mainWnd);
    BOOL OnInitDialog() override;
    // Gathers the report and puts its text into the box.
    void Refresh();

protected:
    BOOL OnPageCommand(UINT id, UINT code) override;
};
