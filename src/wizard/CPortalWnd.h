#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QString>
#include <QTimer>

class CBrowserWidget;
class CInternalData;
class CPageHandler;
enum class KTPageHandlerKind;
class QKeyEvent;
class QVBoxLayout;
class Utilities;

// Dialog results passed to done(); RunAuthorizationWizard maps them to the host's codes.
enum KTDialogResult {
    KTDialogClosed = 0,
    KTDialogCompleted = 1,
    KTDialogCancelled = 2,
    KTDialogFailure = 3,
    KTDialogBack = 4,
    KTDialogQuitAfterError10 = 5
};

// The host result code of a dialog result (compared as unsigned; unknown values count as cancelled).
int KTHostResultCode(unsigned int dialogResult);

// The wizard's window: an application-modal dialog around the browser widget. It owns the run's
// utility object, data record and current page handler, and dispatches every browser event.
class CPortalWnd : public QDialog
{
    Q_OBJECT

public:
    CPortalWnd();
    ~CPortalWnd() override;

    // Stores the browser, adds it to the layout, sets the caption by mode and connects its signals.
    void setBrowserWidget(CBrowserWidget* browser);
    CBrowserWidget* getBrowserWidget() const { return m_pBrowser; }

    Utilities* getUtilities() const { return m_pUtilities; }
    CInternalData* getInternalData() const { return m_pInternalData; }

    // Owned. Only the main routine (first handler) and Utilities::InheritPage set it.
    CPageHandler* getCurrentPage() const { return m_pCurrentPage; }
    void setCurrentPage(CPageHandler* handler) { m_pCurrentPage = handler; }

    // Caption alone for an empty text, else caption + " - " + text.
    void setTitleBar(const QString& text);
    QString getCaption() const { return m_szCaption; }
    QString getCurrentURL() const { return m_szCurrentURL; }

    void setParentPID(long pid) { m_nParentPID = pid; }
    long getParentPID() const { return m_nParentPID; }

    void StartTimeoutMonitor();
    void StopTimeoutMonitor();
    bool HasTimeout() const { return m_timeoutTimer.isActive(); }
    int timeoutInterval() const { return m_timeoutTimer.interval(); }
    void OnNavigateComplete() { StartTimeoutMonitor(); }
    // The connect time-out fired: log it and go to the time-out page.
    void OnNavigateError();

    void startBringWndToFrontTimer();
    void enableBringWndToFront(bool on);
    bool isBringWndToFrontRunning() const;

    // Runs the nested event loop until OnClose ends it; returns the dialog result.
    int startEventLoop();

    bool isClosing() const { return m_bClosing; }
    void setClosing(bool closing) { m_bClosing = closing; }

    // The server URL: the data record's debug URL when set, else the built-in one.
    QString serverURL() const;

public slots:
    void OnClose(int result);
    void DoConnectTimeout();
    void bringWndToFrontTimerCallback();
    void OnDocumentComplete(QString url);
    void OnBeforeNavigate2(QString url, bool& bCancel);
    void OnBrowserNavigateError(QString url, int Status, bool& bCancel);
    // The browser's renderer ended: recorded as a failed load of url, and the wizard goes on as
    // for one; a renderer that keeps ending ends the run.
    void OnRendererEnded(QString url);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goToPageWithHandler(const QString& page, KTPageHandlerKind kind);
    void handleFakeFileLink(const QString& url);
    void showFileNotFound(const QString& path);
    void recordFailedLoad(const QString& url, int status);
    void goOnAfterFailedLoad(int status);

    CBrowserWidget* m_pBrowser = nullptr;
    CPageHandler* m_pCurrentPage = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    Utilities* m_pUtilities = nullptr;
    CInternalData* m_pInternalData = nullptr;
    QTimer m_timeoutTimer;
    QString m_szCurrentURL;
    QTimer* m_pBringWndToFrontTimer = nullptr;
    QEventLoop* m_pEventLoop = nullptr;
    long m_nParentPID = 0;
    bool m_bClosing = false;
    // Renderer ends since a page was shown and left again, and in the whole run.
    int m_nRendererEnds = 0;
    int m_nRunRendererEnds = 0;
    bool m_bShownSinceRendererEnd = false;
    WId m_lastRaisedChild = 0;
    QString m_szCaption;
    int m_nHandlerCallDepth = 0;
};
