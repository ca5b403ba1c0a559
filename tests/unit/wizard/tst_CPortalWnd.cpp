/*
 * Drives a CPortalWnd dialog through a fake browser widget and checks how it answers navigations,
 * finished and failed loads, time-outs and close requests. init() builds a new dialog, browser and
 * temporary resource folder for a test, and cleanup() takes them down and checks that no content
 * object is left alive. A typical test writes state into the dialog's CInternalData or Utilities,
 * puts pages on disk, installs a recording page handler and only then raises a browser event,
 * because the dialog decides from that state while the event runs. The outcome is read back from
 * the handler, the dialog result, the URLs the fake browser was sent to, or the error-report log.
 */
#include "FakeBrowserWidget.h"
#include "MessageBoxAnswerer.h"
#include "NetworkTestSupport.h"
#include "TestEnvironment.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "kantrel/kantrel.h"
#include "pages/CConnectPage.h"
#include "pages/CContactNorvexPage.h"
#include "pages/CKTProcessingErrorPage.h"
#include "pages/CKTTimeoutPage.h"
#include "wizard/CBERErrorLog.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPortalWnd.h"
#include "wizard/CPseudoPage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// Constructed during static initialisation, so it is in place before main() creates the
// application object, and it lives until the program exits.
static TestEnvironment testEnvironment;

namespace {

// Records every call; names a successor for the URLs that contain m_successorOn.
class RecordingHandler : public CPageHandler
{
public:
    // The counter is borrowed, not owned, and must outlive the handler, because the destructor
    // increments it. Null means that nobody counts.
    explicit RecordingHandler(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~RecordingHandler() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void processDocComplete(QString url) override
    {
        m_loads.append(url);
        // Taken during the call, so a test can tell that the dialog had already supplied the
        // content when the handler was told of the load.
        m_contentSeen = getContent();
    }
    void processBeforeNavigate(QString url, bool& cancel) override
    {
        m_navigations.append(url);
        // The empty check is needed because QString::contains() is true for an empty string;
        // without it a handler with no m_successorOn would name a successor on its first
        // navigation. The successor shares the counter but starts with an empty m_successorOn and
        // m_cancel false, so it passes navigations on until a test says otherwise.
        if (!m_successorOn.isEmpty() && url.contains(m_successorOn))
            setNextPage(new RecordingHandler(m_destroyed));
        cancel = m_cancel;
    }

    int* m_destroyed;
    QStringList m_loads;
    QStringList m_navigations;
    QString m_successorOn;
    bool m_cancel = false;
    // For comparing and null checks only. The dialog replaces the content at the next load, so the
    // pointer may be stale by the time a test reads it.
    IContentController* m_contentSeen = nullptr;
};

QString localPage(const QString& page)
{
    return QStringLiteral("file:///res/Webdepot/") + page + QStringLiteral("?p=/tmp/KTx/");
}

// Points the connectivity probe at a local port that listens (online) or not, while it lives.
class ProbeTarget
{
public:
    // The current deployment is saved in the initialiser list, before the body can replace it, so
    // the destructor restores the right one even when the constructor returns early.
    ProbeTarget(const QString& folder, bool online)
        : m_saved(Deployment::current())
    {
        // listen() without a port lets the system pick a free one. On failure the deployment stays
        // as it was and isReady() is false, which the tests check before going on.
        if (!m_server.listen(QHostAddress::LocalHost))
            return;
        // Must be read before close(), since a server that is not listening reports port 0. In the
        // offline case the port was free a moment ago and now has no listener, so a connection to
        // it is refused.
        const quint16 port = m_server.serverPort();
        if (!online)
            m_server.close();
        useDeployment(folder, {{QStringLiteral("MakerWebHost"), QStringLiteral("127.0.0.1")},
                               {QStringLiteral("MakerWebPort"), QString::number(port)}});
        m_ready = true;
    }
    // The changed deployment lasts exactly as long as this object, so a test must keep it in a
    // named variable until the probe has run.
    ~ProbeTarget() { Deployment::setCurrent(m_saved); }
    ProbeTarget(const ProbeTarget&) = delete;
    ProbeTarget& operator=(const ProbeTarget&) = delete;

    bool isReady() const { return m_ready; }

private:
    QTcpServer m_server;
    Deployment m_saved;
    bool m_ready = false;
};

// ServerURL, ErrorCode and ErrorMessage of the last record of the error-report log.
QStringList lastErrorRecord()
{
    // An unreadable log gives an empty list, which cannot equal the three expected strings, so the
    // comparing test fails instead of passing by chance.
    QFile file(CBERErrorLog::LogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString log = QString::fromUtf8(file.readAll());
    // Cutting the text at the last opening tag keeps the fields of earlier records from being
    // matched.
    const QString record = log.mid(log.lastIndexOf(QStringLiteral("<ber:BERReport>")));
    QStringList fields;
    for (const char* tag : {"ServerURL", "ErrorCode", "ErrorMessage"}) {
        // Both %1 markers take the tag name. The dot does not match a line break, so an element
        // must stand on one line; an absent or empty element yields an empty string. The captured
        // text is as written in the log, with any escaping still in it.
        const QRegularExpression element(QStringLiteral("<ber:%1>(.*)</ber:%1>").arg(QLatin1String(tag)));
        fields << element.match(record).captured(1);
    }
    return fields;
}

// Cancels whatever it is asked and, while its own call runs, lets the connect time-out fire.
class TimeoutInsideCall : public CPageHandler
{
public:
    // Unlike in RecordingHandler the counter is required: the destructor and fire() dereference it
    // without a check.
    explicit TimeoutInsideCall(int* destroyed) : m_destroyed(destroyed) {}
    ~TimeoutInsideCall() override { ++*m_destroyed; }
    void processDocComplete(QString) override { fire(); }
    void processBeforeNavigate(QString, bool& cancel) override
    {
        cancel = true;
        fire();
    }
    // Calls the time-out entry point from within a handler call, then notes whether this handler
    // is still the dialog's current page and no handler has been destroyed. The test reads the
    // answer after the outer call has returned.
    void fire()
    {
        m_pPortalWnd->DoConnectTimeout();
        m_stillCurrent = m_pPortalWnd->getCurrentPage() == this && *m_destroyed == 0;
    }
    int* m_destroyed;
    bool m_stillCurrent = false;
};

}

// Qt Test runs the private slots as tests, filling the table of a test from the slot of the same
// name with _data added. init() and cleanup() run around each row, so rows share no dialog.
class tst_CPortalWnd : public QObject
{
    Q_OBJECT

public slots:
    // Called by name through QDesktopServices, so it has to be a slot; it is a public one because
    // a private slot would be taken for a test.
    void openDesktopUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void init();
    void cleanup();

    void hostResultCode_data();
    void hostResultCode();
    void closeButtonResult_data();
    void closeButtonResult();
    void eventLoopReturnsDialogResult();
    void escapeDoesNothing();
    void captionAndTitle_data();
    void captionAndTitle();
    void timeoutInterval_data();
    void timeoutInterval();
    void bringToFrontNeedsParentPid_data();
    void bringToFrontNeedsParentPid();

    void globalLinks_data();
    void globalLinks();
    void printLink();
    void ieframeGoesThroughUntouched();
    void historyGoClearsHandedOverMail_data();
    void historyGoClearsHandedOverMail();
    void ordinaryNavigationHandsOver();
    void connectTimeoutStartsOnlyForServerNavigations_data();
    void connectTimeoutStartsOnlyForServerNavigations();
    void fakefileContactLink();
    void fakefileRegInfoLink_data();
    void fakefileRegInfoLink();
    void documentCompleteGivesFreshContent();
    void documentCompleteOfShdoclcGoesToConnectPage();
    void navigateErrorOnConnectPageReloadsIt();
    void navigateErrorRecordAndDebugDump_data();
    void navigateErrorRecordAndDebugDump();
    void timeoutDuringHandlerCallWaitsForIt_data();
    void timeoutDuringHandlerCallWaitsForIt();
    void navigateErrorOnlineAndOffline_data();
    void navigateErrorOnlineAndOffline();
    void connectTimeout_data();
    void connectTimeout();
    void inheritPage();
    void failedLoadOfOwnPageIsNotRoutedAgain_data();
    void failedLoadOfOwnPageIsNotRoutedAgain();
    void rendererEndsUntilAPageCouldBeUsed_data();
    void rendererEndsUntilAPageCouldBeUsed();
    void proxyCredentialsOfTheRun();

private:
    void makePages(const QStringList& pages);
    RecordingHandler* installHandler(int* destroyed = nullptr);

    // Declared before m_dialog, so that it is also destroyed after it should cleanup() not have
    // emptied both: the dialog's files live in this folder.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CPortalWnd> m_dialog;
    // Owned by the dialog as its child widget; the pointer is valid only until cleanup() resets
    // m_dialog.
    FakeBrowserWidget* m_browser = nullptr;
    QList<QUrl> m_opened;
    // Handlers outlive the test functions (the dialog frees them at cleanup).
    int m_destroyed = 0;
};

void tst_CPortalWnd::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_dialog = std::make_unique<CPortalWnd>();
    m_browser = new FakeBrowserWidget(m_dialog.get());
    m_dialog->setBrowserWidget(m_browser);
    CInternalData* d = m_dialog->getInternalData();
    // Ends in a slash because file names are appended to this path directly, as
    // fakefileRegInfoLink() and navigateErrorRecordAndDebugDump() do. The resource location below
    // has none.
    d->m_szRegDataPath = m_root->path() + QLatin1Char('/');
    d->m_szEncodedTempPath = QStringLiteral("/tmp/KTx/");
    m_dialog->getUtilities()->m_szResourceLocation = m_root->path() + QStringLiteral("/res");
    QDir().mkpath(m_root->path() + QStringLiteral("/res/Webdepot"));
    m_opened.clear();
    m_destroyed = 0;
    // Cleared here so that an object left over by one test is not counted against the next.
    FakeContent::s_alive = 0;
}

void tst_CPortalWnd::cleanup()
{
    // The dialog goes first: its handlers and their content are freed with it, and only then can
    // the count be expected to be 0. The folder is removed after the dialog that works in it.
    m_dialog.reset();
    QCOMPARE(FakeContent::s_alive, 0);
    m_root.reset();
    // Undone here and not in the test that sets it, because a failed check leaves a test function
    // at once and would keep the handler registered with an object of the test.
    QDesktopServices::unsetUrlHandler(kFileScheme);
}

// Puts placeholder files where the dialog looks for its pages. init() has already created the
// Webdepot folder, without which the open would fail.
void tst_CPortalWnd::makePages(const QStringList& pages)
{
    for (const QString& page : pages) {
        QFile file(m_root->path() + QStringLiteral("/res/Webdepot/") + page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
}

RecordingHandler* tst_CPortalWnd::installHandler(int* destroyed)
{
    auto* handler = new RecordingHandler(destroyed);
    // The handler gets its dialog before it becomes the current page, since its calls may reach
    // the dialog through that pointer. From setCurrentPage() on the dialog frees the handler, so
    // the returned pointer is good only while the page stays current; tests that expect a
    // replacement pass a counter.
    handler->setPortalWnd(m_dialog.get());
    m_dialog->setCurrentPage(handler);
    return handler;
}

// Codes 0 and 2 both reach the host as cancelled, and so does a value outside 0 to 5, such as 6.
void tst_CPortalWnd::hostResultCode_data()
{
    // Unsigned, so that a row can carry 0xffffffff, which is what -1 becomes when converted.
    QTest::addColumn<unsigned int>("dialogResult");
    QTest::addColumn<int>("hostResult");
    QTest::newRow("closed") << 0u << int(KT_RESULT_CANCELLED);
    QTest::newRow("completed") << 1u << int(KT_RESULT_COMPLETED);
    QTest::newRow("cancelled") << 2u << int(KT_RESULT_CANCELLED);
    QTest::newRow("failure") << 3u << int(KT_RESULT_FAILED);
    QTest::newRow("back") << 4u << int(KT_RESULT_BACK);
    QTest::newRow("quit after error 10") << 5u << int(KT_RESULT_SERVER_ERROR_10);
    QTest::newRow("six") << 6u << int(KT_RESULT_CANCELLED);
    QTest::newRow("minus one as unsigned") << 0xffffffffu << int(KT_RESULT_CANCELLED);
}

void tst_CPortalWnd::hostResultCode()
{
    QFETCH(unsigned int, dialogResult);
    QFETCH(int, hostResult);
    QCOMPARE(KTHostResultCode(dialogResult), hostResult);
}

// doneWith 0 is a close without a result of its own; the dialog then derives one from the page on
// show: 1 on the end page, 3 on the processing-error page and 0 elsewhere or before any page.
void tst_CPortalWnd::closeButtonResult_data()
{
    QTest::addColumn<QString>("currentURL");
    QTest::addColumn<int>("doneWith");
    QTest::addColumn<int>("result");
    QTest::newRow("end page") << localPage(EndingPage) << 0 << 1;
    QTest::newRow("processing error") << localPage(KTProcessingError) << 0 << 3;
    QTest::newRow("other page") << localPage(UserInfoPage) << 0 << 0;
    QTest::newRow("no page yet") << QString() << 0 << 0;
    // The page is recognised by the file name in the path, although the URL as a whole ends in the
    // name of another page.
    QTest::newRow("end page with trailing placeholder")
        << QStringLiteral("file:///r/KTAuthConfirmed.html?x=KTPlaceHolder.html") << 0 << 1;
    // The end page is matched case-sensitively, unlike the quit link, which globalLinks() also
    // accepts in small letters.
    QTest::newRow("end page in small letters") << localPage(QStringLiteral("ktauthconfirmed.html")) << 0 << 0;
    // A result that is not 0 is kept as given, whatever page is showing: 2 stays 2 and does not
    // turn into 1.
    QTest::newRow("own result kept on the end page") << localPage(EndingPage) << 2 << 2;
}

void tst_CPortalWnd::closeButtonResult()
{
    QFETCH(QString, currentURL);
    QFETCH(int, doneWith);
    QFETCH(int, result);
    // Sets the current URL that done() consults below, so it has to come first.
    m_dialog->OnDocumentComplete(currentURL);
    QCOMPARE(m_dialog->getCurrentURL(), currentURL);
    m_dialog->done(doneWith);
    QCOMPARE(m_dialog->result(), result);
    QVERIFY(m_dialog->isClosing());
    // The loop was ended before it ran: it must not wait for ever.
    QCOMPARE(m_dialog->startEventLoop(), result);
}

void tst_CPortalWnd::eventLoopReturnsDialogResult()
{
    installHandler();
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    // Queued, because startEventLoop() blocks: the navigation runs from inside that loop. The
    // cancel page asks its question, the answerer says Yes, and the loop returns 2.
    QTimer::singleShot(0, this, [this] { m_browser->beforeNavigate(localPage(CancelPage)); });
    QCOMPARE(m_dialog->startEventLoop(), 2);
    QCOMPARE(answerer.count(), 1);
}

// QDialog by default rejects on Escape and lets Return press a default button. Neither key may end
// this dialog, so both the finished signal and the visibility are checked.
void tst_CPortalWnd::escapeDoesNothing()
{
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QSignalSpy finished(m_dialog.get(), &QDialog::finished);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    QCOMPARE(finished.count(), 0);
    QVERIFY(m_dialog->isVisible());
}

// Mode 6 alone among these rows adds a suffix to the caption; -1 and 0 share the plain one.
void tst_CPortalWnd::captionAndTitle_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("voluntary") << -1 << "Norvex Licensing";
    QTest::newRow("registration only") << 6 << "Norvex Licensing - Product Registration";
    QTest::newRow("other") << 0 << "Norvex Licensing";
}

void tst_CPortalWnd::captionAndTitle()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    // A dialog of its own, because the mode has to be set before setBrowserWidget() and init() has
    // already made that call on m_dialog. The fake browser is a child of this dialog and is
    // destroyed with it.
    CPortalWnd dialog;
    dialog.getUtilities()->m_nMode = mode;
    dialog.setBrowserWidget(new FakeBrowserWidget(&dialog));
    QCOMPARE(dialog.getCaption(), caption);
    QCOMPARE(dialog.windowTitle(), caption);
    dialog.setTitleBar(QStringLiteral("Country"));
    QCOMPARE(dialog.windowTitle(), caption + QStringLiteral(" - Country"));
    // An empty title brings back the bare caption, with no trailing " - ".
    dialog.setTitleBar(QString());
    QCOMPARE(dialog.windowTitle(), caption);
}

// A custom value counts only when it is above 0, otherwise 45000 applies. With the benchmark
// switch the result is never below 300000: custom 10000 is raised to 300000, custom 600000 stays,
// and no custom value gives 300000.
void tst_CPortalWnd::timeoutInterval_data()
{
    QTest::addColumn<int>("custom");
    QTest::addColumn<int>("benchmark");
    QTest::addColumn<int>("interval");
    QTest::newRow("default") << 0 << 0 << 45000;
    QTest::newRow("custom") << 10000 << 0 << 10000;
    QTest::newRow("negative counts as none") << -5 << 0 << 45000;
    QTest::newRow("benchmark floor") << 10000 << 1 << 300000;
    QTest::newRow("benchmark long custom") << 600000 << 1 << 600000;
    QTest::newRow("benchmark without custom") << 0 << 1 << 300000;
}

void tst_CPortalWnd::timeoutInterval()
{
    QFETCH(int, custom);
    QFETCH(int, benchmark);
    QFETCH(int, interval);
    CInternalData* d = m_dialog->getInternalData();
    d->m_nCustomTimeout = custom;
    d->m_nBenchmark = benchmark;
    // The interval is worked out from the two fields, so they are written before the monitor
    // starts.
    m_dialog->StartTimeoutMonitor();
    QVERIFY(m_dialog->HasTimeout());
    QCOMPARE(m_dialog->timeoutInterval(), interval);
    m_dialog->StopTimeoutMonitor();
    QVERIFY(!m_dialog->HasTimeout());
    // A completed navigation starts the monitor again by itself, even after an explicit stop.
    m_dialog->OnNavigateComplete();
    QVERIFY(m_dialog->HasTimeout());
    m_dialog->StopTimeoutMonitor();
}

// Only a pid above 0 lets the timer run; 0 and -1 both mean that there is no host process.
void tst_CPortalWnd::bringToFrontNeedsParentPid_data()
{
    QTest::addColumn<long>("pid");
    QTest::addColumn<bool>("runs");
    QTest::newRow("none") << 0L << false;
    QTest::newRow("negative") << -1L << false;
    QTest::newRow("host pid") << 4242L << true;
}

void tst_CPortalWnd::bringToFrontNeedsParentPid()
{
    QFETCH(long, pid);
    QFETCH(bool, runs);
    m_dialog->setParentPID(pid);
    QCOMPARE(m_dialog->getParentPID(), pid);
    // Both ways of starting the timer, this one and startBringWndToFrontTimer(), must respect the
    // pid, so both are tried, with a stop between them.
    m_dialog->enableBringWndToFront(true);
    QCOMPARE(m_dialog->isBringWndToFrontRunning(), runs);
    m_dialog->enableBringWndToFront(false);
    QVERIFY(!m_dialog->isBringWndToFrontRunning());
    m_dialog->startBringWndToFrontTimer();
    QCOMPARE(m_dialog->isBringWndToFrontRunning(), runs);
    if (runs) {
        // Once the dialog is marked as closing, the next timer callback stops the timer itself.
        m_dialog->setClosing(true);
        m_dialog->bringWndToFrontTimerCallback();
        QVERIFY(!m_dialog->isBringWndToFrontRunning());
    }
}

void tst_CPortalWnd::globalLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("errorNum");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("question");

    // The path names the placeholder page and the quit page appears only in the query, yet the
    // dialog has to treat this as the quit link.
    const QString placeholderQuit = QStringLiteral("file:///res/Webdepot/KTPlaceHolder.html?page=KTQuit.html");
    const QString none;
    // Stands for "no message box expected" in the answer column.
    const int noBox = int(QMessageBox::NoButton);
    const int yes = int(QMessageBox::Yes);
    const int no = int(QMessageBox::No);
    const QString activation = QStringLiteral("Activation has not been completed. Are you sure you wish to cancel?");
    const QString registration = QStringLiteral("Registration has not been completed. Are you sure you wish to cancel?");

    // The result of a quit depends on the stored error number: 10 gives 5, 12 gives 3, while 0 and
    // 7 give 1.
    QTest::newRow("quit") << placeholderQuit << -1 << 0 << noBox << true << 1 << none;
    QTest::newRow("quit after error 10") << placeholderQuit << -1 << 10 << noBox << true << 5 << none;
    QTest::newRow("quit after error 12") << placeholderQuit << 6 << 12 << noBox << true << 3 << none;
    QTest::newRow("quit in small letters") << localPage(QStringLiteral("ktquit.html")) << -1 << 7 << noBox << true << 1
                                           << none;
    // The mode picks the question: 6 asks about registration, -1 about activation. Where the
    // answer is No the dialog stays open and the 0 in the result column is not compared.
    QTest::newRow("cancel yes, voluntary") << localPage(CancelPage) << -1 << 0 << yes << true << 2 << activation;
    QTest::newRow("cancel no, voluntary") << localPage(CancelPage) << -1 << 0 << no << false << 0 << activation;
    QTest::newRow("cancel yes, registration only") << localPage(CancelPage) << 6 << 0 << yes << true << 2 << registration;
    QTest::newRow("cancel no, registration only") << localPage(CancelPage) << 6 << 0 << no << false << 0 << registration;
    QTest::newRow("failure") << localPage(FailurePage) << -1 << 0 << noBox << true << 3 << none;
    QTest::newRow("run now") << localPage(RunNowPage) << -1 << 0 << noBox << true << 2 << none;
    // Uses mode 6 as the cancel rows do, but must end with 2 without showing a question.
    QTest::newRow("cancel without asking") << localPage(CancelWithoutAskingPage) << 6 << 0 << noBox << true << 2 << none;
    QTest::newRow("shdoclc") << QStringLiteral("res://shdoclc.dll/navcancl.htm") << -1 << 0 << noBox << true << 3 << none;
}

void tst_CPortalWnd::globalLinks()
{
    QFETCH(QString, url);
    QFETCH(int, mode);
    QFETCH(int, errorNum);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, result);
    QFETCH(QString, question);

    m_dialog->getUtilities()->m_nMode = mode;
    m_dialog->getInternalData()->m_nErrorNum = errorNum;
    RecordingHandler* handler = installHandler();
    QSignalSpy finished(m_dialog.get(), &QDialog::finished);
    // A row that expects no box still gets an answerer, with Ok, so that an unexpected box is
    // closed and fails the count below instead of blocking the test.
    MessageBoxAnswerer answerer(answer == int(QMessageBox::NoButton) ? QMessageBox::Ok
                                                                      : QMessageBox::StandardButton(answer));

    // True means that the navigation was cancelled. This holds even when the user answers No: the
    // link is a command to the dialog and is never loaded as a page.
    QVERIFY(m_browser->beforeNavigate(url));
    QCOMPARE(answerer.count(), question.isEmpty() ? 0 : 1);
    QCOMPARE(answerer.lastText(), question);
    QCOMPARE(finished.count(), closes ? 1 : 0);
    // The result is taken from the argument of the first finished signal, which the spy has
    // recorded.
    if (closes)
        QCOMPARE(finished.first().first().toInt(), result);
    QCOMPARE(m_dialog->isClosing(), closes);
    // The dialog took the link: the page's handler never saw it.
    QVERIFY(handler->m_navigations.isEmpty());
    QCOMPARE(m_dialog->getCurrentPage(), handler);
}

void tst_CPortalWnd::printLink()
{
    RecordingHandler* handler = installHandler();
    QVERIFY(m_browser->beforeNavigate(localPage(PrintPage)));
    QCOMPARE(m_browser->prints, 1);
    QVERIFY(!m_dialog->isClosing());
    QVERIFY(handler->m_navigations.isEmpty());
}

void tst_CPortalWnd::ieframeGoesThroughUntouched()
{
    RecordingHandler* handler = installHandler();
    QVERIFY(!m_browser->beforeNavigate(QStringLiteral("res://ieframe.dll/KTQuit.html")));
    QVERIFY(!m_dialog->isClosing());
    QVERIFY(handler->m_navigations.isEmpty());
}

// Going back resets only status 2 to 0. Status 1 stays, so a failed mail is still known to have
// failed.
void tst_CPortalWnd::historyGoClearsHandedOverMail_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("handed over") << 2 << 0;
    QTest::newRow("failed") << 1 << 1;
    QTest::newRow("none") << 0 << 0;
}

void tst_CPortalWnd::historyGoClearsHandedOverMail()
{
    QFETCH(int, before);
    QFETCH(int, after);
    RecordingHandler* handler = installHandler();
    m_dialog->getInternalData()->m_nEmailStatus = before;
    // The dialog acts on the link without cancelling it, and the page handler is not told.
    QVERIFY(!m_browser->beforeNavigate(QStringLiteral("javascript:history.go(-1)")));
    QCOMPARE(m_dialog->getInternalData()->m_nEmailStatus, after);
    QVERIFY(handler->m_navigations.isEmpty());
}

void tst_CPortalWnd::ordinaryNavigationHandsOver()
{
    RecordingHandler* first = installHandler(&m_destroyed);
    // The handler names a successor only for a URL containing this page, so the navigation to
    // UserInfoPage below leaves it in place and the one to CountryPage replaces it.
    first->m_successorOn = CountryPage;

    QVERIFY(!m_browser->beforeNavigate(localPage(UserInfoPage)));
    QCOMPARE(first->m_navigations, QStringList{localPage(UserInfoPage)});
    QCOMPARE(m_dialog->getCurrentPage(), first);

    QVERIFY(!m_browser->beforeNavigate(localPage(CountryPage)));
    // The first handler is gone from here on; its pointer may still be compared by address but not
    // followed.
    QCOMPARE(m_destroyed, 1);
    auto* second = dynamic_cast<RecordingHandler*>(m_dialog->getCurrentPage());
    QVERIFY(second && second != first);
    QCOMPARE(second->getPortalWnd(), m_dialog.get());
    // The hand-over leaves no pending successor on the new page, so a further navigation does not
    // swap it again.
    QVERIFY(!second->getNextPage());

    // The successor serves the very next navigation; the script variables were written for it.
    second->m_cancel = true;
    QVERIFY(m_browser->beforeNavigate(localPage(ConfirmInfoPage)));
    QCOMPARE(second->m_navigations, QStringList{localPage(ConfirmInfoPage)});
    QVERIFY(QFile::exists(m_dialog->getUtilities()->m_szUserTempPath + ConfirmVars));
}

// The time-out needs two things: an http or https address, in capitals or not, and a handler that
// let the navigation go. A cancelled one has no answer to wait for.
void tst_CPortalWnd::connectTimeoutStartsOnlyForServerNavigations_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("handlerCancels");
    QTest::addColumn<bool>("timed");
    QTest::newRow("https") << "https://reg.localhost/prodreg/kantrel/beginKantrel.action" << false << true;
    QTest::newRow("http in capitals") << "HTTP://reg.localhost/x" << false << true;
    QTest::newRow("local page") << localPage(CountryPage) << false << false;
    QTest::newRow("cancelled server navigation") << "https://reg.localhost/x" << true << false;
}

void tst_CPortalWnd::connectTimeoutStartsOnlyForServerNavigations()
{
    QFETCH(QString, url);
    QFETCH(bool, handlerCancels);
    QFETCH(bool, timed);
    RecordingHandler* handler = installHandler();
    handler->m_cancel = handlerCancels;
    m_browser->beforeNavigate(url);
    QCOMPARE(m_dialog->HasTimeout(), timed);
    // Every later navigation stops it first.
    handler->m_cancel = true;
    m_browser->beforeNavigate(localPage(CountryPage));
    QVERIFY(!m_dialog->HasTimeout());
}

void tst_CPortalWnd::fakefileContactLink()
{
    // The page has to exist on disk before the link is followed, because the dialog goes to the
    // real file.
    makePages({ContactNorvexPage});
    RecordingHandler* handler = installHandler(&m_destroyed);
    const QString contact = QStringLiteral("fakefile:///") + m_root->path() + QStringLiteral("/res/Webdepot/KTContactNorvex.html?p=/tmp/KTx/");
    QVERIFY(m_browser->beforeNavigate(contact));
    QCOMPARE(handler->m_navigations.size(), 1);
    QCOMPARE(m_destroyed, 1);
    QVERIFY(dynamic_cast<CContactNorvexPage*>(m_dialog->getCurrentPage()));
    QCOMPARE(m_dialog->getCurrentPage()->getPortalWnd(), m_dialog.get());
    QCOMPARE(m_browser->navigated.size(), 1);
    // toLocalFile() leaves out the query, so this compares the path alone.
    QCOMPARE(QUrl(m_browser->navigated.first()).toLocalFile(),
             m_root->path() + QStringLiteral("/res/Webdepot/KTContactNorvex.html"));
}

void tst_CPortalWnd::fakefileRegInfoLink_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("opened");
    QTest::newRow("this run's page") << "own" << true;
    QTest::newRow("this run's page, doubled slash") << "own-doubled" << true;
    QTest::newRow("another RegInfo.html") << "other" << false;
    // The path leaves the folder and enters it again, ending at the same file as the row above; it
    // must be refused as well.
    QTest::newRow("climbing out of the folder") << "climb" << false;
    QTest::newRow("file scheme") << "file" << false;
}

void tst_CPortalWnd::fakefileRegInfoLink()
{
    QFETCH(QString, which);
    QFETCH(bool, opened);
    // While this is set, QDesktopServices hands file URLs to openDesktopUrl() and no outside
    // program is started.
    QDesktopServices::setUrlHandler(kFileScheme, this, "openDesktopUrl");
    Utilities* u = m_dialog->getUtilities();
    u->m_szProductCode = QStringLiteral("ABC");
    u->m_szRelease = QStringLiteral("2011");
    u->m_szLocaleID = QStringLiteral("en_US");
    // The three values above are set before GetRegInfoHTML() is asked for the file name, and they
    // stay the same while the link is followed, so the test and the dialog mean the same file.
    const QString own = m_dialog->getInternalData()->m_szRegDataPath + u->GetRegInfoHTML();
    const QString other = m_root->path() + QStringLiteral("/elsewhere/XYZRegInfo.html");
    QDir().mkpath(m_root->path() + QStringLiteral("/elsewhere"));
    // Both files are created, so a refusal of the other one cannot come from its being absent.
    for (const QString& path : {own, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    installHandler();

    QString url;
    // The encoded path begins with a slash, which makes three in all; the doubled variant below
    // ends up with four and must open the same file.
    if (which == QLatin1String("own"))
        url = QStringLiteral("fakefile://") + QUrl::fromLocalFile(own).path(QUrl::FullyEncoded);
    else if (which == QLatin1String("own-doubled"))
        url = QStringLiteral("fakefile:///") + own;
    else if (which == QLatin1String("other"))
        url = QStringLiteral("fakefile://") + other;
    else if (which == QLatin1String("climb"))
        url = QStringLiteral("fakefile://") + m_root->path() + QStringLiteral("/elsewhere/../elsewhere/XYZRegInfo.html");
    else
        url = QUrl::fromLocalFile(own).toString();

    const bool cancelled = m_browser->beforeNavigate(url);
    // A fakefile link is cancelled whether or not its target is opened. Only the plain file URL
    // goes on as a normal navigation.
    QCOMPARE(cancelled, which != QLatin1String("file"));
    if (opened) {
        QCOMPARE(m_opened.size(), 1);
        // Canonical paths are compared because the same file can be spelled with a doubled slash
        // or through a symbolic link in the temporary path.
        QCOMPARE(QFileInfo(m_opened.first().toLocalFile()).canonicalFilePath(), QFileInfo(own).canonicalFilePath());
    } else {
        QVERIFY(m_opened.isEmpty());
    }
    QVERIFY(m_browser->navigated.isEmpty());
}

void tst_CPortalWnd::documentCompleteGivesFreshContent()
{
    RecordingHandler* handler = installHandler();
    m_dialog->OnDocumentComplete(localPage(CountryPage));
    QCOMPARE(FakeContent::s_alive, 1);
    IContentController* first = handler->m_contentSeen;
    QVERIFY(first);
    QCOMPARE(handler->getContent(), first);
    m_dialog->OnDocumentComplete(localPage(UserInfoPage));
    // Still one object, so the content of the first load was freed when the second arrived. A new
    // object may take the address of the freed one, so comparing the pointers would prove nothing.
    QCOMPARE(FakeContent::s_alive, 1);
    QVERIFY(handler->m_contentSeen);
    QCOMPARE(handler->m_loads, QStringList({localPage(CountryPage), localPage(UserInfoPage)}));
    QCOMPARE(m_dialog->getCurrentURL(), localPage(UserInfoPage));
    QVERIFY(m_dialog->isVisible());
}

void tst_CPortalWnd::documentCompleteOfShdoclcGoesToConnectPage()
{
    makePages({ConnectPage});
    RecordingHandler* handler = installHandler();
    m_dialog->OnDocumentComplete(localPage(CountryPage));
    // When the browser's own error page turns up as a finished load, the handler is not called and
    // the current URL stays that of the last real page, while the browser is sent to the connect
    // page.
    m_dialog->OnDocumentComplete(QStringLiteral("res://shdoclc.dll/dnserror.htm"));
    QCOMPARE(handler->m_loads.size(), 1);
    QCOMPARE(m_dialog->getCurrentURL(), localPage(CountryPage));
    QCOMPARE(m_browser->navigated.size(), 1);
    QVERIFY(m_browser->navigated.first().contains(QStringLiteral("/Webdepot/KTConnect.html?p=")));
    QCOMPARE(m_dialog->getInternalData()->m_szCurrentPage, ConnectPage);
}

void tst_CPortalWnd::navigateErrorOnConnectPageReloadsIt()
{
    makePages({ConnectPage});
    installHandler(&m_destroyed);
    // Makes the connect page the current one. A failure there leads back to the same page with a
    // new handler, and the error number stays 0.
    m_dialog->OnDocumentComplete(localPage(ConnectPage));
    bool cancel = false;
    m_browser->raiseNavigateError(QStringLiteral("https://reg.localhost/x"), -105, cancel);
    QVERIFY(!cancel);
    QCOMPARE(m_destroyed, 1);
    QVERIFY(dynamic_cast<CConnectPage*>(m_dialog->getCurrentPage()));
    QCOMPARE(m_browser->navigated.size(), 1);
    QVERIFY(m_browser->navigated.first().contains(QStringLiteral("/Webdepot/KTConnect.html?p=")));
    QCOMPARE(m_dialog->getInternalData()->m_nErrorNum, 0);
}

void tst_CPortalWnd::navigateErrorOnlineAndOffline_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
}

void tst_CPortalWnd::navigateErrorOnlineAndOffline()
{
    QFETCH(bool, online);
    makePages({ConnectPage, KTProcessingError});
    // The probe opens the maker's web host: point it at a local port that listens or not.
    const ProbeTarget probe(m_root->path(), online);
    QVERIFY(probe.isReady());

    installHandler();
    // A leftover detail, so that the online case can show that it is cleared when a new error
    // number is stored.
    m_dialog->getInternalData()->m_szErrorDetail = QStringLiteral("old");
    // A page other than the connect page, since the network is not probed from that one.
    m_dialog->OnDocumentComplete(localPage(CountryPage));
    bool cancel = false;
    m_browser->raiseNavigateError(QStringLiteral("https://reg.localhost/x"), -105, cancel);

    QCOMPARE(m_browser->navigated.size(), 1);
    CInternalData* d = m_dialog->getInternalData();
    // With a reachable host the fault lies with the request, so the error is stored and shown.
    // Without one the user is sent to the connect page and no error number is kept.
    if (online) {
        QVERIFY(dynamic_cast<CKTProcessingErrorPage*>(m_dialog->getCurrentPage()));
        QVERIFY(m_browser->navigated.first().contains(QStringLiteral("/Webdepot/KTProcessingError.html?p=")));
        QCOMPARE(d->m_nErrorNum, -105);
        QVERIFY(d->m_szErrorDetail.isEmpty());
    } else {
        QVERIFY(dynamic_cast<CConnectPage*>(m_dialog->getCurrentPage()));
        QVERIFY(m_browser->navigated.first().contains(QStringLiteral("/Webdepot/KTConnect.html?p=")));
        QCOMPARE(d->m_nErrorNum, 0);
    }
}

void tst_CPortalWnd::connectTimeout_data()
{
    QTest::addColumn<QString>("currentURL");
    QTest::addColumn<QString>("connectFailPage");
    QTest::addColumn<QString>("recordURL");
    // For a local page only the file name is kept as the page to return to, without folder and
    // query, while the error record holds the full URL.
    QTest::newRow("local page") << localPage(UserInfoPage) << "KTUserInfo.html" << localPage(UserInfoPage);
    QTest::newRow("server page") << "https://reg.localhost/answer" << "https://reg.localhost/answer"
                                 << "https://reg.localhost/answer";
    // The connect page never becomes the page to return to, so "previous" survives; otherwise a
    // retry would lead back to the connect page.
    QTest::newRow("connect page keeps the old value") << localPage(ConnectPage) << "previous" << localPage(ConnectPage);
    QTest::newRow("nothing loaded yet: the start page is recorded") << QString() << QString() << "KTRegVol.html";
}

void tst_CPortalWnd::connectTimeout()
{
    QFETCH(QString, currentURL);
    QFETCH(QString, connectFailPage);
    QFETCH(QString, recordURL);
    makePages({KTTimeout});
    CInternalData* d = m_dialog->getInternalData();
    d->m_szConnectFailPage = QStringLiteral("previous");
    d->m_szStartPage = BeginVoluntaryPage;
    // As short as possible, so that the real timer fires while the test waits.
    d->m_nCustomTimeout = 1;
    installHandler(&m_destroyed);
    if (!currentURL.isEmpty())
        m_dialog->OnDocumentComplete(currentURL);

    m_dialog->StartTimeoutMonitor();
    // The wait runs the event loop, in which the timer fires. The installed handler being
    // destroyed is the sign that the time-out page has taken over.
    QTRY_COMPARE(m_destroyed, 1);
    QVERIFY(!m_dialog->HasTimeout());
    QVERIFY(dynamic_cast<CKTTimeoutPage*>(m_dialog->getCurrentPage()));
    QCOMPARE(d->m_szConnectFailPage, connectFailPage);
    QCOMPARE(m_browser->navigated.size(), 1);
    QVERIFY(m_browser->navigated.first().contains(QStringLiteral("/Webdepot/KTTimeout.html?p=")));
    QCOMPARE(lastErrorRecord(), QStringList({recordURL, QStringLiteral("Timeout"), QString()}));
}

void tst_CPortalWnd::navigateErrorRecordAndDebugDump_data()
{
    QTest::addColumn<bool>("debugOplo");
    QTest::addColumn<int>("status");
    QTest::newRow("no dump without the debug switch") << false << -105;
    QTest::newRow("dump with the debug switch") << true << -105;
    QTest::newRow("positive status") << true << 404;
}

void tst_CPortalWnd::navigateErrorRecordAndDebugDump()
{
    QFETCH(bool, debugOplo);
    QFETCH(int, status);
    // On the connect page the network is not probed.
    makePages({ConnectPage});
    CInternalData* d = m_dialog->getInternalData();
    d->m_bDebugOplo = debugOplo;
    installHandler();
    m_dialog->OnDocumentComplete(localPage(ConnectPage));
    const QString failing = QStringLiteral("https://reg.localhost/prodreg/kantrel/beginKantrel.action");
    bool cancel = false;
    m_browser->raiseNavigateError(failing, status, cancel);

    // The status is logged as decimal text with its sign, so -105 is read back as "-105".
    QCOMPARE(lastErrorRecord(), QStringList({failing, QString::number(status), QStringLiteral("Navigation Error")}));
    QFile dump(d->m_szRegDataPath + KTDebugOploPage);
    QCOMPARE(dump.exists(), debugOplo);
    if (debugOplo) {
        QVERIFY(dump.open(QIODevice::ReadOnly));
        QString text = QStringDecoder(QStringDecoder::Utf16LE)(dump.readAll());
        // The dump is decoded as UTF-16LE, and a leading byte order mark is dropped if the decoder
        // has left one in the text.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The dump is two lines: for status 404 the first begins "Error 404 in" and the second is
        // the failing URL alone.
        QCOMPARE(text, QStringLiteral("Error %1 in CPortalWnd::OnBrowserNavigateError() from\n").arg(status) + failing);
    }
}

void tst_CPortalWnd::timeoutDuringHandlerCallWaitsForIt_data()
{
    QTest::addColumn<bool>("duringLoad");
    QTest::newRow("during processDocComplete") << true;
    QTest::newRow("during processBeforeNavigate") << false;
}

void tst_CPortalWnd::timeoutDuringHandlerCallWaitsForIt()
{
    QFETCH(bool, duringLoad);
    makePages({KTTimeout});
    // Built by hand because installHandler() makes only RecordingHandler objects; the two calls
    // below follow the same order.
    auto* handler = new TimeoutInsideCall(&m_destroyed);
    handler->setPortalWnd(m_dialog.get());
    m_dialog->setCurrentPage(handler);
    if (duringLoad)
        m_dialog->OnDocumentComplete(localPage(UserInfoPage));
    else
        m_browser->beforeNavigate(localPage(UserInfoPage));
    // Checked before any events are processed. The time-out has been asked for but not carried
    // out, so the handler still exists and may be read; after the wait below it may not.
    QVERIFY(handler->m_stillCurrent);
    QCOMPARE(m_destroyed, 0);
    // The deferred time-out runs once the call has returned.
    QTRY_COMPARE(m_destroyed, 1);
    QVERIFY(dynamic_cast<CKTTimeoutPage*>(m_dialog->getCurrentPage()));
}

void tst_CPortalWnd::inheritPage()
{
    RecordingHandler* first = installHandler(&m_destroyed);
    Utilities* u = m_dialog->getUtilities();

    // With no successor named, InheritPage() changes nothing: same page, nothing destroyed.
    u->InheritPage(first);
    QCOMPARE(m_destroyed, 0);
    QCOMPARE(m_dialog->getCurrentPage(), first);

    // Gives the page content, so that the hand-over has something to release.
    m_dialog->OnDocumentComplete(localPage(CountryPage));
    QCOMPARE(FakeContent::s_alive, 1);
    auto* next = new RecordingHandler(&m_destroyed);
    first->setNextPage(next);
    // Now the old page and its content are freed and the successor becomes current. It is tied to
    // the dialog but has no content until a load of its own completes.
    u->InheritPage(first);
    QCOMPARE(m_destroyed, 1);
    QCOMPARE(FakeContent::s_alive, 0);
    QCOMPARE(m_dialog->getCurrentPage(), next);
    QCOMPARE(next->getPortalWnd(), m_dialog.get());
    QVERIFY(!next->getContent());
}

void tst_CPortalWnd::failedLoadOfOwnPageIsNotRoutedAgain_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("online");
    // The pages the browser is sent to, in order. All of them fail to load, and the wizard must
    // stop after the last.
    QTest::addColumn<QStringList>("loads");
    QTest::addColumn<int>("records");

    const QString server = QStringLiteral("https://reg.localhost/answer");
    // Two records: one for the server load and one for the connect page that fails after it.
    QTest::newRow("server load fails, offline") << "server" << localPage(CountryPage) << false
                                                << QStringList{ConnectPage} << 2;
    QTest::newRow("server load fails, online") << "server" << localPage(CountryPage) << true
                                               << QStringList{KTProcessingError} << 2;
    QTest::newRow("server load fails on the connect page") << "server" << localPage(ConnectPage) << false
                                                           << QStringList{ConnectPage} << 2;
    // The test itself navigates to the first page, so that page is in the list as well. Its
    // failure and that of the connect page make the two records.
    QTest::newRow("first page fails") << "first page" << QString() << false
                                      << QStringList{BeginVoluntaryPage, ConnectPage} << 2;
    // The time-out writes one record and the failed load of its page the other.
    QTest::newRow("time-out") << "time-out" << localPage(UserInfoPage) << false << QStringList{KTTimeout} << 2;
    // Nothing has failed before the end page is loaded, so there is a single record.
    QTest::newRow("end page reloaded") << "end page" << server << false << QStringList{EndingPage} << 1;
}

// A browser that cannot load any local page (a resource folder it cannot read): every page the
// wizard goes to by itself fails in turn, and the wizard must not go round in that circle.
void tst_CPortalWnd::failedLoadOfOwnPageIsNotRoutedAgain()
{
    QFETCH(QString, start);
    QFETCH(QString, shown);
    QFETCH(bool, online);
    QFETCH(QStringList, loads);
    QFETCH(int, records);
    makePages({BeginVoluntaryPage, ConnectPage, KTProcessingError, KTTimeout, EndingPage});
    const ProbeTarget probe(m_root->path(), online);
    QVERIFY(probe.isReady());
    // Records of earlier tests would be counted below, so the log starts empty, before anything
    // can fail.
    QFile::remove(CBERErrorLog::LogPath());

    installHandler();
    if (!shown.isEmpty())
        m_dialog->OnDocumentComplete(shown);
    // Switched on only after the shown page has been set up, so that just the wizard's own
    // navigations fail.
    m_browser->failLocalLoads = true;
    MessageBoxAnswerer boxes;
    const QString webdepot = m_root->path() + QStringLiteral("/res/Webdepot/");
    if (start == QLatin1String("server")) {
        bool cancel = false;
        m_browser->raiseNavigateError(QStringLiteral("https://reg.localhost/x"), -105, cancel);
    } else if (start == QLatin1String("first page")) {
        m_browser->navigate(QUrl::fromLocalFile(webdepot + BeginVoluntaryPage).toString() + QStringLiteral("?p=x"));
    } else if (start == QLatin1String("time-out")) {
        m_dialog->getInternalData()->m_nCustomTimeout = 1;
        m_dialog->StartTimeoutMonitor();
    } else {
        m_dialog->getUtilities()->processEndBeforeNavigate(EndingPage, m_dialog.get());
    }

    // The failures arrive through the event loop, so the single message box has to be waited for.
    QTRY_COMPARE(boxes.count(), 1);
    // Whatever was still queued has run: nothing more is loaded, shown or recorded.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.lastTitle(), m_dialog->getCaption());
    // The message names the last page tried, with the separators of the platform.
    QCOMPARE(boxes.lastText(), QStringLiteral("File not found:") + QDir::toNativeSeparators(webdepot + loads.last()));
    QCOMPARE(m_browser->failedLoads, loads.size());
    QCOMPARE(m_browser->navigated.size(), loads.size());
    for (int i = 0; i < loads.size(); ++i)
        QCOMPARE(QUrl(m_browser->navigated.at(i)).fileName(), loads.at(i));
    // A failed load does not become the current URL; the dialog still counts as being on the page
    // last shown.
    QCOMPARE(m_dialog->getCurrentURL(), shown);

    QFile log(CBERErrorLog::LogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(int(log.readAll().count("<ber:BERReport>")), records);
    QCOMPARE(lastErrorRecord().value(1), QString::number(FakeBrowserWidget::kFileNotFound));
}

void tst_CPortalWnd::rendererEndsUntilAPageCouldBeUsed_data()
{
    // E: the renderer ends; C: the page the wizard went to has loaded; N: the user followed a
    // link on it.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("ended");
    QTest::newRow("one end goes on") << "E" << false;
    QTest::newRow("second end before a page came") << "EE" << true;
    QTest::newRow("second end on the page it went to") << "ECE" << true;
    // The first end leads to the connect page, which loads; the user follows a link and the next
    // page loads too. That clears the count, so the second end is treated as a first one.
    QTest::newRow("the user went on in between") << "ECNCE" << false;
    // The link comes before any load has finished, so it does not count as the user going on.
    QTest::newRow("a link followed before the page came") << "ENE" << true;
    // Between the ends the user goes on each time, so only the limit of five stops the run. The
    // browser is sent to the connect page four times.
    QTest::newRow("fifth end of the run") << "ECNCECNCECNCECNCE" << true;
}

// A renderer that ends is one failed load, and the wizard takes the user on; a second end before
// the user could go on from the page it went to, or the fifth in a run, ends the run with one
// message of its own. No page whose file is there is ever reported missing.
void tst_CPortalWnd::rendererEndsUntilAPageCouldBeUsed()
{
    QFETCH(QString, steps);
    QFETCH(bool, ended);
    makePages({ConnectPage, CountryPage});
    installHandler();
    const QString shown = localPage(ConnectPage);
    m_dialog->OnDocumentComplete(shown);
    QSignalSpy finished(m_dialog.get(), &QDialog::finished);
    MessageBoxAnswerer boxes;
    int ends = 0;
    // Anything other than E or C is taken as N, so a new letter in the steps needs its own branch
    // here.
    for (const QChar step : steps) {
        if (step == u'E') {
            ++ends;
            m_browser->raiseRendererEnded(shown);
        } else if (step == u'C') {
            m_dialog->OnDocumentComplete(shown);
        } else {
            bool cancel = false;
            m_browser->raiseBeforeNavigate2Event(localPage(CountryPage), cancel);
        }
    }
    QCOMPARE(finished.size(), ended ? 1 : 0);
    QCOMPARE(boxes.count(), ended ? 1 : 0);
    if (ended) {
        QCOMPARE(finished.constFirst().constFirst().toInt(), int(KTDialogFailure));
        QCOMPARE(boxes.lastText(), QStringLiteral("The registration pages could not be shown. Please try again later."));
        QCOMPARE(boxes.lastTitle(), m_dialog->getCaption());
    }
    // Every end but the last took the user to the connect page again.
    QCOMPARE(m_browser->navigated.size(), ended ? ends - 1 : ends);
    for (const QString& url : std::as_const(m_browser->navigated))
        QCOMPARE(QUrl(url).fileName(), ConnectPage);
    QCOMPARE(lastErrorRecord().value(1), QString::number(CBrowserWidget::kRendererGoneStatus));
    // The log holds the address in escaped form, so the expected text is escaped in the same way.
    QCOMPARE(lastErrorRecord().value(0), shown.toHtmlEscaped());
}

void tst_CPortalWnd::proxyCredentialsOfTheRun()
{
    // The browser's loads take the credentials the user gave for that proxy in this run; refused
    // ones, or none, bring up the credential form.
    QVERIFY(m_browser->proxyCredentialSource);
    // Stored under a host name with capitals and looked up below in small letters: the host is
    // matched without regard to case.
    m_dialog->getUtilities()->rememberProxyCredentials(QStringLiteral("Proxy.Example"), 3128, QStringLiteral("grace"),
                                                      QStringLiteral("s3cret"));
    QString user;
    QString password;
    // The flag after the port tells whether the proxy has refused the credentials. On success the
    // call returns true and fills in user and password.
    QVERIFY(m_browser->proxyCredentialSource(QStringLiteral("proxy.example"), 3128, false, user, password));
    QCOMPARE(user, QStringLiteral("grace"));
    QCOMPARE(password, QStringLiteral("s3cret"));

    FormAnswerer answerer(false, QString(), QString());
    // A reference to the answerer's own list, so forms shown later in the test appear in it too.
    const QStringList& forms = answerer.m_titles;
    // Refused credentials are not returned although they are stored: the form comes up, is
    // cancelled, and the call returns false. The next call reaches the same form because that
    // proxy has no stored credentials.
    QVERIFY(!m_browser->proxyCredentialSource(QStringLiteral("proxy.example"), 3128, true, user, password));
    QVERIFY(!m_browser->proxyCredentialSource(QStringLiteral("other.example"), 8080, false, user, password));
    QCOMPARE(forms, (QStringList{QStringLiteral("Connect to proxy.example:3128"), QStringLiteral("Connect to other.example:8080")}));
    // Refused credentials are not offered again, and a Cancel stands for the rest of the run:
    // the loads through that proxy fail without asking.
    QVERIFY(!m_browser->proxyCredentialSource(QStringLiteral("proxy.example"), 3128, false, user, password));
    QVERIFY(!m_browser->proxyCredentialSource(QStringLiteral("proxy.example"), 3128, true, user, password));
    // Still the two forms from before: neither of the last two calls asked again, whether or not
    // the credentials were reported as refused.
    QCOMPARE(forms.size(), 2);
}

// Supplies main() with an application object for the widgets. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_CPortalWnd)
#include "tst_CPortalWnd.moc"
