// Console redirector: runs a console program hidden, with its standard input, output and error on
// pipes, and hands its output in pieces of at most 255 bytes to WriteStdOut on a reader thread.
#pragma once

#include "ui_api.h"
#include "console_output.h"
#include "fw/carray.h"
#include "fw/wnd.h"
#include "fw/worker.h"

class VLT_UI_API CRedirector {
public:
    CRedirector();
    // A subclass that overrides WriteStdOut or WriteStdError must call Close() in its own destructor,
    // so the reader thread has stopped before the subclass's part of the object goes away.
    virtual ~CRedirector();
    CRedirector(const CRedirector&) = delete;
    CRedirector& operator=(const CRedirector&) = delete;

    // Starts the command line (quoted by the caller) as a hidden child; non-zero on success. A failure
    // is reported through WriteStdError as "Redirect console error: %x\r\n" with the error code.
    BOOL Open(const char* pszCmdLine);
    // Stops the reader and releases every handle; the child itself keeps running. Safe from the owner's
    // thread and from the reader thread (which calls it when the child has ended).
    virtual void Close();
    // Writes formatted text to the child's standard input: 0 when there is no child input, else the
    // WriteFile result.
    BOOL Printf(const char* pszFormat, ...) __attribute__((format(gnu_printf, 2, 3)));
    void SetWaitTime(DWORD dwWaitTime) { m_dwWaitTime = dwWaitTime; }
    // Ends the child and every process it started (they share a job object; a child that could not
    // join one is ended alone), then closes as Close does. No end message is posted for this run.
    void Terminate();
    // When the child of a run ends by itself, the reader posts nMsg to hWnd with the child's exit code
    // in wParam and the run's number (GetRunNumber) in lParam, after its last output.
    void SetEndNotify(HWND hWnd, UINT nMsg) { m_hNotifyWnd = hWnd; m_nNotifyMsg = nMsg; }
    // The number of the last run Open started (1, 2, ...).
    LONG GetRunNumber() const { return m_nRun; }

protected:
    BOOL LaunchChild(const char* pszCmdLine, HANDLE hStdOut, HANDLE hStdIn, HANDLE hStdErr);
    // Passes everything the pipe holds now to WriteStdOut: 1 when the pipe is empty, 0 when the child
    // has gone (broken or drained pipe), -1 on another read error.
    int RedirectStdout();
    void DestroyHandle(HANDLE& rhObject);
    // On the reader, once the output has ended: waits for the child and posts the end message.
    void NotifyEnd(HANDLE waits[2]);
    // The reader: passes the output on until the child ends or the stop comes.
    void ReadOutput(const CStopToken& stop);
    // Whether the calling thread is the reader.
    bool OnReaderThread() const { return m_reader.Handle() && ::GetCurrentThreadId() == m_reader.Id(); }

    virtual void WriteStdOut(const char* pszOutput);
    virtual void WriteStdError(const char* pszError);

    CThread m_reader;                // the reader thread; its stop token asks it to stop
    HANDLE m_hStdinWrite = nullptr;  // the child's standard input, our end
    HANDLE m_hStdoutRead = nullptr;  // the child's standard output and error, our end
    HANDLE m_hChildProcess = nullptr;
    DWORD m_dwWaitTime = 100;        // how long the reader waits between looks at the pipe

private:
    // Guards the handles: the reader closes the child's handles when the child ends while the owner
    // may be writing to its input or closing everything itself.
    CRITICAL_SECTION m_lock;
    HANDLE m_hJob = nullptr;          // the job of the child and its descendants (no kill on close)
    HWND m_hNotifyWnd = nullptr;
    UINT m_nNotifyMsg = 0;
    volatile LONG m_nRun = 0;
    volatile LONG m_bStopping = 0;    // the owner is closing or ending the run: no end message
};

// A redirector that writes the output into an edit control with the disk tools' progress handling.
// The output reaches the control on the thread that constructed the redirector (a page's UI thread):
// the reader queues each piece and posts a message, so it never waits for that thread.
class VLT_UI_API CDemoRedirector : public CRedirector {
public:
    CDemoRedirector();
    ~CDemoRedirector() override;

    void Close() override;
    // Empties the output window, if there is one.
    void CleanWndScreen();

    CWnd* m_pWnd = nullptr;           // the output edit control; set by the owner
    CString m_strCounter;
    CString m_strLastProgress;
    CString m_strExtra;
    int m_nCounter = 0;

protected:
    void WriteStdOut(const char* pszOutput) override;
    void WriteStdError(const char* pszError) override;
    // Called on the owner's thread after each piece has reached the output window (or would have,
    // without one), in the order of the output.
    virtual void OnPieceShown(const char* pszPiece) { (void)pszPiece; }

private:
    void ShowPiece(const char* piece);
    void DeliverQueued();
    static LRESULT CALLBACK SinkProc(HWND h, UINT msg, WPARAM w, LPARAM l);

    HWND m_hSink = nullptr;           // message-only window on the owner's thread
    DWORD m_dwOwnerThread = 0;
    CRITICAL_SECTION m_queueLock;
    CStringArray m_queue;
    LONG m_bPosted = 0;
};
