// What the title pages, which belong to the host, ask of the main window beyond what every page may
// (page_base.h): AutoTune's runs, the navigation lock, the tray animation and the other title pages.
#pragma once

#include "page_base.h"

struct CAutoTuneAnalysis;
class CTopicTitleDlg_Report;

class IVeltraHost : public IVeltraMainWindow {
public:
    // AutoTune: phase 0 (the analysis, after settings snapshot 99) or 1 (the tuning pass) on the
    // main window's AutoTune worker, under the busy guard; the navigation stays locked until its
    // result arrives. False when it could not start (another job runs: the user was told which).
    virtual bool StartAutoTune(int phase, const CAutoTuneAnalysis& analysis) = 0;
    virtual bool IsAutoTuneRunning() const = 0;
    // Locks or frees the topic buttons (all but AutoTune), the help button and AutoTune's start button.
    virtual void SetNavigationEnabled(bool enabled) = 0;
    // Tray animation: may be asked for from any thread.
    virtual void StartTrayAnimation() = 0;
    virtual void StopTrayAnimation() = 0;
    // The title page of a topic, and the Maintenance one by its type (null when it could not be
    // made); a page the main window left for later is made when it is asked for.
    virtual CVeltraPageDlg* GetTitlePage(int topic) = 0;
    virtual CTopicTitleDlg_Report* GetReportPage() = 0;
};
