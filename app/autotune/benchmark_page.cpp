/*
 * Shows the report that AutoTune's pass writes, reloading the file each time the page is shown. It
 * tries the browser control first; when that fails, HtmlReportToText turns the file into plain
 * text for a read-only edit box. Both controls share one rectangle, and only one is visible at a
 * time. The text box's font lives until WM_DESTROY.
 */
#include "benchmark_page.h"

#include "autotune.h"
#include "resource.h"
#include "page_rules.h"
#include "work_folders.h"

#include "fw/file.h"

namespace {

const RECT kReportRect{75, 100, 575, 310};

bool StartsWithNoCase(const CString& text, int at, const char* word)
{
    int n = lstrlenA(word);
    // The bounds check comes first, so the comparison never reads past the text's end.
    return at + n <= text.GetLength() && _strnicmp(text.GetString() + at, word, n) == 0;
}

}  // namespace

CString HtmlReportToText(const CString& html)
{
    static const struct {
        const char* entity;
        char ch;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&nbsp;", ' '}};
    CString out;
    int i = 0;
    const int n = html.GetLength();
    while (i < n) {
        char ch = html[i];
        if (ch == '<') {
            int end = html.Find('>', i);
            // A '<' with no closing '>' ends the conversion, and the rest of the text is dropped.
            if (end < 0) break;
            CString tag = html.Mid(i + 1, end - i - 1);
            tag.MakeLower();
            i = end + 1;
            // Only a tag that is exactly head or style, or one with attributes after a space,
            // starts a skip. When its closing tag is missing from the text, the skip runs to the
            // end.
            if (tag == "head" || tag.Left(5) == "head " || tag == "style" || tag.Left(6) == "style ") {
                // Everything up to the closing tag stays out of the text.
                const char* closing = tag.Left(4) == "head" ? "</head>" : "</style>";
                int at = i;
                while (at < n && !StartsWithNoCase(html, at, closing)) ++at;
                i = at < n ? at + lstrlenA(closing) : n;
                continue;
            }
            // Closing tags of items, headings and paragraphs, and br, end a line. An opening h2
            // adds one more, leaving a blank line before each section heading.
            if (tag == "/li" || tag == "/h1" || tag == "/h2" || tag == "/p" || tag == "br" || tag == "br/") {
                out += "\r\n";
            } else if (tag == "h2") {
                out += "\r\n";
            } else if (tag.Left(2) == "li" && tag.Find("class=\"sub\"") >= 0) {
                out += "    ";
            }
            continue;
        }
        if (ch == '&') {
            bool decoded = false;
            for (const auto& e : kEntities) {
                // Entities match without regard to case; an unknown one leaves its '&' as plain
                // text.
                if (StartsWithNoCase(html, i, e.entity)) {
                    out += e.ch;
                    i += lstrlenA(e.entity);
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        // Line breaks in the source are dropped, so only tags break lines. Example: "<li>a &amp;
        // b</li>" gives "a & b" and CR LF.
        if (ch != '\r' && ch != '\n') out += ch;
        ++i;
    }
    // Blanks at both ends are trimmed, and exactly one CR LF ends the text.
    out.Trim();
    return out + "\r\n";
}

CTopicItemDlg_Report_Benchmark::CTopicItemDlg_Report_Benchmark(IVeltraMainWindow* mainWnd)
    : CTopicItemDlg(IDD_REPORT_BENCHMARK, mainWnd, TOPIC_AUTOTUNE,
                    CPageBanner{IDS_BENCHMARK_TITLE, 0, IDS_BENCHMARK_DESC, IDR_PNG_BANNER_AUTOTUNE})
{
}

void CTopicItemDlg_Report_Benchmark::OnFirstShow()
{
    // The report itself is read each time the page shows (WM_SHOWWINDOW, after this).
    m_browser.Create(kReportRect, this, IDC_BENCHMARK_BROWSER);
    m_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    // Created without WS_VISIBLE, so the box stays hidden until ShowText shows it.
    m_editText.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, kReportRect, this,
                      IDC_BENCHMARK_TEXT);
    if (m_font && m_editText.m_hWnd) m_editText.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
}

CString CTopicItemDlg_Report_Benchmark::ReportPath() const
{
    char module[260] = {};
    // The page is a child of the main window.
    HWND main = ::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : m_hWnd;
    // The main window's module path is tried first, then the running program's, and
    // ProgramFolder() is used when neither has a backslash.
    CString path = GetWindowModuleFileNameA(main, module, sizeof module) ? CString(module) : CString();
    if (path.IsEmpty() && GetModuleFileNameA(nullptr, module, sizeof module)) path = module;
    int slash = path.ReverseFind('\\');
    return AutoTuneReportPath(slash >= 0 ? path.Left(slash) : ProgramFolder());
}

void CTopicItemDlg_Report_Benchmark::ShowText(const CString& text)
{
    if (m_browser.m_hWnd) m_browser.ShowWindow(SW_HIDE);
    if (!m_editText.m_hWnd) return;
    m_editText.SetWindowText(text);
    m_editText.ShowWindow(SW_SHOW);
}

void CTopicItemDlg_Report_Benchmark::LoadReport()
{
    CString path = ReportPath();
    // The browser shows the file itself where it can.
    if (m_browser.m_hWnd && m_browser.IsAvailable() && m_browser.Navigate(path)) {
        if (m_editText.m_hWnd) m_editText.ShowWindow(SW_HIDE);
        m_browser.ShowWindow(SW_SHOW);
        return;
    }
    std::string html;
    // A missing or unreadable file shows the missing-report text.
    if (ReadWholeFile(path, html) == ERROR_SUCCESS) ShowText(HtmlReportToText(html));
    else ShowText(LoadStringText(IDS_AUTOTUNE_REPORT_MISSING));
}

BOOL CTopicItemDlg_Report_Benchmark::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    // A non-zero wParam means the page is being shown, not hidden; every message still goes on to
    // the base page.
    if (msg == WM_SHOWWINDOW && w) LoadReport();
    if (msg == WM_DESTROY && m_font) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}
