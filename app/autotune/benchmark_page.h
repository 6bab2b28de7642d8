// CTopicItemDlg_Report_Benchmark: the benchmark report page of Maintenance, reached from AutoTune's
// "Banco de pruebas" item; its back button returns to AutoTune. It shows the report that AutoTune's
// tuning pass writes beside the program ("FeedbackSystem\results.html") in the browser control, and
// where the browser cannot be created or cannot show the file, the same report as text in a
// read-only box.
#pragma once

#include "page_base.h"
#include "web_browser.h"

// The text of an HTML report for a plain text box: the head is left out, list items, headings and
// paragraphs end a line (CR LF), items of class "sub" are indented, entities are decoded.
CString HtmlReportToText(const CString& html);

class CTopicItemDlg_Report_Benchmark : public CTopicItemDlg {
public:
    explicit CTopicItemDlg_Report_Benchmark(IVeltraMainWindow* mainWnd);
    // Shows the report file as it is now (the page reloads it whenever it is shown).
    void LoadReport();
    // The report's path: the folder of the main window's module + "\FeedbackSystem\results.html".
    CString ReportPath() const;

protected:
    // The browser (or the text box where it is missing) that shows the report.
    void OnFirstShow() override;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

private:
    void ShowText(const CString& text);

    CWebBrowser2 m_browser;
    CEdit m_editText;
    HFONT m_font = nullptr;
};
