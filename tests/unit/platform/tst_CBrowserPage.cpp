#include "BrowserTestSupport.h"
#include "platform/PlatformLog.h"
#include "platform/ScriptWorld.h"

#include "platform/CHelpDialog.h"
#include "platform/IContentController.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStandardPaths>
#include <QWebEngineHistory>
#include <QWebEngineView>

// Stands in for the wizard dialog: records every browser event, gives each finished load a fresh
// content object (destroying the previous one, as the dialog does) and answers decisions through
// a replaceable function.
class WizardStandIn : public QObject
{
    Q_OBJECT

public:
    explicit WizardStandIn(CBrowserWidget* browser)
        : m_browser(browser)
    {
        connect(browser, &CBrowserWidget::sigBeforeNavigate2, this, &WizardStandIn::beforeNavigate);
        connect(browser, &CBrowserWidget::sigDocumentComplete, this, &WizardStandIn::documentComplete);
        connect(browser, &CBrowserWidget::sigNavigateError, this, &WizardStandIn::navigateError);
    }

    // Called for each decision. Leaving the flag untouched lets the navigation go on, which is
    // what this default does.
    std::function<void(const QString&, bool&)> decide = [](const QString&, bool&) {};
    // One entry per step with the bare file name, for example "decide:content.html",
    // "decided:content.html", "complete:content.html" or "error:missing.html". Tests compare the
    // whole list to check the order.
    QStringList events;
    QStringList decisions;
    QStringList completes;
    QList<int> errors;
    // Null until the first load has completed. Replaced at each completion, so a pointer taken
    // from it is good only until the next one.
    std::unique_ptr<IContentController> content;
    bool inDecision = false;
    // Set when an event arrives during a decision and not reset again, so one overlap anywhere in
    // a test makes cleanup() fail.
    bool overlapped = false;

public slots:
    void beforeNavigate(QString url, bool& cancel)
    {
        if (inDecision)
            overlapped = true;
        inDecision = true;
        decisions << url;
        events << QStringLiteral("decide:") + fileOf(url);
        decide(url, cancel);
        // Written only after the handler has returned. An event delivered while the handler waits
        // would therefore stand between "decide:" and "decided:".
        events << QStringLiteral("decided:") + fileOf(url);
        inDecision = false;
    }
    void documentComplete(QString url)
    {
        if (inDecision)
            overlapped = true;
        completes << url;
        events << QStringLiteral("complete:") + fileOf(url);
        // The new object is made before the old one is destroyed, so the two cannot share an
        // address. Tests that compare content.get() with an earlier pointer depend on this.
        content.reset(m_browser->getContent());
    }
    void navigateError(QString url, int status, bool&)
    {
        if (inDecision)
            overlapped = true;
        errors << status;
        events << QStringLiteral("error:") + fileOf(url);
    }

public:
    static QString fileOf(const QString& url)
    {
        const QUrl u(url);
        return u.fileName().isEmpty() ? u.toString() : u.fileName();
    }

private:
    CBrowserWidget* m_browser;
};

// Receives what the desktop would open.
class DesktopStandIn : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name "open" given to setUrlHandler, so it must remain a
    // slot that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

class tst_CBrowserPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void navigateEncodesTheAddress_data();
    void navigateEncodesTheAddress();
    void decisionOfALink_data();
    void decisionOfALink();
    void decisionDropsOnlyTheLastFragment_data();
    void decisionDropsOnlyTheLastFragment();
    void otherSchemesNeverReachTheDesktop_data();
    void otherSchemesNeverReachTheDesktop();
    void cancelledNavigationAsksAgain();
    void routeToAnotherPageFromInsideTheDecision_data();
    void routeToAnotherPageFromInsideTheDecision();
    void formPostLetThroughArrivesIntact_data();
    void formPostLetThroughArrivesIntact();
    void letThroughNavigationIsThePagesOwn_data();
    void letThroughNavigationIsThePagesOwn();
    void localNavigationIsThePagesOwn_data();
    void localNavigationIsThePagesOwn();
    void scriptsShareTheWorldOfLocalPagesOnly_data();
    void scriptsShareTheWorldOfLocalPagesOnly();
    void navigationOfAFrameOfAnotherOriginIsItsOwn();
    void frameNavigationIsDecided_data();
    void frameNavigationIsDecided();
    void everyFrameReportsItsLoad_data();
    void everyFrameReportsItsLoad();
    void refusedNavigationLeavesNoErrorOrSecondCompletion_data();
    void refusedNavigationLeavesNoErrorOrSecondCompletion();
    void eventsWaitWhileAHandlerWaits();
    void refusedNavigationOfALoadingPageCompletesIt();
    void loadCompletingDuringAHandlersWaitIsDeliveredAfterIt();
    void tasksRunAfterTheRunningEvent();
    void serverRedirectIsDecidedToo();
    void loadFailuresAreReported_data();
    void loadFailuresAreReported();
    void certificateErrorsAreRefused_data();
    void certificateErrorsAreRefused();
    void fakeFileLinkReachesTheDecisionAndIsNeverLoaded();
    void backNavigationHonoursTheCancelFlag();
    void newWindowsGoToTheDesktopBrowser();
    void scriptAlertAndConfirmation_data();
    void scriptAlertAndConfirmation();
    void localFilesAreReadAfresh_data();
    void localFilesAreReadAfresh();
    void pagePrintRequestOpensThePrintDialog();
    void pageCloseRequestClosesTheWindow_data();
    void pageCloseRequestClosesTheWindow();
    void fileChooserOffersXmlFromHome();

private:
    // The single request for the target page and the page's history.length after it arrived. Left
    // at its defaults when a step of navigateFromServerPage failed.
    struct Sent
    {
        LocalHttpServer::Request request;
        int historyLength = 0;
    };
    Sent navigateFromServerPage(CWebEngineBrowserWidget* browser, const QString& page, const QString& script);
    void click(const QString& id);
    void answerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr);

    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<FixtureCopy> m_files;
    std::unique_ptr<CWebEngineBrowserWidget> m_browser;
    // Declared after the browser, so it is also destroyed before it.
    std::unique_ptr<WizardStandIn> m_wizard;
};

void tst_CBrowserPage::initTestCase()
{
    // The server comes first because the fixture copy writes its port into the pages.
    m_server = std::make_unique<LocalHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_files = std::make_unique<FixtureCopy>(m_server->port());
}

void tst_CBrowserPage::init()
{
    m_browser = std::make_unique<CWebEngineBrowserWidget>();
    m_browser->resize(800, 600);
    m_browser->show();
    // Some tests send real key and mouse events, which need a window that is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
    // Connected before the first load, so the content object of nav.html is there when a test
    // begins.
    m_wizard = std::make_unique<WizardStandIn>(m_browser.get());
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("nav.html"))));
    // Removes the traces of loading nav.html. The errors are not emptied, so a failure during that
    // load would show in the tests that expect none.
    m_wizard->events.clear();
    m_wizard->decisions.clear();
    m_wizard->completes.clear();
    m_server->requests.clear();
}

void tst_CBrowserPage::cleanup()
{
    QVERIFY(!m_wizard->overlapped);
    m_wizard.reset();
    m_browser.reset();
}

void tst_CBrowserPage::click(const QString& id)
{
    // Returns when the script has answered, which can be before the navigation is decided, so
    // callers poll for the result.
    runInPage(m_browser->page(), QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}

void tst_CBrowserPage::answerNextMessageBox(QMessageBox::StandardButton button, QString* text)
{
    // A message box runs its own event loop and blocks the code that opened it, so the answer
    // comes from a timer that keeps firing in that loop. Call this before the script that opens
    // the box. It answers one box and then deletes the timer.
    auto* timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, [timer, button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (text)
            *text = box->text();
        // The box has to offer this button, as button() gives null for one it does not have. The
        // text is read first because the click closes the box.
        box->button(button)->click();
        timer->deleteLater();
    });
    timer->start();
}

void tst_CBrowserPage::navigateEncodesTheAddress_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("blank") << "with blank" << "with%20blank";
    // The letter U+00EB is C3 AB in UTF-8, hence %C3%AB in the decided address.
    QTest::newRow("non-ASCII") << "Zo\u00eb" << "Zo%C3%AB";
}

void tst_CBrowserPage::navigateEncodesTheAddress()
{
    QFETCH(QString, folder);
    QFETCH(QString, encoded);
    QVERIFY(QDir().mkpath(m_files->path(folder)));
    QFile f(m_files->path(folder + QStringLiteral("/page.html")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<!DOCTYPE html><html><head><title>Found</title></head><body></body></html>");
    f.close();
    // The path is passed as it is, with its blank or its accented letter, so encoding it is left
    // to the browser.
    m_browser->navigate(QStringLiteral("file://") + m_files->path(folder + QStringLiteral("/page.html")));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    // The title shows that the encoded address still led to the right file.
    QCOMPARE(m_browser->page()->title(), QStringLiteral("Found"));
    QVERIFY2(m_wizard->decisions.constFirst().endsWith(encoded + QStringLiteral("/page.html")),
             qPrintable(m_wizard->decisions.constFirst()));
    QVERIFY(m_wizard->errors.isEmpty());
}

void tst_CBrowserPage::decisionOfALink_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("let through") << false;
    QTest::newRow("cancelled") << true;
}

void tst_CBrowserPage::decisionOfALink()
{
    QFETCH(bool, cancel);
    m_wizard->decide = [cancel](const QString&, bool& c) { c = cancel; };
    click(QStringLiteral("next"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    QVERIFY(m_wizard->decisions.constFirst().endsWith(QStringLiteral("/content.html")));
    if (cancel) {
        // Nothing marks the end of a refused navigation, so the test waits 1.5 seconds for a
        // completion that must not come.
        QVERIFY(!QTest::qWaitFor([this] { return !m_wizard->completes.isEmpty(); }, 1500));
        QCOMPARE(m_browser->page()->url().fileName(), QStringLiteral("nav.html"));
    } else {
        QTRY_COMPARE(m_wizard->completes.size(), 1);
        QCOMPARE(QUrl(m_wizard->completes.constFirst()).fileName(), QStringLiteral("content.html"));
        // Once let through, the navigation must not be put to the wizard a second time when it
        // really starts.
        QCOMPARE(m_wizard->decisions.size(), 1);
    }
    QVERIFY(m_wizard->errors.isEmpty());
}

void tst_CBrowserPage::decisionDropsOnlyTheLastFragment_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("decided");
    QTest::newRow("no fragment") << "content.html" << "";
    QTest::newRow("one fragment") << "content.html#part" << "";
    QTest::newRow("empty fragment") << "content.html#" << "";
    // Only the part from the last hash mark on is dropped: "#one#two" leaves "#one", and "#a#b#c"
    // leaves "#a#b".
    QTest::newRow("two fragments") << "content.html#one#two" << "#one";
    QTest::newRow("three fragments") << "content.html#a#b#c" << "#a#b";
    // "%23" does not count as a mark, so the last one is the hash before "one" and the whole of
    // "#one%23two" goes.
    QTest::newRow("encoded hash is no fragment mark") << "content.html#one%23two" << "";
    QTest::newRow("query before the fragment") << "content.html?a=b#part" << "?a=b";
}

void tst_CBrowserPage::decisionDropsOnlyTheLastFragment()
{
    QFETCH(QString, href);
    QFETCH(QString, decided);
    // Refusing every navigation keeps nav.html in place; only the address given to the decision
    // matters here.
    m_wizard->decide = [](const QString&, bool& cancel) { cancel = true; };
    // A JSON array is also a script literal, so the address needs no quoting of its own; the
    // script takes element 0.
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{href}).toJson(QJsonDocument::Compact));
    runInPage(m_browser->page(),
              QStringLiteral("var a = document.getElementById('next'); a.href = %1[0]; a.click(); true").arg(json));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    QCOMPARE(m_wizard->decisions.constFirst(),
             m_files->url(QStringLiteral("content.html")).toString(QUrl::FullyEncoded) + decided);
}

void tst_CBrowserPage::otherSchemesNeverReachTheDesktop_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("body");
    // True makes the test wait for a decision on the ktprobe address. False only skips that wait
    // and does not claim that there was no decision.
    QTest::addColumn<bool>("decided");
    QTest::addColumn<bool>("helpBrowser");
    const QString click = QStringLiteral("document.getElementById('x').click()");
    const QString link = QStringLiteral("<a id=\"x\" href=\"ktprobe:link\">x</a>");
    QTest::newRow("link let through") << click << link << true << false;
    QTest::newRow("script navigation let through") << "location.href = 'ktprobe:script'" << "" << true << false;
    // PORT is replaced when the test writes its page, as this table has no port of its own.
    QTest::newRow("server redirect let through") << "location.href = 'http://reg.localhost:PORT/redirect-away'" << ""
                                                 << true << false;
    QTest::newRow("frame source") << "" << "<iframe src=\"ktprobe:frame\"></iframe>" << false << false;
    QTest::newRow("link in the help browser") << click << link << false << true;
}

void tst_CBrowserPage::otherSchemesNeverReachTheDesktop()
{
    QFETCH(QString, script);
    QFETCH(QString, body);
    QFETCH(bool, decided);
    QFETCH(bool, helpBrowser);
    DesktopStandIn desktop;
    // From here on, whatever is handed to QDesktopServices for this scheme ends up in
    // desktop.opened and starts no program.
    QDesktopServices::setUrlHandler(QStringLiteral("ktprobe"), &desktop, "open");
    std::unique_ptr<CWebEngineBrowserWidget> help;
    CWebEngineBrowserWidget* browser = m_browser.get();
    if (helpBrowser) {
        help = std::make_unique<CWebEngineBrowserWidget>(nullptr, false);
        browser = help.get();
    }
    const QString file = m_files->path(QStringLiteral("scheme.html"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The timer delays the navigation until the load event has been handled. Both parts go in with
    // one arg() call, so a percent sign with a digit in the body is not taken for a place marker.
    f.write(QStringLiteral("<!DOCTYPE html><html><body>%1<script>onload = () => setTimeout(() => { %2 }, 0)"
                           "</script></body></html>")
                .arg(body, QString(script).replace(QStringLiteral("PORT"), QString::number(m_server->port())))
                .toUtf8());
    f.close();
    QVERIFY(loadPage(browser, QUrl::fromLocalFile(file)));
    // The filter is needed for the redirect row, where the first decision is about the http
    // address and the ktprobe address follows from the server's answer.
    if (decided)
        QTRY_VERIFY(!m_wizard->decisions.filter(QRegularExpression(QStringLiteral("^ktprobe:"))).isEmpty());
    QVERIFY(!QTest::qWaitFor([&desktop] { return !desktop.opened.isEmpty(); }, 1000));
    // Shows that the browser still loads pages, and gives a late hand-over to the desktop one more
    // chance to appear before the last check.
    QVERIFY(loadPage(browser, m_files->url(QStringLiteral("content.html"))));
    QVERIFY(desktop.opened.isEmpty());
    // The handler points to a local object, so it has to be removed before the function ends.
    QDesktopServices::unsetUrlHandler(QStringLiteral("ktprobe"));
}

void tst_CBrowserPage::cancelledNavigationAsksAgain()
{
    m_wizard->decide = [](const QString&, bool& c) { c = true; };
    click(QStringLiteral("next"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    // The same link again: a refused address must not be remembered as already decided.
    click(QStringLiteral("next"));
    QTRY_COMPARE(m_wizard->decisions.size(), 2);
    m_wizard->decide = [](const QString&, bool&) {};
    click(QStringLiteral("next"));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    // Two refusals and the one let through; the last click adds no further decision.
    QCOMPARE(m_wizard->decisions.size(), 3);
}

void tst_CBrowserPage::routeToAnotherPageFromInsideTheDecision_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("routed and cancelled") << true;
    QTest::newRow("routed, left going") << false;
}

void tst_CBrowserPage::routeToAnotherPageFromInsideTheDecision()
{
    QFETCH(bool, cancel);
    const QString target = m_files->url(QStringLiteral("dialogs.html")).toString();
    // Also called for the route to dialogs.html, because navigate() is decided like any other
    // load. The test on the file name keeps it from routing again without end.
    m_wizard->decide = [this, cancel, target](const QString& url, bool& c) {
        if (url.endsWith(QStringLiteral("content.html"))) {
            m_browser->navigate(target);
            // With false, the link itself was let go on, yet the route started inside the decision
            // has to win.
            c = cancel;
        }
    };
    click(QStringLiteral("next"));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    QCOMPARE(QUrl(m_wizard->completes.constFirst()).fileName(), QStringLiteral("dialogs.html"));
    QCOMPARE(m_wizard->decisions.size(), 2);
    QVERIFY(m_wizard->decisions.at(1).endsWith(QStringLiteral("dialogs.html")));
    // Waits for a late completion of content.html, which would mean that both navigations were
    // carried out.
    QVERIFY(!QTest::qWaitFor([this] { return m_wizard->completes.size() > 1; }, 1000));
}

void tst_CBrowserPage::formPostLetThroughArrivesIntact_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("the user's submit button") << true;
    QTest::newRow("a script's submit") << false;
}

void tst_CBrowserPage::formPostLetThroughArrivesIntact()
{
    QFETCH(bool, byButton);
    runInPage(m_browser->page(), QStringLiteral("document.getElementsByName('fname')[0].focus(); true"));
    // The view passes its focus to an inner widget, and that one takes the key events.
    QWidget* input = m_browser->view()->focusProxy();
    QVERIFY(input);
    QTest::keyClicks(input, QStringLiteral("J"));
    QTest::sendKeyEvent(QTest::Click, input, Qt::Key_Udiaeresis, QStringLiteral("\u00fc"), Qt::NoModifier);
    QTest::keyClicks(input, QStringLiteral("rgen"));
    // Keys reach the page some time after they were sent, so the field is polled before the form
    // is submitted.
    QTRY_COMPARE(runInPage(m_browser->page(), QStringLiteral("document.getElementsByName('fname')[0].value")).toString(),
                 QStringLiteral("J\u00fcrgen"));

    QString typed;
    // Reads what was typed and changes a hidden field, both while the submission waits for its
    // decision.
    m_wizard->decide = [this, &typed](const QString&, bool&) {
        typed = m_wizard->content->getTextValue(QString(), QStringLiteral("fname"), 0);
        m_wizard->content->setTextValue(QString(), QStringLiteral("hid"), QStringLiteral("set by the handler"), 0);
    };
    if (byButton)
        click(QStringLiteral("go"));
    else
        runInPage(m_browser->page(), QStringLiteral("document.forms.KTForm.submit(); true"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    QCOMPARE(typed, QStringLiteral("J\u00fcrgen"));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    QStringList paths;
    for (const LocalHttpServer::Request& r : m_server->requests)
        paths << QString::fromLatin1(r.method + ' ' + r.path);
    // One POST and nothing else: a submission refused and then repeated, or turned into a GET,
    // would show in this list.
    QCOMPARE(paths, QStringList{QStringLiteral("POST /post")});
    const LocalHttpServer::Request& request = m_server->requests.constFirst();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/post"));
    // The form's data were taken when the page sent it, before the decision: a browser sends them
    // as they were, and the handler's set reaches the page only.
    QByteArray expected = "fname=J%C3%BCrgen&city=K%C3%B6ln+%E2%80%93+Stra%C3%9Fe&hid=a%26b%3Dc";
    // A button's name and value are sent only when that button submits the form; form.submit() has
    // no button. A blank becomes a plus sign, so "Send it" is sent as "Send+it".
    if (byButton)
        expected += "&go=Send+it";
    QCOMPARE(request.body, expected);
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    QVERIFY(m_wizard->completes.constFirst().endsWith(QStringLiteral("/post")));
    QCOMPARE(m_wizard->decisions.size(), 1);
}

// The pages of the let-through comparison; a target page tells the page above it that it arrived.
static void addServerPages(LocalHttpServer& server)
{
    // The start page keeps the title "Start" until it is replaced or a frame's target page posts
    // "arrived". navigateFromServerPage waits for that change of title.
    server.pages.insert("/start.html",
                        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Start</title></head><body>"
                        "<a id=\"link\" href=\"/target?via=link\">link</a>"
                        "<form name=\"getform\" action=\"/target\"><input name=\"q\" value=\"K\xc3\xb6ln x\">"
                        "<input type=\"submit\" id=\"getgo\" name=\"go\" value=\"Go\"></form>"
                        "<form name=\"queryform\" action=\"/target?fixed=1\"><input name=\"q\" value=\"v\"></form>"
                        "<form name=\"postform\" method=\"post\" action=\"/target\"><input name=\"q\" value=\"K\xc3\xb6ln x\">"
                        "<input type=\"submit\" id=\"postgo\" name=\"go\" value=\"Send\"></form>"
                        "<script>addEventListener('message', e => { if (e.data === 'arrived') document.title = 'Arrived'; });"
                        "</script></body></html>");
    server.pages.insert("/framed.html",
                        "<!DOCTYPE html><html><head><title>Start</title></head><body>"
                        "<iframe name=\"inner\" src=\"/inner.html\"></iframe>"
                        "<script>addEventListener('message', e => { if (e.data === 'arrived') document.title = 'Arrived'; });"
                        "</script></body></html>");
    server.pages.insert("/inner.html", "<!DOCTYPE html><html><body><a id=\"link\" href=\"/target?via=frame\">x</a>"
                                       "</body></html>");
    // A frame of another origin that follows its own link once it has loaded.
    server.pages.insert("/otherorigin.html",
                        "<!DOCTYPE html><html><head><title>Start</title></head><body>"
                        "<iframe src=\"http://127.0.0.1:PORT/auto.html\"></iframe>"
                        "<script>addEventListener('message', e => { if (e.data === 'arrived') document.title = 'Arrived'; });"
                        "</script></body></html>");
    // The page above belongs to another origin and cannot click in here, so the frame clicks its
    // own link. The timer puts the click after the load event.
    server.pages.insert("/auto.html", "<!DOCTYPE html><html><body><a id=\"link\" href=\"/target?via=other\">x</a>"
                                      "<script>onload = () => setTimeout(() => document.getElementById('link').click(), 0);"
                                      "</script></body></html>");
    // The link leads to the page itself, so the address cannot show that it was followed. The
    // first visit leaves a mark in sessionStorage and the second one finds it and sets the title.
    // Each browser has its own session, so both start without the mark.
    server.pages.insert("/target-self.html",
                        "<!DOCTYPE html><html><head><title>Start</title></head><body>"
                        "<a id=\"link\" href=\"/target-self.html\">again</a><script>"
                        "if (sessionStorage.seen) document.title = 'Arrived'; else sessionStorage.seen = 1;"
                        "</script></body></html>");
    // In a frame the top page's title does not change by itself, so the target page reports its
    // arrival to the parent. As the top page it has no other parent and its title "Posted" is
    // enough.
    server.pages.insert("/target", "<!DOCTYPE html><html><head><title>Posted</title></head><body>arrived"
                                   "<script>if (parent !== window) parent.postMessage('arrived', '*');</script>"
                                   "</body></html>");
}

tst_CBrowserPage::Sent tst_CBrowserPage::navigateFromServerPage(CWebEngineBrowserWidget* browser, const QString& page,
                                                                const QString& script)
{
    Sent sent;
    const QUrl start(QStringLiteral("http://reg.localhost:%1%2").arg(m_server->port()).arg(page));
    // A frame's own link (no script) may be followed as soon as the frame has loaded, before the
    // page has.
    m_wizard->decisions.clear();
    if (!loadPage(browser, start)) {
        QTest::qFail("The start page did not load", __FILE__, __LINE__);
        return sent;
    }
    // The completion signal may come before the document is complete, so the state is asked from
    // the page itself.
    const auto ready = [browser] {
        return runInPage(browser->page(), QStringLiteral("document.readyState")).toString() == QLatin1String("complete");
    };
    if (!QTest::qWaitFor(ready, 20000)) {
        QTest::qFail("The start page did not finish", __FILE__, __LINE__);
        return sent;
    }
    m_server->requests.clear();
    if (!script.isEmpty()) {
        // Drops the decision about the start page. Without a script the list is kept, since the
        // frame may already have followed its link by now.
        m_wizard->decisions.clear();
        runInPage(browser->page(), script + QStringLiteral("; true"));
    }
    // "Posted" means that the top page became the target, "Arrived" that a frame or the page's
    // second visit reported it.
    const auto arrived = [browser] {
        const QString title = runInPage(browser->page(), QStringLiteral("document.title")).toString();
        return title == QLatin1String("Posted") || title == QLatin1String("Arrived");
    };
    if (!QTest::qWaitFor(arrived, 20000)) {
        QTest::qFail("The target page did not arrive", __FILE__, __LINE__);
        return sent;
    }
    QList<LocalHttpServer::Request> targets;
    for (const LocalHttpServer::Request& r : m_server->requests) {
        if (r.path.startsWith("/target"))
            targets << r;
    }
    // Exactly one request may reach the server. A browser that loads once to decide and once more
    // to show the page would give 2.
    if (targets.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("%1 requests for the target").arg(targets.size())), __FILE__, __LINE__);
        return sent;
    }
    sent.request = targets.constFirst();
    // Shows whether the navigation added a history entry: a followed link adds one,
    // location.replace does not.
    sent.historyLength = runInPage(browser->page(), QStringLiteral("history.length")).toInt();
    return sent;
}

void tst_CBrowserPage::letThroughNavigationIsThePagesOwn_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("path");
    QTest::newRow("link") << "/start.html" << "document.getElementById('link').click()" << "/target?via=link";
    QTest::newRow("link to the page's own address") << "/target-self.html" << "document.getElementById('link').click()"
                                                    << "/target-self.html";
    QTest::newRow("location.href") << "/start.html" << "location.href = '/target?via=href'" << "/target?via=href";
    QTest::newRow("location.assign") << "/start.html" << "location.assign('/target?via=assign')"
                                     << "/target?via=assign";
    QTest::newRow("location.replace") << "/start.html" << "location.replace('/target?via=replace')"
                                      << "/target?via=replace";
    // The o umlaut is sent as its UTF-8 bytes C3 B6 and the blank as a plus sign; the button adds
    // go=Go. The row below uses form.submit(), which names no button.
    QTest::newRow("GET form, its button") << "/start.html" << "document.getElementById('getgo').click()"
                                          << "/target?q=K%C3%B6ln+x&go=Go";
    QTest::newRow("GET form, form.submit()") << "/start.html" << "document.forms.getform.submit()"
                                             << "/target?q=K%C3%B6ln+x";
    // A GET form replaces the query of its action: "/target?fixed=1" with the field q=v becomes
    // "/target?q=v".
    QTest::newRow("GET form, action with a query") << "/start.html" << "document.forms.queryform.submit()"
                                                   << "/target?q=v";
    QTest::newRow("POST form, its button") << "/start.html" << "document.getElementById('postgo').click()"
                                           << "/target";
    // The path of a POST carries no fields; they are in the body, which is compared with the plain
    // browser's.
    QTest::newRow("POST form, form.submit()") << "/start.html" << "document.forms.postform.submit()" << "/target";
    QTest::newRow("link in a frame") << "/framed.html" << "frames[0].document.getElementById('link').click()"
                                     << "/target?via=frame";
    QTest::newRow("link in a frame of another origin") << "/otherorigin.html" << "" << "/target?via=other";
}

void tst_CBrowserPage::letThroughNavigationIsThePagesOwn()
{
    QFETCH(QString, page);
    QFETCH(QString, script);
    QFETCH(QString, path);
    addServerPages(*m_server);
    CWebEngineBrowserWidget plain(nullptr, false);
    plain.resize(800, 600);
    plain.show();
    // Gives the plain browser the same first page as init() gives the other, so that their history
    // lengths can be compared.
    QVERIFY(loadPage(&plain, m_files->url(QStringLiteral("nav.html"))));
    const Sent expected = navigateFromServerPage(&plain, page, script);
    QVERIFY(!QTest::currentTestFailed());

    const Sent decided = navigateFromServerPage(m_browser.get(), page, script);
    QVERIFY(!QTest::currentTestFailed());
    // One decision with the full address. The link in the other origin's frame is relative to that
    // frame's page, so its host is 127.0.0.1.
    QCOMPARE(m_wizard->decisions.filter(QStringLiteral("/target")),
             QStringList{QStringLiteral("http://%1:%2%3")
                             .arg(page == QLatin1String("/otherorigin.html") ? QStringLiteral("127.0.0.1")
                                                                             : QStringLiteral("reg.localhost"))
                             .arg(m_server->port())
                             .arg(path)});
    // The plain browser is checked against a fixed value through this line and the next, so the
    // two cannot agree on a wrong path.
    QCOMPARE(QString::fromLatin1(decided.request.path), path);
    QCOMPARE(decided.request.path, expected.request.path);
    QCOMPARE(decided.request.method, expected.request.method);
    QCOMPARE(decided.request.body, expected.request.body);
    QCOMPARE(decided.request.headers.value("referer"), expected.request.headers.value("referer"));
    // Two missing Referers would compare as equal above, so one has to be present.
    QVERIFY(!decided.request.headers.value("referer").isEmpty());
    // Browsers send "none" here for a load that no page started, so a navigation repeated by the
    // program itself would differ.
    QCOMPARE(decided.request.headers.value("sec-fetch-site"), expected.request.headers.value("sec-fetch-site"));
    QCOMPARE(decided.request.headers.value("origin"), expected.request.headers.value("origin"));
    QCOMPARE(decided.historyLength, expected.historyLength);
}

void tst_CBrowserPage::localNavigationIsThePagesOwn_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("file");
    QTest::newRow("link") << "document.getElementsByName('link')[0].click()" << "a.html";
    QTest::newRow("location.replace") << "location.replace('dialogs.html')" << "dialogs.html";
    QTest::newRow("GET form, form.submit()") << "document.forms.KTForm.submit()" << "content.html";
    // Submitting replaces "kept=no" with the form's fields. Only the file name is compared with
    // this column; the full address is compared with the plain browser's.
    QTest::newRow("GET form, action with a query")
        << "document.forms.KTForm.action = 'dialogs.html?kept=no'; document.forms.KTForm.submit()" << "dialogs.html";
}

void tst_CBrowserPage::localNavigationIsThePagesOwn()
{
    QFETCH(QString, script);
    QFETCH(QString, file);
    QFile a(m_files->path(QStringLiteral("a.html")));
    QVERIFY(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
    a.write("<!DOCTYPE html><html><body>a</body></html>");
    a.close();
    // Reports through pointers because QVERIFY needs a function without a return value. A failed
    // check leaves only the lambda, so each call is followed by a look at currentTestFailed().
    const auto follow = [&](CWebEngineBrowserWidget* browser, QUrl* shown, int* entries) {
        QVERIFY(loadPage(browser, m_files->url(QStringLiteral("content.html"))));
        // Created after content.html has loaded, so its first entry belongs to the navigation that
        // the script starts.
        QSignalSpy complete(browser, &CBrowserWidget::sigDocumentComplete);
        runInPage(browser->page(), script + QStringLiteral("; true"));
        QVERIFY(complete.wait(20000));
        *shown = QUrl(complete.constFirst().constFirst().toString());
        *entries = runInPage(browser->page(), QStringLiteral("history.length")).toInt();
    };
    CWebEngineBrowserWidget plain(nullptr, false);
    plain.resize(800, 600);
    plain.show();
    QVERIFY(loadPage(&plain, m_files->url(QStringLiteral("nav.html"))));
    QUrl expected;
    int expectedEntries = 0;
    follow(&plain, &expected, &expectedEntries);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(expected.fileName(), file);

    QUrl shown;
    int entries = 0;
    follow(m_browser.get(), &shown, &entries);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(shown, expected);
    QCOMPARE(entries, expectedEntries);
    // The last entry is taken because loading content.html was decided as well.
    QCOMPARE(m_wizard->decisions.last(), expected.toString(QUrl::FullyEncoded));
}

void tst_CBrowserPage::scriptsShareTheWorldOfLocalPagesOnly_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("local page") << QStringList{QStringLiteral("local")};
    QTest::newRow("server page") << QStringList{QStringLiteral("server")};
    QTest::newRow("server page after a local one") << QStringList{QStringLiteral("local"), QStringLiteral("server")};
    QTest::newRow("local page after a server one") << QStringList{QStringLiteral("server"), QStringLiteral("local")};
}

void tst_CBrowserPage::scriptsShareTheWorldOfLocalPagesOnly()
{
    QFETCH(QStringList, pages);
    addServerPages(*m_server);
    // Only the last page is checked; one before it is there to make the browser change from one
    // kind of page to the other.
    const bool local = pages.last() == QLatin1String("local");
    for (const QString& page : pages) {
        QVERIFY(loadPage(m_browser.get(), page == QLatin1String("local")
                                              ? m_files->url(QStringLiteral("content.html"))
                                              : QUrl(QStringLiteral("http://reg.localhost:%1/start.html")
                                                         .arg(m_server->port()))));
    }
    // A form submission is decided with the page's fields as it sent them.
    QString read;
    m_wizard->decide = [this, local, &read](const QString&, bool& cancel) {
        // Runs inside the decision and depends on the page: fname holds "Anna" in content.html, q
        // holds the city in the first form of /start.html.
        read = m_wizard->content->getTextValue(QString(), local ? QStringLiteral("fname") : QStringLiteral("q"), 0);
        cancel = true;
    };
    m_wizard->decisions.clear();
    // requestSubmit() acts like a click on a submit button: unlike submit(), it raises the page's
    // submit event.
    runInPage(m_browser->page(), QStringLiteral("document.forms[0].requestSubmit(); true"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    QCOMPARE(read, local ? QStringLiteral("Anna") : QStringLiteral("K\u00f6ln x"));
    // Local pages are expected to share their own scripts' world with the program's scripts, while
    // server pages leave these in a separate one.
    const quint32 world = local ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
    QCOMPARE(m_browser->page()->scriptWorld(), world);
    // Gives the types of both helper objects as one string. They must exist in the expected world
    // and be unknown in the other, so a server page's own scripts do not see them.
    const QString seen = QStringLiteral("[typeof window.__ktc, typeof window.__ktnav].join()");
    QCOMPARE(runInPage(m_browser->page(), seen, world).toString(), QStringLiteral("object,object"));
    QCOMPARE(runInPage(m_browser->page(), seen, ScriptWorld::otherWorld(world)).toString(),
             QStringLiteral("undefined,undefined"));
}

// A link in a frame of another origin is decided and sent by the frame itself, with its Referer.
void tst_CBrowserPage::navigationOfAFrameOfAnotherOriginIsItsOwn()
{
    addServerPages(*m_server);
    m_server->requests.clear();
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("otherorigin.html"))));
    // The title changes only when the target page inside the frame has posted its message, so the
    // request has been sent by then.
    QTRY_COMPARE_WITH_TIMEOUT(runInPage(m_browser->page(), QStringLiteral("document.title")).toString(),
                              QStringLiteral("Arrived"), 20000);
    const QString target = QStringLiteral("http://127.0.0.1:%1/target?via=other").arg(m_server->port());
    QCOMPARE(m_wizard->decisions.filter(QStringLiteral("/target")), QStringList{target});
    QList<LocalHttpServer::Request> sent;
    for (const LocalHttpServer::Request& r : m_server->requests) {
        if (r.path.startsWith("/target"))
            sent << r;
    }
    QCOMPARE(sent.size(), 1);
    // The Referer names the frame's own page, not the local page around it.
    QCOMPARE(sent.constFirst().headers.value("referer"),
             QStringLiteral("http://127.0.0.1:%1/auto.html").arg(m_server->port()).toLatin1());
}

void tst_CBrowserPage::frameNavigationIsDecided_data()
{
    QTest::addColumn<QString>("page");
    // The file name the frame shows before the navigation. A frame filled through srcdoc has the
    // address about:srcdoc, which gives "srcdoc".
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("let through") << "frames.html" << "frame-child.html" << false;
    QTest::newRow("cancelled") << "frames.html" << "frame-child.html" << true;
    QTest::newRow("frame without address, let through") << "srcdoc-frames.html" << "srcdoc" << false;
    QTest::newRow("frame without address, cancelled") << "srcdoc-frames.html" << "srcdoc" << true;
}

void tst_CBrowserPage::frameNavigationIsDecided()
{
    QFETCH(QString, page);
    QFETCH(QString, first);
    QFETCH(bool, cancel);
    // The link in the frame leads to this file, so it is written into the private copy first.
    QFile quit(m_files->path(QStringLiteral("KTQuit.html")));
    QVERIFY(quit.open(QIODevice::WriteOnly | QIODevice::Truncate));
    quit.write("<!DOCTYPE html><html><head><title>Quit</title></head><body></body></html>");
    quit.close();
    QVERIFY(loadPage(m_browser.get(), m_files->url(page)));
    // loadPage returns at the first completion. The page and its frame report one each, and both
    // must be in before the lists are emptied.
    QTRY_COMPARE(m_wizard->completes.size(), 2);
    m_wizard->decisions.clear();
    m_wizard->completes.clear();
    QString readInside;
    // The frame is read while its own navigation is being decided, so it must still show the old
    // document. The frame's content object belongs to the caller.
    m_wizard->decide = [this, cancel, &readInside](const QString&, bool& c) {
        std::unique_ptr<IContentController> frame(m_wizard->content->getFrameContent(QStringLiteral("inner")));
        readInside = frame ? frame->getTextValue(QString(), QStringLiteral("fname"), 0) : QString();
        c = cancel;
    };
    runInPage(m_browser->page(), QStringLiteral("frames[0].document.getElementById('quit').click(); true"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    QCOMPARE(m_wizard->decisions.constFirst(), m_files->url(QStringLiteral("KTQuit.html")).toString(QUrl::FullyEncoded));
    QCOMPARE(readInside, QStringLiteral("In the frame"));
    const auto frameFile = [this] {
        return QUrl(runInPage(m_browser->page(), QStringLiteral("frames[0].location.href")).toString()).fileName();
    };
    if (cancel) {
        // A refused frame navigation must leave neither a completion nor an error behind.
        QVERIFY(!QTest::qWaitFor([this] { return !m_wizard->completes.isEmpty() || !m_wizard->errors.isEmpty(); }, 1000));
        QCOMPARE(frameFile(), first);
    } else {
        // The frame's load is reported with the address of the page.
        QTRY_COMPARE(m_wizard->completes.size(), 1);
        QCOMPARE(m_wizard->completes.constFirst(), m_files->url(page).toString(QUrl::FullyEncoded));
        QCOMPARE(frameFile(), QStringLiteral("KTQuit.html"));
        QCOMPARE(m_wizard->decisions.size(), 1);
        QVERIFY(m_wizard->errors.isEmpty());
    }
}

void tst_CBrowserPage::everyFrameReportsItsLoad_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("no frame") << "<p>none</p>" << QStringList{QStringLiteral("complete:page.html")};
    // The page and its two frames report one completion each, all under the page's address.
    QTest::newRow("two frames") << "<iframe src=\"frame-child.html\"></iframe><iframe src=\"content.html\"></iframe>"
                                << QStringList{QStringLiteral("complete:page.html"), QStringLiteral("complete:page.html"),
                                               QStringLiteral("complete:page.html")};
    // Two completions for a page with two frames: one of these frames adds none.
    QTest::newRow("frames without address") << "<iframe></iframe><iframe srcdoc=\"<p>x</p>\"></iframe>"
                                            << QStringList{QStringLiteral("complete:page.html"),
                                                           QStringLiteral("complete:page.html")};
    // A frame that fails reports an error under its own address and no completion.
    QTest::newRow("missing frame file") << "<iframe src=\"missing.html\"></iframe>"
                                        << QStringList{QStringLiteral("error:missing.html"),
                                                       QStringLiteral("complete:page.html")};
    QTest::newRow("frame server not reachable") << "<iframe src=\"http://reg.localhost:CLOSED/gone.html\"></iframe>"
                                                << QStringList{QStringLiteral("error:gone.html"),
                                                               QStringLiteral("complete:page.html")};
}

void tst_CBrowserPage::everyFrameReportsItsLoad()
{
    QFETCH(QString, body);
    QFETCH(QStringList, events);
    // Listening and closing again yields a port number on which nothing answers.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    QFile f(m_files->path(QStringLiteral("page.html")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("<!DOCTYPE html><html><body>%1</body></html>")
                .arg(QString(body).replace(QStringLiteral("CLOSED"), QString::number(closedPort)))
                .toUtf8());
    f.close();
    m_browser->navigate(m_files->url(QStringLiteral("page.html")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(m_wizard->events.contains(QStringLiteral("complete:page.html")), 20000);
    // Waits until the expected number of events is in; the check after it allows one more second
    // for a surplus one.
    QTRY_COMPARE_WITH_TIMEOUT(m_wizard->events.filter(QRegularExpression(QStringLiteral("^(complete|error):"))).size(),
                              events.size(), 20000);
    QVERIFY(!QTest::qWaitFor([&] { return m_wizard->events.filter(QRegularExpression(QStringLiteral("^(complete|error):"))).size() > events.size(); }, 1000));
    QStringList seen = m_wizard->events.filter(QRegularExpression(QStringLiteral("^(complete|error):")));
    // Frames may finish in any order, so both lists are sorted the same way before they are
    // compared.
    std::sort(seen.begin(), seen.end(), std::greater<QString>());
    std::sort(events.begin(), events.end(), std::greater<QString>());
    QCOMPARE(seen, events);
    // A frame's completion carries the address of the page, not its own.
    for (const QString& url : std::as_const(m_wizard->completes))
        QCOMPARE(url, m_files->url(QStringLiteral("page.html")).toString(QUrl::FullyEncoded));
}

void tst_CBrowserPage::refusedNavigationLeavesNoErrorOrSecondCompletion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("load cancelled") << "load" << true;
    QTest::newRow("load let through") << "load" << false;
    QTest::newRow("back cancelled") << "back" << true;
    QTest::newRow("back let through") << "back" << false;
    QTest::newRow("link of another origin's frame to the top, cancelled") << "top" << true;
    QTest::newRow("link of another origin's frame to the top, let through") << "top" << false;
}

void tst_CBrowserPage::refusedNavigationLeavesNoErrorOrSecondCompletion()
{
    // What the page cannot hold (the wizard's own loads, steps in history, a navigation another
    // origin started) is refused at first: the engine then reports an aborted load, which is no
    // failure and no load of the page.
    QFETCH(QString, how);
    QFETCH(bool, cancel);
    // What the decision is expected to be about; the two branches below change it for their own
    // kind of navigation.
    QString target = QStringLiteral("content.html");
    if (how == QLatin1String("back")) {
        // Puts an entry on top of nav.html, so that a step back has somewhere to go.
        QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
        target = QStringLiteral("nav.html");
    } else if (how == QLatin1String("top")) {
        addServerPages(*m_server);
        m_server->pages.insert("/xtop.html", "<!DOCTYPE html><html><body>"
                                             "<iframe src=\"http://127.0.0.1:PORT/xlink.html\"></iframe></body></html>");
        // The top page cannot click inside a frame of another origin, so the frame clicks its link
        // itself when a message arrives. The target _top makes the navigation one of the whole
        // page.
        m_server->pages.insert("/xlink.html", "<!DOCTYPE html><html><body>"
                                              "<a id=\"link\" target=\"_top\" href=\"http://reg.localhost:PORT/target\">x</a>"
                                              "<script>onmessage = () => document.getElementById('link').click();"
                                              "</script></body></html>");
        QVERIFY(loadPage(m_browser.get(), QUrl(QStringLiteral("http://reg.localhost:%1/xtop.html").arg(m_server->port()))));
        // One completion for the page and one for its frame; both must be in before the log is
        // emptied.
        QTRY_COMPARE(m_wizard->completes.size(), 2);
        target = QStringLiteral("target");
    }
    m_wizard->events.clear();
    // dialogs.html is always let through, because its load marks the end of the test.
    m_wizard->decide = [cancel](const QString& url, bool& c) { c = cancel && !url.endsWith(QStringLiteral("dialogs.html")); };
    if (how == QLatin1String("back"))
        runInPage(m_browser->page(), QStringLiteral("history.go(-1); true"));
    else if (how == QLatin1String("top"))
        runInPage(m_browser->page(), QStringLiteral("frames[0].postMessage('go', '*'); true"));
    else
        m_browser->navigate(m_files->url(QStringLiteral("content.html")).toString());
    QTRY_COMPARE(m_wizard->events.filter(QStringLiteral("decided:")).size(), 1);
    if (!cancel)
        QTRY_COMPARE(m_wizard->events.filter(QStringLiteral("complete:")).size(), 1);
    // A later load marks the end: everything the first one caused was delivered before it.
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("dialogs.html"))));
    // With a refusal the full list is decide and decided for the target, then decide, decided and
    // complete for dialogs.html. Comparing the whole list also rules out errors and repeated
    // completions.
    QStringList expected{QStringLiteral("decide:") + target, QStringLiteral("decided:") + target};
    if (!cancel)
        expected << QStringLiteral("complete:") + target;
    expected << QStringLiteral("decide:dialogs.html") << QStringLiteral("decided:dialogs.html")
             << QStringLiteral("complete:dialogs.html");
    QCOMPARE(m_wizard->events, expected);
    QVERIFY(m_wizard->errors.isEmpty());
}

void tst_CBrowserPage::eventsWaitWhileAHandlerWaits()
{
    // The page navigates away while it still loads; the decision waits until the page has
    // finished, and only then is its completion delivered.
    m_server->hold("/slow.png");
    // The load of loading.html is decided here too and passes through; only the page's own step to
    // content.html is held up.
    m_wizard->decide = [this](const QString& url, bool& cancel) {
        if (!url.endsWith(QStringLiteral("content.html")))
            return;
        IContentController* reading = m_wizard->content.get();
        // The image arrives while this handler waits, so the engine can finish the page in the
        // middle of the decision.
        m_server->release("/slow.png");
        QTest::qWaitFor([this] {
            return runInPage(m_browser->page(), QStringLiteral("document.readyState")).toString()
                   == QLatin1String("complete");
        }, 15000);
        QCOMPARE(m_wizard->content.get(), reading);
        if (reading)
            reading->getTextValue(QString(), QStringLiteral("fname"), 0);
        // The refusal keeps loading.html shown, so its postponed completion still has its page.
        cancel = true;
    };
    QSignalSpy complete(m_browser.get(), &CBrowserWidget::sigDocumentComplete);
    m_browser->navigate(m_files->url(QStringLiteral("loading.html")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(m_wizard->events.contains(QStringLiteral("complete:loading.html")), 20000);
    const QStringList expected{QStringLiteral("decide:loading.html"), QStringLiteral("decided:loading.html"),
                               QStringLiteral("decide:content.html"), QStringLiteral("decided:content.html"),
                               QStringLiteral("complete:loading.html")};
    QCOMPARE(m_wizard->events, expected);
    // Five events are expected; a sixth would be a completion delivered twice.
    QVERIFY(!QTest::qWaitFor([this] { return m_wizard->events.size() > 5; }, 1000));
    QCOMPARE(m_wizard->content->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("while loading"));
}

void tst_CBrowserPage::refusedNavigationOfALoadingPageCompletesIt()
{
    // The page navigates away while it still loads, and the wizard refuses that inside the
    // engine's callback: the page's own load end, which the engine then drops, is delivered once
    // the page has loaded. The page cannot be asked inside the callback: a read there would wait
    // in vain until its time-out.
    static QStringList logged;
    // The sink has no captures, so it can only write to a static list, which keeps its lines
    // between runs and is emptied here.
    logged.clear();
    setPlatformLogSink([](const QString& line) { logged << line; });
    // Keeps a read that waits in vain short: it gives up after half a second and would show in the
    // log checked below.
    CBrowserPage::setAnswerTimeout(500);
    m_server->hold("/slow.png");
    m_wizard->decide = [this](const QString& url, bool& cancel) {
        if (!url.endsWith(QStringLiteral("content.html")))
            return;
        // Confirms the situation this test is about; without it the test could pass on another
        // path.
        QVERIFY(m_browser->page()->inNavigationCallback());
        cancel = true;
        // Posted, so that the image is released only after the handler has returned with its
        // refusal.
        QTimer::singleShot(0, this, [this] { m_server->release("/slow.png"); });
    };
    m_browser->navigate(m_files->url(QStringLiteral("loading.html")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(m_wizard->events.contains(QStringLiteral("complete:loading.html")), 20000);
    // The time-out and the log sink are not tied to this browser, so both are put back for the
    // tests that follow.
    CBrowserPage::setAnswerTimeout(10000);
    setPlatformLogSink(nullptr);
    QVERIFY2(logged.filter(QStringLiteral("did not answer")).isEmpty(), qPrintable(logged.join(QLatin1Char('\n'))));
    const QStringList expected{QStringLiteral("decide:loading.html"), QStringLiteral("decided:loading.html"),
                               QStringLiteral("decide:content.html"), QStringLiteral("decided:content.html"),
                               QStringLiteral("complete:loading.html")};
    QCOMPARE(m_wizard->events, expected);
    QCOMPARE(m_wizard->content->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("while loading"));
}

void tst_CBrowserPage::loadCompletingDuringAHandlersWaitIsDeliveredAfterIt()
{
    // A server page is shown but still loads an image; the wizard's own load is decided, and inside
    // that decision the image arrives and the engine finishes the page.
    m_server->hold("/slow.png");
    bool engineFinished = false;
    // The engine's own signal tells when the page is really finished, apart from the completion
    // that the widget passes on later.
    connect(m_browser->page(), &QWebEnginePage::loadFinished, this, [&engineFinished](bool ok) {
        if (ok)
            engineFinished = true;
    });
    bool contentKept = false;
    m_wizard->decide = [&](const QString& url, bool& cancel) {
        if (!url.endsWith(QStringLiteral("content.html")))
            return;
        IContentController* reading = m_wizard->content.get();
        m_server->release("/slow.png");
        // Each turn reads through the object taken before the wait, so it is in use at the very
        // time when the engine finishes the page.
        QTest::qWaitFor([&] {
            reading->getTextValue(QString(), QStringLiteral("fname"), 0);
            return engineFinished;
        }, 15000);
        // Needs both parts: if the wait merely timed out, an unchanged object would prove nothing.
        contentKept = engineFinished && m_wizard->content.get() == reading;
        cancel = true;
    };
    m_browser->navigate(QStringLiteral("http://reg.localhost:%1/slowpage.html").arg(m_server->port()));
    // Once the image request is waiting at the server, the page is known to be shown and still
    // loading.
    QTRY_VERIFY(m_server->isHeldOpen("/slow.png"));
    m_browser->navigate(m_files->url(QStringLiteral("content.html")).toString());
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    QVERIFY(contentKept);
    const QStringList expected{QStringLiteral("decide:slowpage.html"), QStringLiteral("decided:slowpage.html"),
                               QStringLiteral("decide:content.html"), QStringLiteral("decided:content.html"),
                               QStringLiteral("complete:slowpage.html")};
    QCOMPARE(m_wizard->events, expected);
    // The lambda refers to a local variable, while both this object and the page live on after the
    // function.
    disconnect(m_browser->page(), &QWebEnginePage::loadFinished, this, nullptr);
}

void tst_CBrowserPage::tasksRunAfterTheRunningEvent()
{
    QStringList order;
    m_wizard->decide = [this, &order](const QString&, bool& cancel) {
        order << QStringLiteral("decision begins");
        // Handed over during a decision, the task has to wait until the decision has ended.
        m_browser->runWhenIdle([&order] { order << QStringLiteral("task"); });
        QVERIFY(m_browser->isBusy());
        // Reading a field may wait for the page; that wait must not let the task run early.
        m_wizard->content->getTextValue(QString(), QStringLiteral("fname"), 0);
        order << QStringLiteral("decision ends");
        cancel = true;
    };
    click(QStringLiteral("next"));
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QStringList{QStringLiteral("decision begins"), QStringLiteral("decision ends"), QStringLiteral("task")}));
    bool ranAtOnce = false;
    // With nothing running, the task is carried out before the call returns.
    m_browser->runWhenIdle([&ranAtOnce] { ranAtOnce = true; });
    QVERIFY(ranAtOnce);
}

void tst_CBrowserPage::serverRedirectIsDecidedToo()
{
    const QString base = QStringLiteral("http://reg.localhost:%1").arg(m_server->port());
    // The server answers with a redirect to /landing, which is a navigation of its own for the
    // wizard.
    m_browser->navigate(base + QStringLiteral("/redirect"));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    QCOMPARE(m_wizard->decisions, (QStringList{base + QStringLiteral("/redirect"), base + QStringLiteral("/landing")}));
    // Only the address at the end of the redirect completes.
    QCOMPARE(m_wizard->completes.constFirst(), base + QStringLiteral("/landing"));
}

void tst_CBrowserPage::loadFailuresAreReported_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    QTest::newRow("missing file") << "missing.html" << -6;
    QTest::newRow("server not reachable") << "http://reg.localhost:%1/" << -102;
}

void tst_CBrowserPage::loadFailuresAreReported()
{
    QFETCH(QString, address);
    QFETCH(int, status);
    QString url = m_files->url(address).toString();
    if (address.startsWith(QStringLiteral("http"))) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The listener is destroyed at the end of this block, so its port no longer answers when
        // the browser asks.
        url = address.arg(closed.serverPort());
    }
    m_browser->navigate(url);
    QTRY_COMPARE_WITH_TIMEOUT(m_wizard->errors.size(), 1, 20000);
    QCOMPARE(m_wizard->errors.constFirst(), status);
    // A failed load is reported as an error only, never also as a completion.
    QVERIFY(m_wizard->completes.isEmpty());
}

void tst_CBrowserPage::certificateErrorsAreRefused_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("named host") << "localhost";
    QTest::newRow("address") << "127.0.0.1";
}

void tst_CBrowserPage::certificateErrorsAreRefused()
{
    QFETCH(QString, host);
    // These macros also supply the variables openssl and python that are used below.
    KT_REQUIRE_PROGRAM(openssl, "openssl");
    KT_REQUIRE_PROGRAM(python, "python3");
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess make;
    // Makes a self-signed certificate with its key, unencrypted so that the server can read it
    // without a question. No authority vouches for it, so a browser has to object for both host
    // names.
    make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=localhost"), QStringLiteral("-days"), QStringLiteral("1"),
                         QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    QVERIFY(make.waitForFinished(30000));
    QCOMPARE(make.exitCode(), 0);

    // Prints its port, then the path of every request that got past the handshake.
    const QString serverScript = QStringLiteral(
        "import http.server, ssl, sys\n"
        "class H(http.server.BaseHTTPRequestHandler):\n"
        "    def do_GET(self):\n"
        "        print('GET ' + self.path, flush=True)\n"
        "        body = b'<html><head><title>Loaded</title></head><body>loaded</body></html>'\n"
        "        self.send_response(200)\n"
        "        self.send_header('Content-Type', 'text/html')\n"
        "        self.send_header('Content-Length', str(len(body)))\n"
        "        self.end_headers()\n"
        "        self.wfile.write(body)\n"
        "    def log_message(self, *args):\n"
        "        pass\n"
        "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)\n"
        "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
        "c.load_cert_chain(sys.argv[1], sys.argv[2])\n"
        "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
        "print('PORT %d' % s.server_address[1], flush=True)\n"
        "s.serve_forever()\n");
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    // With "-c", the arguments after the script start at sys.argv[1], so the certificate comes
    // before the key, as load_cert_chain expects.
    server.start(python, {QStringLiteral("-c"), serverScript, cert, key});
    QVERIFY(server.waitForStarted(10000));
    QByteArray output;
    // Each read empties the pipe, so the pieces are added up. The whole output is searched again
    // at the end.
    QTRY_VERIFY_WITH_TIMEOUT((output += server.readAllStandardOutput()).contains('\n'), 15000);
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("^PORT (\\d+)")).match(QString::fromLatin1(output));
    QVERIFY2(port.hasMatch(), output.constData());

    const QString address = QStringLiteral("https://%1:%2/page.html").arg(host, port.captured(1));
    m_browser->navigate(address);
    QTRY_COMPARE_WITH_TIMEOUT(m_wizard->errors.size(), 1, 20000);
    // One decision only: the certificate error must not lead to a second question or a new
    // attempt.
    QCOMPARE(m_wizard->decisions, QStringList{address});
    // Chromium keeps its certificate errors in this range. Which one appears can depend on the
    // host name, so the exact number is left open.
    QVERIFY2(m_wizard->errors.constFirst() >= -299 && m_wizard->errors.constFirst() <= -200,
             qPrintable(QString::number(m_wizard->errors.constFirst())));
    QVERIFY(!m_wizard->events.contains(QStringLiteral("complete:page.html")));
    QVERIFY(m_wizard->completes.isEmpty());
    QVERIFY(m_browser->page()->title() != QStringLiteral("Loaded"));

    // A client that accepts the certificate is answered and logged, so the missing request above
    // means the browser refused the certificate, not that the log is silent.
    if (QSslSocket::supportsSsl()) {
        QSslSocket probe;
        // This client ignores the certificate, which is just what the browser must not do.
        probe.setPeerVerifyMode(QSslSocket::VerifyNone);
        probe.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port.captured(1).toUShort());
        QVERIFY(probe.waitForEncrypted(10000));
        // The name probe.html does not contain "page.html", so this request cannot upset the last
        // check.
        probe.write("GET /probe.html HTTP/1.0\r\nHost: localhost\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT((output += server.readAllStandardOutput()).contains("GET /probe.html"), 10000);
    }
    output += server.readAllStandardOutput();
    // The server prints a path only after the handshake, so "page.html" here would mean that the
    // browser had gone on in spite of the error.
    QVERIFY2(!output.contains("page.html"), output.constData());
    server.kill();
    server.waitForFinished(5000);
}

void tst_CBrowserPage::fakeFileLinkReachesTheDecisionAndIsNeverLoaded()
{
    click(QStringLiteral("fake"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    // The scheme reaches the wizard as the page wrote it.
    QVERIFY(m_wizard->decisions.constFirst().startsWith(QStringLiteral("fakefile:")));
    QVERIFY(!QTest::qWaitFor([this] { return !m_wizard->completes.isEmpty() || !m_wizard->errors.isEmpty(); }, 1000));
    QCOMPARE(m_browser->page()->url().fileName(), QStringLiteral("nav.html"));
}

void tst_CBrowserPage::backNavigationHonoursTheCancelFlag()
{
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
    // nav.html from init() and content.html; the step back goes from the second to the first.
    QCOMPARE(m_browser->page()->history()->count(), 2);
    m_wizard->decisions.clear();
    m_wizard->completes.clear();
    m_wizard->decide = [](const QString&, bool& cancel) { cancel = true; };
    runInPage(m_browser->page(), QStringLiteral("history.go(-1); true"));
    QTRY_COMPARE(m_wizard->decisions.size(), 1);
    QVERIFY(m_wizard->decisions.constFirst().endsWith(QStringLiteral("nav.html")));
    QVERIFY(!QTest::qWaitFor([this] { return !m_wizard->completes.isEmpty(); }, 1000));
    // After the refusal the browser must still be at the page it was on, not at an entry it has
    // half moved to.
    QCOMPARE(m_browser->page()->url().fileName(), QStringLiteral("content.html"));

    m_wizard->decide = [](const QString&, bool&) {};
    runInPage(m_browser->page(), QStringLiteral("history.go(-1); true"));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    QCOMPARE(m_browser->page()->url().fileName(), QStringLiteral("nav.html"));
    // A true step in history keeps both entries and moves to index 0. Loading nav.html anew would
    // have moved to a new last entry.
    QCOMPARE(m_browser->page()->history()->count(), 2);
    QCOMPARE(m_browser->page()->history()->currentItemIndex(), 0);
}

void tst_CBrowserPage::newWindowsGoToTheDesktopBrowser()
{
    DesktopStandIn desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &desktop, "open");
    // Catching file addresses as well makes a local page handed to the desktop visible to the
    // test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    click(QStringLiteral("popup"));
    QTRY_COMPARE(desktop.opened.size(), 1);
    QCOMPARE(desktop.opened.constFirst(), QUrl(QStringLiteral("http://popup.localhost:9/page.html")));
    // This request is expected to open nothing. The server address requested after it serves as
    // the mark: when it arrives as the second entry, the local one was dropped.
    click(QStringLiteral("localpopup"));
    runInPage(m_browser->page(), QStringLiteral("window.open('http://popup.localhost:9/other.html'); true"));
    QTRY_COMPARE(desktop.opened.size(), 2);
    QCOMPARE(desktop.opened.at(1).path(), QStringLiteral("/other.html"));
    QCOMPARE(m_browser->page()->url().fileName(), QStringLiteral("nav.html"));
    // New windows are not navigations of the wizard's page, so it is not asked about them.
    QVERIFY(m_wizard->decisions.isEmpty());

    // The wizard's own page is not held up by the window requests.
    click(QStringLiteral("next"));
    QTRY_COMPARE(m_wizard->completes.size(), 1);
    // The handlers refer to a local object and have to go before it does.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void tst_CBrowserPage::scriptAlertAndConfirmation_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("answer");
    // The script's value is 'closed', which is reached only when alert() has returned, so the
    // answer shows that the page went on.
    QTest::newRow("alert") << "alert('Look out'); 'closed'" << int(QMessageBox::Ok) << "closed";
    QTest::newRow("confirm, OK") << "String(confirm('Look out'))" << int(QMessageBox::Ok) << "true";
    QTest::newRow("confirm, Cancel") << "String(confirm('Look out'))" << int(QMessageBox::Cancel) << "false";
}

void tst_CBrowserPage::scriptAlertAndConfirmation()
{
    QFETCH(QString, script);
    QFETCH(int, button);
    QFETCH(QString, answer);
    QString shown;
    // Set up beforehand, because the next call does not return until the box has been answered.
    answerNextMessageBox(QMessageBox::StandardButton(button), &shown);
    QCOMPARE(runInPage(m_browser->page(), script).toString(), answer);
    QCOMPARE(shown, QStringLiteral("Look out"));
}

void tst_CBrowserPage::localFilesAreReadAfresh_data()
{
    QTest::addColumn<bool>("back");
    QTest::newRow("loaded again") << false;
    QTest::newRow("gone back to") << true;
}

void tst_CBrowserPage::localFilesAreReadAfresh()
{
    QFETCH(bool, back);
    const QString script = m_files->path(QStringLiteral("data.js"));
    const QString page = m_files->path(QStringLiteral("fresh.html"));
    // A lambda without a result, so that QVERIFY can be used in it.
    auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    };
    // The page itself stays the same and only data.js changes. Since the script sets the title,
    // the title tells which version of the file was read.
    write(page, "<html><head><script src=\"data.js\"></script></head><body></body></html>");
    write(script, "document.title = 'first';");
    QVERIFY(loadPage(m_browser.get(), QUrl::fromLocalFile(page)));
    QCOMPARE(m_browser->page()->title(), QStringLiteral("first"));
    if (!back) {
        write(script, "document.title = 'second';");
        QVERIFY(loadPage(m_browser.get(), QUrl::fromLocalFile(page)));
        QCOMPARE(m_browser->page()->title(), QStringLiteral("second"));
        return;
    }
    // Chromium keeps a page's scripts in its memory cache and takes them from there for a step in
    // history now and then; a few steps make a stale one show.
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
    // Each round steps back from the last entry and then loads content.html again, which replaces
    // the forward entry, so this count stays the same.
    const int entries = m_browser->page()->history()->count();
    // Every round writes its own title: in round 2 the script says "round 2", and seeing "round 1"
    // would mean an old copy was used.
    for (int round = 1; round <= 4; ++round) {
        const QByteArray title = "round " + QByteArray::number(round);
        write(script, "document.title = '" + title + "';");
        QSignalSpy complete(m_browser.get(), &CBrowserWidget::sigDocumentComplete);
        m_wizard->decisions.clear();
        runInPage(m_browser->page(), QStringLiteral("history.back(); true"));
        QVERIFY(complete.wait(20000));
        // Reading the files afresh must not show to the wizard as a second decision, nor as a
        // second completion in the next line.
        QCOMPARE(m_wizard->decisions.size(), 1);
        QCOMPARE(complete.size(), 1);
        QCOMPARE(m_browser->page()->url().fileName(), QStringLiteral("fresh.html"));
        QCOMPARE(m_browser->page()->title(), QString::fromLatin1(title));
        QCOMPARE(m_browser->page()->history()->count(), entries);
        QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
    }
}

void tst_CBrowserPage::pagePrintRequestOpensThePrintDialog()
{
    bool dialogShown = false;
    QTimer timer;
    timer.setInterval(20);
    // The dialog runs its own event loop, so a timer has to find and close it.
    connect(&timer, &QTimer::timeout, this, [&dialogShown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Asked by class name, which needs no header of the print module.
            dialogShown = dialog->inherits("QPrintDialog");
            // Closes any dialog found, even a wrong one, so the test goes on instead of hanging.
            dialog->reject();
        }
    });
    timer.start();
    // The delay lets the script return its value before print() holds up the page.
    runInPage(m_browser->page(), QStringLiteral("setTimeout(() => window.print(), 0); true"));
    QTRY_VERIFY(dialogShown);
}

void tst_CBrowserPage::pageCloseRequestClosesTheWindow_data()
{
    QTest::addColumn<bool>("followedALink");
    QTest::newRow("first page") << false;
    QTest::newRow("after a link") << true;
}

void tst_CBrowserPage::pageCloseRequestClosesTheWindow()
{
    QFETCH(bool, followedALink);
    QWidget window;
    // The window owns the browser as its child, so no delete is needed.
    auto* browser = new CWebEngineBrowserWidget(&window);
    window.show();
    QVERIFY(loadPage(browser, m_files->url(QStringLiteral("nav.html"))));
    if (followedALink) {
        QSignalSpy complete(browser, &CBrowserWidget::sigDocumentComplete);
        runInPage(browser->page(), QStringLiteral("document.getElementById('next').click(); true"));
        QVERIFY(complete.wait(20000));
        // Browsers by rule let a script close a page it did not open only while the history has a
        // single entry. Two entries make this the harder case.
        QCOMPARE(browser->page()->history()->count(), 2);
    }
    runInPage(browser->page(), QStringLiteral("window.close(); true"));
    QTRY_VERIFY(!window.isVisible());
}

void tst_CBrowserPage::fileChooserOffersXmlFromHome()
{
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("dialogs.html"))));
    QString startFolder;
    QStringList filters;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        startFolder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        // done() is protected in QFileDialog but public in QDialog, hence the cast. Rejecting
        // leaves the page without a file.
        static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
    });
    timer.start();
    // Browsers open a file chooser only on a user's action, so a real mouse click is sent instead
    // of a script's. The point has to lie on the file field of dialogs.html.
    QTest::mouseClick(m_browser->view()->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 30));
    // The folder stays empty until the timer has met the dialog, so this line also waits for it to
    // open.
    QTRY_COMPARE(startFolder, QDir::homePath());
    QCOMPARE(filters, QStringList{QStringLiteral("XML (*.xml)")});
    // The dialog was rejected, so the page's field must hold no file.
    QCOMPARE(runInPage(m_browser->page(), QStringLiteral("document.getElementById('file').files.length")).toInt(), 0);
}

KT_BROWSER_TEST_MAIN(tst_CBrowserPage)
#include "tst_CBrowserPage.moc"
