/*
 * Submits the same form in two browsers and compares what reached the local server and which
 * window showed the answer. The first browser's run supplies the expected values, so the table
 * names only a page and an element to click. submit() does one run: it loads the page, waits for
 * its frames, clicks, polls for the answer's title and collects the requests. A separate test
 * writes the page title through the content object and reads it back, both after a load and inside
 * a navigation decision.
 */
#include "BrowserTestSupport.h"

#include "platform/IContentController.h"

#include <memory>

namespace {

// Lets every navigation through and gives each finished load a content object, as the dialog does.
class LetThrough : public QObject
{
public:
    explicit LetThrough(CBrowserWidget* browser)
    {
        // The flag is left untouched, so the navigation goes on.
        connect(browser, &CBrowserWidget::sigBeforeNavigate2, this,
                [this](QString url, bool&) { decisions << url; });
        // reset() takes ownership of the new object and destroys the old one only after
        // getContent() has returned.
        connect(browser, &CBrowserWidget::sigDocumentComplete, this,
                [this, browser](QString) { content.reset(browser->getContent()); });
    }
    QStringList decisions;
    std::unique_ptr<IContentController> content;
};

// kWhereAnswered searches for this title, so the two must change together.
const QByteArray kAnswer = "<!DOCTYPE html><html><head><title>Answered</title></head><body>answered</body></html>";

void addPages(LocalHttpServer& server)
{
    // The button's formaction overrides the form's action, and the query in the recorded path
    // tells which was used: by=button is right here. The page names no charset itself; the
    // server's header declares UTF-8 for the two bytes of the o umlaut.
    server.pages.insert("/formaction.html",
                        "<!DOCTYPE html><html><body><form method=\"post\" action=\"/answer?by=form\">"
                        "<input name=\"q\" value=\"K\xc3\xb6ln\"><button id=\"go\" name=\"go\" value=\"1\""
                        " formaction=\"/answer?by=button\">Go</button></form></body></html>");
    server.pages.insert("/formmethod.html",
                        "<!DOCTYPE html><html><body><form action=\"/answer\"><input name=\"q\" value=\"v w\">"
                        "<button id=\"go\" name=\"go\" value=\"1\" formmethod=\"post\">Go</button></form></body></html>");
    // A field named action hides the form's own action property from scripts: form.action then
    // gives the input element, not the address.
    server.pages.insert("/fieldaction.html",
                        "<!DOCTYPE html><html><body><form method=\"post\" action=\"/answer\">"
                        "<input type=\"hidden\" name=\"action\" value=\"save\"><input name=\"q\" value=\"v\">"
                        "<button id=\"go\" name=\"go\" value=\"1\">Go</button></form></body></html>");
    server.pages.insert("/plainget.html",
                        "<!DOCTYPE html><html><body><form action=\"/answer\"><input name=\"q\" value=\"v w\">"
                        "<button id=\"go\" name=\"go\" value=\"1\">Go</button></form></body></html>");
    server.pages.insert("/plainpost.html",
                        "<!DOCTYPE html><html><body><form method=\"post\" action=\"/answer\">"
                        "<input name=\"q\" value=\"v w\"><button id=\"go\" name=\"go\" value=\"1\">Go</button>"
                        "</form></body></html>");
    // The form sits in the frame but targets _top, so the answer must replace the whole page and
    // kWhereAnswered gives "top".
    server.pages.insert("/totop.html",
                        "<!DOCTYPE html><html><body><iframe name=\"a\" src=\"/topform.html\"></iframe></body></html>");
    server.pages.insert("/topform.html",
                        "<!DOCTYPE html><html><body><form method=\"post\" action=\"/answer\" target=\"_top\">"
                        "<input name=\"q\" value=\"v\"><button id=\"go\" name=\"go\" value=\"1\">Go</button>"
                        "</form></body></html>");
    // The form in frame a targets frame b, so the expected window is "b" and the frame with the
    // form stays as it is.
    server.pages.insert("/sibling.html",
                        "<!DOCTYPE html><html><body><iframe name=\"a\" src=\"/siblingform.html\"></iframe>"
                        "<iframe name=\"b\" src=\"/empty.html\"></iframe></body></html>");
    server.pages.insert("/siblingform.html",
                        "<!DOCTYPE html><html><body><form method=\"post\" action=\"/answer\" target=\"b\">"
                        "<input name=\"q\" value=\"v\"><button id=\"go\" name=\"go\" value=\"1\">Go</button>"
                        "</form></body></html>");
    server.pages.insert("/empty.html", "<!DOCTYPE html><html><body>empty</body></html>");
    server.pages.insert("/answer", kAnswer);
}

// Which window shows the answer: "top", a frame's name, or "" for none yet.
const QString kWhereAnswered = QStringLiteral(
    "(function () { if (document.title === 'Answered') return 'top';"
    " for (var i = 0; i < frames.length; ++i) { try { if (frames[i].document.title === 'Answered')"
    " return frames[i].name; } catch (e) {} } return ''; })()");

// The result of one submission: the requests for /answer in order of arrival, and the window as
// kWhereAnswered names it. Both stay empty when the page did not load.
struct Sent
{
    QList<LocalHttpServer::Request> requests;
    QString window;
};

} // namespace

// What a form sends, and where its answer shows, in a browser that decides every navigation and
// lets it through, against the same browser with decisions off: a plain browser sends every one of
// these forms once, with its button's action and method, and shows the answer in its target.
class tst_BrowserSubmissions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formIsSentAsAPlainBrowserSendsIt_data();
    void formIsSentAsAPlainBrowserSendsIt();
    void titleAfterATitleWrite_data();
    void titleAfterATitleWrite();

private:
    Sent submit(CWebEngineBrowserWidget* browser, const QString& page, const QString& click);

    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<FixtureCopy> m_files;
};

void tst_BrowserSubmissions::initTestCase()
{
    m_server = std::make_unique<LocalHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_files = std::make_unique<FixtureCopy>(m_server->port());
    addPages(*m_server);
}

Sent tst_BrowserSubmissions::submit(CWebEngineBrowserWidget* browser, const QString& page, const QString& click)
{
    Sent sent;
    if (!loadPage(browser, QUrl(QStringLiteral("http://reg.localhost:%1%2").arg(m_server->port()).arg(page)))) {
        // qFail is used because QVERIFY returns without a value, which this function cannot do. It
        // does not stop the caller, which has to ask currentTestFailed().
        QTest::qFail("the page did not load", __FILE__, __LINE__);
        return sent;
    }
    // The completion signal can come before the frames are ready, so the page is polled. With no
    // frames, every() is true at once; with frames, reading f.document needs them to be of the
    // page's own origin, as they are here.
    const auto loaded = [browser, page] {
        return runInPage(browser->page(),
                         QStringLiteral("location.pathname === %1 && document.readyState === 'complete'"
                                        " && Array.prototype.every.call(frames,"
                                        " function (f) { return f.document.readyState === 'complete'; })")
                             .arg(QLatin1Char('\'') + page + QLatin1Char('\'')))
            .toBool();
    };
    if (!QTest::qWaitFor(loaded, 20000)) {
        QTest::qFail("the page did not load", __FILE__, __LINE__);
        return sent;
    }
    // Drops the requests for the page and its frames, so that only what the click causes is
    // counted.
    m_server->requests.clear();
    runInPage(browser->page(), click + QStringLiteral(".click(); true"));
    // A form that is never sent fails here, on the time-out.
    QTest::qWaitFor([&] { return !(sent.window = runInPage(browser->page(), kWhereAnswered).toString()).isEmpty(); },
                    10000);
    // The prefix keeps paths with a query, such as "/answer?by=button". A form sent twice gives
    // two entries here.
    for (const LocalHttpServer::Request& r : std::as_const(m_server->requests)) {
        if (r.path.startsWith("/answer"))
            sent.requests << r;
    }
    return sent;
}

void tst_BrowserSubmissions::formIsSentAsAPlainBrowserSendsIt_data()
{
    QTest::addColumn<QString>("page");
    // An expression for the element; submit() appends ".click(); true" to it.
    QTest::addColumn<QString>("click");
    QTest::newRow("submit button with formaction") << "/formaction.html" << "document.getElementById('go')";
    QTest::newRow("formmethod=post on a GET form") << "/formmethod.html" << "document.getElementById('go')";
    QTest::newRow("POST form in a frame, target _top") << "/totop.html"
                                                       << "frames[0].document.getElementById('go')";
    QTest::newRow("POST form in a frame, target a sibling frame") << "/sibling.html"
                                                                  << "frames[0].document.getElementById('go')";
    QTest::newRow("form with a field named action") << "/fieldaction.html" << "document.getElementById('go')";
    QTest::newRow("plain GET form") << "/plainget.html" << "document.getElementById('go')";
    QTest::newRow("plain POST form") << "/plainpost.html" << "document.getElementById('go')";
}

void tst_BrowserSubmissions::formIsSentAsAPlainBrowserSendsIt()
{
    QFETCH(QString, page);
    QFETCH(QString, click);
    CWebEngineBrowserWidget plain(nullptr, false);
    plain.resize(800, 600);
    plain.show();
    const Sent expected = submit(&plain, page, click);
    QVERIFY(!QTest::currentTestFailed());
    // Without these checks on the plain browser, two browsers that both sent nothing would compare
    // as equal, and constFirst() below would read an empty list.
    QCOMPARE(expected.requests.size(), 1);
    QVERIFY(!expected.window.isEmpty());

    CWebEngineBrowserWidget deciding;
    deciding.resize(800, 600);
    deciding.show();
    // Has to be connected before submit() loads the page, or the decisions would be missed.
    LetThrough wizard(&deciding);
    const Sent sent = submit(&deciding, page, click);
    QVERIFY(!QTest::currentTestFailed());
    // Proves that the submission did go through a decision; otherwise the comparison would say
    // nothing about one.
    QVERIFY2(!wizard.decisions.filter(QStringLiteral("/answer")).isEmpty(), qPrintable(wizard.decisions.join(' ')));
    QCOMPARE(sent.requests.size(), 1);
    const LocalHttpServer::Request& got = sent.requests.constFirst();
    const LocalHttpServer::Request& want = expected.requests.constFirst();
    QCOMPARE(got.method, want.method);
    QCOMPARE(got.path, want.path);
    QCOMPARE(got.body, want.body);
    QCOMPARE(got.headers.value("content-type"), want.headers.value("content-type"));
    // Referer, Origin and Sec-Fetch-Site depend on who started the navigation. A form resent as
    // the program's own load would differ here even with the same body. A header absent on both
    // sides compares as equal.
    QCOMPARE(got.headers.value("referer"), want.headers.value("referer"));
    QCOMPARE(got.headers.value("origin"), want.headers.value("origin"));
    QCOMPARE(got.headers.value("sec-fetch-site"), want.headers.value("sec-fetch-site"));
    QCOMPARE(sent.window, expected.window);
}

void tst_BrowserSubmissions::titleAfterATitleWrite_data()
{
    QTest::addColumn<bool>("inDecision");
    QTest::newRow("after the load") << false;
    QTest::newRow("inside a decision") << true;
}

// A write to the title element shows at once in document.title; a read after it reads the new one.
void tst_BrowserSubmissions::titleAfterATitleWrite()
{
    QFETCH(bool, inDecision);
    const QString file = m_files->path(QStringLiteral("titled.html"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<!DOCTYPE html><html><head><title id=\"ktitle\">Old title</title></head><body>"
            "<form name=\"KTForm\"><input name=\"fname\" value=\"Anna\"></form>"
            "<a id=\"next\" href=\"content.html\">next</a></body></html>");
    f.close();
    CWebEngineBrowserWidget browser;
    browser.resize(800, 600);
    browser.show();
    LetThrough wizard(&browser);
    QVERIFY(loadPage(&browser, QUrl::fromLocalFile(file)));
    QVERIFY(wizard.content);
    QStringList titles;
    // Collects three readings: before a write, after the first and after the second. The second
    // write would expose a title remembered from the first.
    const auto writeAndRead = [&titles](IContentController& content) {
        QString title;
        content.getPageTitle(title);
        titles << title;
        content.setDivContent(QStringLiteral("ktitle"), QStringLiteral("New title"), 0);
        content.getPageTitle(title);
        titles << title;
        content.setDivContent(QStringLiteral("ktitle"), QStringLiteral("Newer title"), 0);
        content.getPageTitle(title);
        titles << title;
    };
    if (inDecision) {
        bool done = false;
        connect(&browser, &CBrowserWidget::sigBeforeNavigate2, &wizard, [&](QString, bool& cancel) {
            if (done)
                return;
            done = true;
            // A read first, so that the page's fields are at hand when the title is written.
            wizard.content->getTextValue(QString(), QStringLiteral("fname"), 0);
            writeAndRead(*wizard.content);
            // Refusing the link keeps the page in place, so document.title can still be checked at
            // the end.
            cancel = true;
        });
        runInPage(browser.page(), QStringLiteral("document.getElementById('next').click(); true"));
        QTRY_VERIFY(done);
    } else {
        writeAndRead(*wizard.content);
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("Old title"), QStringLiteral("New title"), QStringLiteral("Newer title")}));
    // Asks the page itself, so a title that was only remembered on the program's side is not
    // enough.
    QCOMPARE(runInPage(browser.page(), QStringLiteral("document.title")).toString(), QStringLiteral("Newer title"));
}

// The include below is needed because a class with Q_OBJECT is declared in this source file.
KT_BROWSER_TEST_MAIN(tst_BrowserSubmissions)
#include "tst_BrowserSubmissions.moc"
