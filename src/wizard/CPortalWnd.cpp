/*
 * Runs the wizard's dialog: it watches the browser's navigations, settles who takes each one, and
 * ends with a result code. OnBeforeNavigate2 serves the dialog's own link pages first and then
 * asks the current page handler; OnDocumentComplete gives the finished load to that handler. A
 * time-out, a failed load or an ended renderer can lead to goToPageWithHandler, which puts a new
 * handler in place. Handlers may run nested event loops, so m_nHandlerCallDepth holds back a
 * time-out while one is at work, and m_bClosing keeps late events from showing a closed dialog
 * again.
 */
#include "wizard/CPortalWnd.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "platform/CBrowserWidget.h"
#include "wizard/CPageHandler.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultTimeoutMs = 45000;
constexpr int kBenchmarkTimeoutMs = 300000;
constexpr int kBringToFrontIntervalMs = 100;
constexpr int kDeferredTimeoutMs = 50;
// A second renderer end before the user could go on from a page ends the run; so does any
// number of ends beyond this, however they came.
constexpr int kRendererEndsInARow = 2;
// Both limits are compared with >=, so the second end in a row or the fifth of the run is the
// last.
constexpr int kRendererEndsPerRun = 5;

// Counts a handler call for as long as the object lives, so the count also falls on an early
// return; nested calls add up.
struct CallDepth {
    explicit CallDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~CallDepth() { --m_depth; }
    int& m_depth;
};

// The local pages the wizard goes to by itself: after a failed load, a time-out or at the end.
bool isOwnRecoveryPage(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    // Only the file name is compared: the folder plays no part, nor does a query or fragment.
    const QString page = url.fileName();
    for (const QString* own : {&ConnectPage, &KTProcessingError, &KTTimeout, &EndingPage}) {
        if (page.compare(*own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Resolves links and .. so that two spellings of one file compare equal. canonicalFilePath is
// empty for a file that does not exist; then the cleaned absolute path is used.
QString comparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}

CPortalWnd::CPortalWnd()
    : QDialog(nullptr, Qt::WindowFlags())
{
    m_pEventLoop = new QEventLoop(this);
    setMinimumSize(760, 670);

    m_pUtilities = new Utilities();
    m_pInternalData = new CInternalData();
    // The two objects point at each other, so both must exist before either is linked.
    m_pUtilities->m_pInternalData = m_pInternalData;
    m_pInternalData->m_pUtilities = m_pUtilities;

    m_pLayout = new QVBoxLayout();
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_pLayout);

    m_timeoutTimer.setSingleShot(true);
    m_timeoutTimer.setInterval(kDefaultTimeoutMs);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &CPortalWnd::DoConnectTimeout);
    // done() emits finished, so every way of closing the dialog passes through OnClose, which ends
    // the event loop.
    connect(this, &QDialog::finished, this, &CPortalWnd::OnClose);

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
}

CPortalWnd::~CPortalWnd()
{
    // Needs m_pInternalData, so it comes before the deletions below.
    StopTimeoutMonitor();
    // Deleting the layout does not delete the browser widget. As a child of the dialog it goes
    // with the base class, after this body has run.
    delete m_pLayout;
    m_pLayout = nullptr;
    // The handler goes while the utilities and the data are still there.
    delete m_pCurrentPage;
    m_pCurrentPage = nullptr;
    if (m_pBringWndToFrontTimer) {
        m_pBringWndToFrontTimer->stop();
        delete m_pBringWndToFrontTimer;
        m_pBringWndToFrontTimer = nullptr;
    }
    // Cut first, so that the data object never points at deleted utilities.
    m_pInternalData->m_pUtilities = nullptr;
    delete m_pUtilities;
    m_pUtilities = nullptr;
    delete m_pInternalData;
    m_pInternalData = nullptr;
}

void CPortalWnd::setBrowserWidget(CBrowserWidget* browser)
{
    m_pBrowser = browser;
    if (!m_pBrowser)
        return;
    if (m_pLayout)
        m_pLayout->addWidget(m_pBrowser);

    // The caption is settled here, once, so m_nMode must be set before the browser is handed over.
    if (m_pUtilities->m_nMode == 6)
        m_szCaption = tr("Norvex Licensing - Product Registration", "IDS_CAPTION_REGNAG");
    else
        m_szCaption = tr("Norvex Licensing", "IDS_CAPTION");
    setWindowTitle(m_szCaption);

    // Direct connections: OnBeforeNavigate2 answers through its bCancel reference, which the
    // sender has to read as soon as the signal returns.
    connect(m_pBrowser, &CBrowserWidget::sigDocumentComplete, this, &CPortalWnd::OnDocumentComplete,
            Qt::DirectConnection);
    connect(m_pBrowser, &CBrowserWidget::sigBeforeNavigate2, this, &CPortalWnd::OnBeforeNavigate2,
            Qt::DirectConnection);
    connect(m_pBrowser, &CBrowserWidget::sigNavigateError, this, &CPortalWnd::OnBrowserNavigateError,
            Qt::DirectConnection);
    connect(m_pBrowser, &CBrowserWidget::sigRendererEnded, this, &CPortalWnd::OnRendererEnded, Qt::DirectConnection);
    // The test of m_pUtilities matters because the browser can outlive it: the destructor clears
    // the pointer before the child widgets are destroyed.
    m_pBrowser->setProxyCredentialSource(
        [this](const QString& host, quint16 port, bool retry, QString& user, QString& password) {
            return m_pUtilities && m_pUtilities->proxyCredentials(host, port, retry, user, password, this);
        });
}

void CPortalWnd::setTitleBar(const QString& text)
{
    setWindowTitle(text.isEmpty() ? m_szCaption : m_szCaption + QStringLiteral(" - ") + text);
}

QString CPortalWnd::serverURL() const
{
    if (!m_pInternalData->m_szDebugOploURL.isEmpty())
        return m_pInternalData->m_szDebugOploURL;
    return gszOploURL();
}

// Called at many points, also when no timer runs; stopping an idle timer does nothing, but
// LogBenchmark is called each time.
void CPortalWnd::StopTimeoutMonitor()
{
    if (!m_pInternalData)
        return;
    if (m_pInternalData->m_nBenchmark != 0)
        m_pInternalData->m_benchmarkEnd = QTime::currentTime();
    m_timeoutTimer.stop();
    m_pInternalData->LogBenchmark();
}

void CPortalWnd::StartTimeoutMonitor()
{
    StopTimeoutMonitor();
    // A negative custom time-out would never fire; it counts as none.
    const int custom = m_pInternalData->m_nCustomTimeout > 0 ? int(m_pInternalData->m_nCustomTimeout) : 0;
    const bool benchmark = m_pInternalData->m_nBenchmark != 0;
    int interval = 0;
    // A custom time-out replaces the default but can only lengthen a benchmark's: with 60000 a
    // normal run waits 60 seconds and a benchmark still 300; with 400000 both wait 400.
    if (!benchmark)
        interval = custom != 0 ? custom : kDefaultTimeoutMs;
    else
        interval = custom > kBenchmarkTimeoutMs ? custom : kBenchmarkTimeoutMs;
    m_timeoutTimer.start(interval);
    if (benchmark) {
        // Start and end are equal until the monitor stops, so an unfinished measurement reads as
        // zero.
        m_pInternalData->m_benchmarkStart = QTime::currentTime();
        m_pInternalData->m_benchmarkEnd = m_pInternalData->m_benchmarkStart;
    }
}

void CPortalWnd::DoConnectTimeout()
{
    // The hand-over would destroy a handler whose call (a message box, a probe) is still running.
    if (m_nHandlerCallDepth > 0) {
        // start() also changes the timer's interval. That does no harm, as StartTimeoutMonitor
        // passes its own each time.
        m_timeoutTimer.start(kDeferredTimeoutMs);
        return;
    }
    OnNavigateError();
}

void CPortalWnd::startBringWndToFrontTimer()
{
    if (m_nParentPID <= 0)
        return;
    if (!m_pBringWndToFrontTimer) {
        m_pBringWndToFrontTimer = new QTimer(this);
        connect(m_pBringWndToFrontTimer, &QTimer::timeout, this, &CPortalWnd::bringWndToFrontTimerCallback);
    }
    m_pBringWndToFrontTimer->start(kBringToFrontIntervalMs);
}

void CPortalWnd::enableBringWndToFront(bool on)
{
    if (m_nParentPID <= 0)
        return;
    // The first call creates the timer and starts it even when on is false; the branch below then
    // stops it again.
    if (!m_pBringWndToFrontTimer)
        startBringWndToFrontTimer();
    if (on) {
        if (!m_pBringWndToFrontTimer->isActive())
            m_pBringWndToFrontTimer->start(kBringToFrontIntervalMs);
    } else if (m_pBringWndToFrontTimer->isActive()) {
        m_pBringWndToFrontTimer->stop();
    }
}

bool CPortalWnd::isBringWndToFrontRunning() const
{
    return m_pBringWndToFrontTimer && m_pBringWndToFrontTimer->isActive();
}

// There is no process manager on this platform: the tick only keeps the wizard's own windows in
// their order, raising the non-modal child the user works in, else the dialog.
void CPortalWnd::bringWndToFrontTimerCallback()
{
    if (m_bClosing) {
        if (m_pBringWndToFrontTimer)
            m_pBringWndToFrontTimer->stop();
        return;
    }
    if (m_nParentPID == 0)
        return;
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return;
    if (active == this) {
        // The dialog is in front but the user last worked in a child window: that child is raised
        // again. If it has been closed since, find returns null, the child is forgotten and the
        // dialog raised.
        if (m_lastRaisedChild != 0) {
            if (QWidget* child = QWidget::find(m_lastRaisedChild)) {
                child->raise();
            } else {
                m_lastRaisedChild = 0;
                raise();
            }
        }
        return;
    }
    QObject* parentObject = active->parent();
    if (!parentObject)
        return;
    // A window that belongs to another window, not directly to the dialog.
    if (parentObject != this) {
        m_lastRaisedChild = 0;
        raise();
    } else if (active->isModal()) {
        m_lastRaisedChild = 0;
    } else {
        active->raise();
        // The window id is kept, not a pointer, so a child closed in the meantime can be noticed
        // without touching it.
        m_lastRaisedChild = active->winId();
    }
}

int CPortalWnd::startEventLoop()
{
    // A page action may have closed the dialog before the loop runs.
    if (m_bClosing)
        return result();
    // Returns the code that OnClose passes to exit.
    return m_pEventLoop->exec(QEventLoop::AllEvents);
}

void CPortalWnd::OnClose(int closeResult)
{
    // A plain close says nothing of how the run went, so the page on show decides: the ending page
    // counts as completed, the error page as a failure, and any other leaves the code as it is.
    // setResult must come before result() is read below.
    if (closeResult == KTDialogClosed) {
        const QString page = Pages::GetTargetPage(m_szCurrentURL);
        if (page == EndingPage)
            setResult(KTDialogCompleted);
        else if (page == KTProcessingError)
            setResult(KTDialogFailure);
    }
    m_bClosing = true;
    m_pEventLoop->exit(result());
}

void CPortalWnd::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape, past the question that CancelPage asks.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Skip QDialog's own Return and Escape handling.
    QWidget::keyPressEvent(event);
}

// Without a current handler there is no hand-over, so the new one gets its dialog here and is put
// in place directly. Otherwise it is named as successor, which destroys one named earlier, and
// InheritPage makes the exchange.
void CPortalWnd::goToPageWithHandler(const QString& page, KTPageHandlerKind kind)
{
    m_pUtilities->processEndBeforeNavigate(page, this);
    CPageHandler* handler = CreatePageHandler(kind);
    if (!m_pCurrentPage) {
        handler->setPortalWnd(this);
        m_pCurrentPage = handler;
        return;
    }
    m_pCurrentPage->setNextPage(handler);
    m_pUtilities->InheritPage(m_pCurrentPage);
}

// Order matters here: the dialog's own pages return early, so the handler never sees them, no
// input file is written for them and no time-out starts.
void CPortalWnd::OnBeforeNavigate2(QString url, bool& bCancel)
{
    StopTimeoutMonitor();
    // A navigation from a page shown after a renderer's end: that page could be used.
    if (m_bShownSinceRendererEnd)
        m_nRendererEnds = 0;

    if (url.contains(kShdoclcModule)) {
        bCancel = true;
        done(KTDialogFailure);
        return;
    }
    if (url.contains(kIeframeModule))
        return;
    // A step in history passes without the handler. An e-mail status of 2 is put back to 0 and the
    // input file written again, so that the file agrees with it.
    if (url.contains(kHistoryGo)) {
        if (m_pInternalData->m_nEmailStatus == 2) {
            m_pInternalData->m_nEmailStatus = 0;
            m_pUtilities->CreateVarInputFile();
        }
        return;
    }

    const QString page = Pages::GetTargetPage(url);
    auto is = [&page](const QString& linkPage) { return page.compare(linkPage, Qt::CaseInsensitive) == 0; };
    if (is(CancelPage)) {
        // Set before the question, so the link itself is never followed, whatever the answer.
        bCancel = true;
        const QString question = m_pUtilities->m_nMode == 6
            ? tr("Registration has not been completed. Are you sure you wish to cancel?", "IDS_VERIFYCANCEL")
            : tr("Activation has not been completed. Are you sure you wish to cancel?", "IDS_VERIFYCANCEL_ACTIVATE");
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            this, m_szCaption, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            done(KTDialogCancelled);
            m_bClosing = true;
        }
        return;
    }
    if (is(QuitPage)) {
        bCancel = true;
        const int error = m_pInternalData->m_nErrorNum;
        // Error 10 has a result of its own, 12 is a failure, and any other number, 0 included,
        // ends as completed.
        done(error == 10 ? KTDialogQuitAfterError10 : error == 12 ? KTDialogFailure : KTDialogCompleted);
        return;
    }
    if (is(PrintPage)) {
        bCancel = true;
        if (m_pBrowser)
            m_pBrowser->printHTMLPage();
        return;
    }
    if (is(FailurePage)) {
        bCancel = true;
        done(KTDialogFailure);
        return;
    }
    if (is(RunNowPage) || is(CancelWithoutAskingPage)) {
        bCancel = true;
        done(KTDialogCancelled);
        return;
    }

    // The inner block ends the count before InheritPage, which may destroy the handler: by then
    // its call has returned. A successor named in processBeforeNavigate or in an earlier
    // processDocComplete is installed at this point.
    if (m_pCurrentPage) {
        {
            CallDepth depth(m_nHandlerCallDepth);
            m_pCurrentPage->processBeforeNavigate(url, bCancel);
        }
        m_pUtilities->InheritPage(m_pCurrentPage);
    }
    m_pUtilities->CreateVarInputFile();

    // A navigation that was cancelled never reaches the server, so nothing is to be timed.
    if (!bCancel && (url.compare(serverURL(), Qt::CaseInsensitive) == 0 || Utilities::IsWebAddress(url)))
        StartTimeoutMonitor();

    // These addresses only carry a request to the wizard and are cancelled. The handler has
    // already been asked about them above.
    if (url.contains(FAKEFILE)) {
        bCancel = true;
        if (url.contains(ContactNorvexPage))
            goToPageWithHandler(ContactNorvexPage, KTPageHandlerKind::ContactNorvex);
        if (url.contains(RegInfoPage + RegInfoExtPage))
            handleFakeFileLink(url);
    }
}

// Only the registration information page that this run wrote is handed to the desktop; a page
// must not make the wizard open any other file.
void CPortalWnd::handleFakeFileLink(const QString& url)
{
    QUrl link = QUrl::fromEncoded(url.toUtf8());
    // The caller found the text anywhere in the address; here it must be the scheme itself.
    if (link.scheme().compare(FAKEFILE, Qt::CaseInsensitive) != 0)
        return;
    link.setScheme(kFileScheme);
    const QString allowed = m_pInternalData->m_szRegDataPath + m_pUtilities->GetRegInfoHTML();
    const QString requested = link.path(QUrl::FullyDecoded);
    if (requested.isEmpty() || !QFileInfo::exists(allowed) || comparablePath(requested) != comparablePath(allowed))
        return;
    // Opens the path the wizard built, not the one from the link.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(allowed).absoluteFilePath()));
}

void CPortalWnd::OnDocumentComplete(QString url)
{
    // A load that completes after a page action closed the dialog must not show it again.
    if (!m_bClosing)
        show();
    if (Utilities::IsWebAddress(url))
        StopTimeoutMonitor();
    if (url.contains(kShdoclcModule)) {
        m_pUtilities->processEndDocumentComplete(ConnectPage, this);
        return;
    }
    if (m_pCurrentPage) {
        // The handler takes ownership of the content, and the one from the previous load is
        // destroyed. It must be set before processDocComplete, so that the handler works on the
        // page just loaded.
        m_pCurrentPage->setContent(m_pBrowser ? m_pBrowser->getContent() : nullptr);
        CallDepth depth(m_nHandlerCallDepth);
        m_pCurrentPage->processDocComplete(url);
    }
    // Set after the handler has run: during processDocComplete m_szCurrentURL still holds the page
    // before.
    m_szCurrentURL = url;
    m_bShownSinceRendererEnd = true;
    if (!m_bClosing)
        activateWindow();
    if (m_pBrowser)
        m_pBrowser->dismissDialog(kSecurityAlertTitle);
}

void CPortalWnd::OnBrowserNavigateError(QString url, int Status, bool& bCancel)
{
    Q_UNUSED(bCancel)
    StopTimeoutMonitor();
    // Recorded first, while the failed address and status are at hand, whichever page follows.
    recordFailedLoad(url, Status);
    // Going to such a page again from its own failure would circle for ever (every load of a
    // folder the browser cannot read fails): the wizard stays on the page it shows and says so.
    const QUrl failed(url);
    if (isOwnRecoveryPage(failed)) {
        showFileNotFound(QDir::toNativeSeparators(failed.toLocalFile()));
        return;
    }
    goOnAfterFailedLoad(Status);
}

void CPortalWnd::OnRendererEnded(QString url)
{
    if (m_bClosing)
        return;
    StopTimeoutMonitor();
    recordFailedLoad(url, CBrowserWidget::kRendererGoneStatus);
    // Cleared so that going to the recovery page does not reset the count in OnBeforeNavigate2. If
    // that page loads and the user goes on from it, m_nRendererEnds returns to 0; if the renderer
    // ends again first, it reaches 2 and the run fails. m_nRunRendererEnds is not reset there.
    m_bShownSinceRendererEnd = false;
    ++m_nRendererEnds;
    ++m_nRunRendererEnds;
    if (m_nRendererEnds >= kRendererEndsInARow || m_nRunRendererEnds >= kRendererEndsPerRun) {
        // The browser cannot show the pages: the user is told once, and the run fails.
        QMessageBox::critical(this, m_szCaption,
                              tr("The registration pages could not be shown. Please try again later.",
                                 "IDS_PAGES_NOT_SHOWN"),
                              QMessageBox::Ok);
        done(KTDialogFailure);
        return;
    }
    goOnAfterFailedLoad(CBrowserWidget::kRendererGoneStatus);
}

void CPortalWnd::recordFailedLoad(const QString& url, int status)
{
    if (m_pInternalData->m_bDebugOplo) {
        m_pUtilities->CreateDebugOploHTML(
            QStringLiteral("Error %1 in CPortalWnd::OnBrowserNavigateError() from\n").arg(status) + url);
    }
    m_pUtilities->LogBERError(url, QStringLiteral("%1").arg(status), kBERNavigationErrorMessage);
}

void CPortalWnd::goOnAfterFailedLoad(int status)
{
    // A failure on the way from the connect page leads back to it, without a test of the
    // connection.
    if (Pages::GetTargetPage(m_szCurrentURL) == ConnectPage) {
        goToPageWithHandler(ConnectPage, KTPageHandlerKind::Connect);
        return;
    }
    // With a working connection the fault is taken to lie with the page or server, and the error
    // page is shown; without one the user gets the connect page.
    if (m_pUtilities->hasInternetConnection()) {
        // QuitPage reads this number later to choose the dialog's result.
        m_pInternalData->m_nErrorNum = status;
        m_pInternalData->m_szErrorDetail.clear();
        goToPageWithHandler(KTProcessingError, KTPageHandlerKind::ProcessingError);
    } else {
        goToPageWithHandler(ConnectPage, KTPageHandlerKind::Connect);
    }
}

void CPortalWnd::showFileNotFound(const QString& path)
{
    QMessageBox::critical(nullptr, m_szCaption,
                          QCoreApplication::translate("QObject", "File not found:%1", "IDS_FILENOTFOUND").arg(path),
                          QMessageBox::Ok);
}

void CPortalWnd::OnNavigateError()
{
    StopTimeoutMonitor();
    // Before the first page has finished loading there is no current address, so the start page is
    // logged.
    const QString failed = m_szCurrentURL.isEmpty() ? m_pInternalData->m_szStartPage : m_szCurrentURL;
    m_pUtilities->LogBERError(failed, kBERTimeoutCode, QString());
    const QString page = Pages::FindHTMLPage(m_szCurrentURL);
    // The connect page is not stored as the page that failed; the value from before stays.
    if (page != ConnectPage)
        m_pInternalData->m_szConnectFailPage = page;
    goToPageWithHandler(KTTimeout, KTPageHandlerKind::Timeout);
}
