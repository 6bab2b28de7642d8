// Controls that show changing numbers: a scrolling strip chart (CLineChartCtrl), a shaded progress
// bar with an indeterminate mode (CMacProgressCtrl) and a graph of one network interface's traffic
// (CNetTrafficButton) read from the system's performance data (CNetTrafficReader).
#pragma once

#include "fw/worker.h"

#include "ui_api.h"
#include "fw/carray.h"
#include "fw/controls.h"
#include "fw/handles.h"
#include "perf_data.h"

// ---------------------------------------------------------------------------------------------
// Strip chart

struct CLineChartItem {
    COLORREF m_crColor = 0;
    UINT m_nLower = 0;
    UINT m_nUpper = 100;
    UINT m_nPos = 0;       // current value
    UINT m_nOldPos = 0;    // value of the step before
};

// The y coordinate of value v in a chart `height` pixels high showing lower…upper (0 at the top
// for the upper bound); a series without range lies on the bottom line.
VLT_UI_API int LineChartY(int height, UINT lower, UINT upper, UINT v);

class VLT_UI_API CLineChartCtrl : public CStatic {
public:
    CLineChartCtrl();
    ~CLineChartCtrl() override;

    // Appends a series; always 1.
    int Add(COLORREF color, UINT lower, UINT upper);
    // Stores value (clamped to the series' bounds) as the current value of series index; returns the
    // value it replaces, or 0 for an index past the end.
    UINT SetPos(int index, UINT value);
    // Draws one step (DrawSpike) and repaints.
    void Go();
    void DrawSpike();

    int GetItemCount() const { return m_items.GetSize(); }
    const CLineChartItem& GetItem(int index) const { return m_items[index]; }
    // The picture kept between paints (null before the first step).
    HDC GetPictureDC() const { return m_dcPicture; }

    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void EnsurePicture();
    void FreePicture();
    void Paint(HDC dc);

    CArray<CLineChartItem, const CLineChartItem&> m_items;
    HDC m_dcPicture = nullptr;
    CBitmapHandle m_bmPicture;
    HGDIOBJ m_bmOld = nullptr;
    SIZE m_sizePicture{0, 0};
    BOOL m_bGridStep = FALSE;
};

// ---------------------------------------------------------------------------------------------
// Shaded progress bar

// Shades of a base colour: lighter adds 51 to each channel that stays below 256, darker takes 51
// from each channel that is at least 51.
VLT_UI_API COLORREF MacLightenColor(COLORREF cr);
VLT_UI_API COLORREF MacDarkenColor(COLORREF cr);

struct CMacShades {
    COLORREF crLight1, crLight2, crLight3, crDark1, crDark2;
};
VLT_UI_API CMacShades MacShadesOf(COLORREF base);
// Per-channel midpoint of two colours.
VLT_UI_API COLORREF MacMidColor(COLORREF a, COLORREF b);

class VLT_UI_API CMacProgressCtrl : public CProgressCtrl {
public:
    enum { IDT_INDETERMINATE = 100, INDETERMINATE_MS = 25, FRAME_COUNT = 20 };

    CMacProgressCtrl();
    ~CMacProgressCtrl() override;

    void SetColor(COLORREF crColor);
    COLORREF GetColor() const { return m_crColor; }
    void SetIndeterminate(BOOL bIndeterminate = TRUE);
    BOOL GetIndeterminate() const { return m_bIndeterminate; }
    void SetSmooth(BOOL bSmooth = TRUE);
    void SetBarBitmap(UINT nBitmapID);
    void SetIntervalWidth(int nWidth);
    void SetSleepFactor(int nFactor) { m_nSleepFactor = nFactor; }
    void SetBorder(BOOL bBorder = TRUE);
    void EnableSmoothBitmap(BOOL bEnable = TRUE);

    const CMacShades& GetShades() const { return m_shades; }
    COLORREF GetBorderMid() const { return m_crBorderMid; }
    int GetFrameIndex() const { return m_nIndOffset; }

    void Draw(HDC dc);
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void MakePens();
    void DeletePens();
    void DrawBar(HDC dc, const RECT& bar, BOOL vertical);
    void OnIndeterminateTick();

    COLORREF m_crColor;
    CMacShades m_shades{};
    COLORREF m_crBorderDark;   // COLOR_3DDKSHADOW
    COLORREF m_crBorderLight;  // COLOR_BTNSHADOW
    COLORREF m_crBorderMid;
    CGdiObject<HPEN> m_penColor, m_penLight1, m_penLight2, m_penLight3;
    CGdiObject<HPEN> m_penDark1, m_penDark2, m_penBorderDark, m_penBorderMid;
    BOOL m_bIndeterminate = FALSE;
    int m_nIndOffset = 0;
    int m_nIntervalWidth = 1;
    int m_nSleepFactor = 0;
    BOOL m_bSmooth = TRUE;
    BOOL m_bBorder = TRUE;
    BOOL m_bSmoothBitmap = FALSE;
    CBitmapHandle m_barBitmap;
};

// ---------------------------------------------------------------------------------------------
// Performance data

// Reads the network-interface object from HKEY_PERFORMANCE_DATA and turns the byte counters into
// rates. Under systems that give no performance data (Wine gives an empty block) it finds nothing.
// What one reading of an interface's traffic gave.
enum {
    TRAFFIC_RATE = 0,      // a rate: the counter rose by that much per second since the reading before
    TRAFFIC_FIRST = 1,     // no rate yet: the first reading, or the interface is not in this block
    TRAFFIC_NO_DATA = 2,   // the system gives no network performance data at all
};

class VLT_UI_API CNetTrafficReader {
public:
    // Where the raw blocks come from (ReadBlock unless replaced, as tests do with recorded blocks).
    typedef LONG (*BLOCKSOURCEFN)(CArray<BYTE, BYTE>& buf);
    // Replaces the block source of every reader (nullptr restores ReadBlock); returns the previous one.
    static BLOCKSOURCEFN SetBlockSource(BLOCKSOURCEFN fn);

    // Loads the names of the interfaces; the number of interfaces found.
    int GetInterfaces();
    int GetInterfaceCount() const { return m_names.GetSize(); }
    CString GetInterfaceName(int n) const { return n >= 0 && n < m_names.GetSize() ? m_names[n] : CString(); }
    // The traffic of interface n in bytes per second for traffic type 0 (total), 1 (in), 2 (out):
    // FALSE when no reading is available (no data, no such interface, the first reading).
    BOOL GetTraffic(int n, int type, double& bytesPerSecond);
    // The same reading with what it gave: TRAFFIC_RATE (bytesPerSecond set), TRAFFIC_FIRST or
    // TRAFFIC_NO_DATA.
    int Read(int n, int type, double& bytesPerSecond);
    // The counter for a traffic type.
    static DWORD CounterOf(int type);

    // Reads the raw block into buf; ERROR_SUCCESS or the error. The buffer starts at 40960 bytes and
    // grows by 40960 while the system answers ERROR_MORE_DATA.
    static LONG ReadBlock(CArray<BYTE, BYTE>& buf);

private:
    CStringArray m_names;
    CString m_lastName;
    int m_lastType = -1;
    ULONGLONG m_lastValue = 0;
    LONGLONG m_lastTime = 0, m_lastFreq = 0;
    BOOL m_haveLast = FALSE;
};

// ---------------------------------------------------------------------------------------------
// Traffic graph

struct CTrafficSample {
    double value = 0;      // bytes per second
    BOOL connected = FALSE;
};

class VLT_UI_API CNetTrafficButton : public CButton {
public:
    enum { IDT_DRAW = 1, IDT_SAMPLE = 2, HISTORY = 400 };
    typedef void (*INTERFACECHANGEDFN)(int nInterface);
    // Whether the machine is online (InternetGetConnectedStateExA unless replaced).
    typedef BOOL (*CONNECTEDFN)();
    static CONNECTEDFN SetConnectedSource(CONNECTEDFN fn);

    CNetTrafficButton();
    ~CNetTrafficButton() override;

    void SetInterfaceNumber(int n);
    void SelectTrafficType(int type);
    void SetUpdateSpeed(UINT sampleMs, UINT drawMs);
    void MonitorNetwork_Start();
    void MonitorNetwork_Stop();
    void SetInterfaceNumberNotificationFunction(INTERFACECHANGEDFN fn) { m_pfnInterfaceChanged = fn; }
    void SetAdaptiveScaling(BOOL bAdaptive) { m_bAdaptive = bAdaptive; }
    void ReInit();

    // One sampling step with a reading taken elsewhere: connected says whether the machine is online,
    // available whether a reading exists. Returns TRUE when a sample was added.
    BOOL AddSample(BOOL connected, BOOL available, double bytesPerSecond);
    // One reading taken elsewhere, with what the reader said of it (TRAFFIC_...): a rate adds a
    // sample; TRAFFIC_NO_DATA puts the control into the "no data" state, which it shows instead of
    // traffic figures. Returns TRUE when a sample was added.
    BOOL AddReading(BOOL connected, int state, double bytesPerSecond);
    // One sampling step on the calling thread: the connection state and the reader.
    void Sample();
    // Whether a sample is due by the clock in use (VltTickCount): the first, then one per sampling
    // period, and never while one is still being read. Marks the start of the period when it is.
    BOOL SampleDue();
    // The timers' step: when a sample is due, reads it on a worker thread, which posts
    // WM_VLT_TRAFFIC_SAMPLED back; the window's thread never waits for the system's performance data.
    // TRUE when a worker was started.
    BOOL StartSample();
    BOOL IsSampling() const { return m_bSampling; }
    BOOL IsUnavailable() const { return m_bUnavailable; }

    int GetSampleCount() const { return m_nSamples; }
    const CTrafficSample& GetSample(int i) const { return m_history[i]; }
    double GetMaximum() const { return m_dMax; }
    const CString& GetCurrentText() const { return m_strCurrent; }
    const CString& GetMaximumText() const { return m_strMaximum; }
    const CString& GetAllText() const { return m_strAll; }
    UINT GetSamplePeriod() const { return m_nSampleMs; }
    UINT GetDrawPeriod() const { return m_nDrawMs; }
    int GetInterfaceNumber() const { return m_nInterface; }
    int GetTrafficType() const { return m_nType; }
    CNetTrafficReader& Reader() { return m_reader; }

    void Draw(HDC dc);
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;

protected:
    void PreSubclassWindow() override;
    void ShowInterfaceMenu(POINT screenPt);
    void WaitForWorker();

    CNetTrafficReader m_reader;
    int m_nInterface = 0;
    int m_nType = 0;
    CTrafficSample m_history[HISTORY];
    int m_nSamples = 0;
    double m_dMax = 0;
    double m_dCurrent = 0;
    CString m_strCurrent;
    CString m_strMaximum;
    CString m_strAll;
    UINT m_nSampleMs = 1000;
    UINT m_nDrawMs = 50;
    BOOL m_bAdaptive = FALSE;
    BOOL m_bRunning = FALSE;
    INTERFACECHANGEDFN m_pfnInterfaceChanged = nullptr;
    CFontHandle m_font;
    BOOL m_bUnavailable = FALSE;
    // Sampling worker: started on the window's thread, its results read there after its message.
    CThread m_sampler;
    BOOL m_bSampling = FALSE;  // from the start of a sample until its message has been handled
    LONG m_nGeneration = 0;
    BOOL m_bHaveSampleTick = FALSE;
    DWORD m_nSampleTick = 0;
    struct Job {
        CNetTrafficButton* self;
        int nInterface, nType, state;
        LONG generation;
        BOOL connected;
        double value;
    };
    Job m_job{};
};
