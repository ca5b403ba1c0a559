#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QXmlStreamReader>

using Entry = WizardDriver::Entry;

namespace {
// Sends the first post: the voluntary start page's online link, or the transfer page by itself.
bool goOnline(WizardDriver& d, bool registrationOnly)
{
    if (registrationOnly)
        return true;
    return d.waitForPage(QStringLiteral("KTRegVol.html")) && d.click(QStringLiteral("ktonline"));
}

int countLoads(WizardDriver& d, const QString& page)
{
    int n = 0;
    for (const auto& load : d.loads())
        n += load.url.fileName() == page ? 1 : 0;
    return n;
}
}

class tst_ServerExchange : public QObject
{
    Q_OBJECT

private slots:
    void stages_data();
    void stages();
    void finalPageStoresIdentifiers();
    void customerDataSentBack();
    void sessionIdentifierGoesWithNextPost();
    void hostileServerValuesStayText();
    void timeoutStageResendsFromStartPage();
    void regSucceedRewritesLinks();
    void regSucceedInfoLinkOpensThisRunsPage();
    void slowAnswerIsWaitedFor();
    void endPageReloadsAfterServerNavigation();
    void offlineServerLinkGoesToConnectPage();
    void offlineWithoutConnectPageSendsNothing_data();
    void offlineWithoutConnectPageSendsNothing();
};

void tst_ServerExchange::stages_data()
{
    QTest::addColumn<bool>("registrationOnly");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("errorNumber");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");

    const QString server = QStringLiteral("server");
    const QString closed = QStringLiteral("closed");
    QTest::newRow("success") << false << "success" << "KTRegConfirmed.html" << "0" << "ktquit" << 0;
    QTest::newRow("success, registration only") << true << "success" << "KTAuthConfirmed.html" << "0" << "ktquit" << 0;
    QTest::newRow("no stage keyword") << false << "nopagetype" << "KTRegConfirmed.html" << "0" << "ktquit" << 0;
    QTest::newRow("final page without error") << false << "noerror" << "KTProcessingError.html" << "901" << "ktquit" << 0;
    QTest::newRow("server error") << false << "error" << "KTProcessingError.html" << "42.7" << "ktquit" << 0;
    QTest::newRow("error that is not a number") << false << "errortext" << "KTProcessingError.html" << "901"
                                                << "ktquit" << 0;
    QTest::newRow("error 10, quit") << false << "error10" << "KTProcessingError.html" << "10" << "ktquit" << 4;
    QTest::newRow("error 12, quit") << false << "error12" << "KTProcessingError.html" << "12" << "ktquit" << 1;
    QTest::newRow("error, window closed") << true << "error" << "KTProcessingError.html" << "42.7" << "close" << 1;
    QTest::newRow("old-style page") << false << "oldstyle" << "KTProcessingError.html" << "901" << "ktquit" << 0;
    QTest::newRow("old-style page with error") << false << "oldstyleerror" << "KTProcessingError.html" << "33.x"
                                               << "ktquit" << 0;
    QTest::newRow("FAILURE") << false << "failure" << "KTTimeout.html" << "15" << "ktquit" << 0;
    QTest::newRow("CLOSE") << false << "close" << closed << "" << "" << 3;
    QTest::newRow("LATER") << false << "later" << closed << "" << "" << 0;
    QTest::newRow("NEVER") << false << "never" << closed << "" << "" << 0;
    QTest::newRow("FINISH") << true << "finish" << closed << "" << "" << 0;
    QTest::newRow("PASSIVE stays") << false << "passive" << server << "" << "ktquit" << 0;
    QTest::newRow("REGSUCCEED stays") << false << "regsucceed" << server << "" << "ktquit" << 0;
    QTest::newRow("back from a server page") << false << "passive" << server << "" << "ktback" << 2;
}

void tst_ServerExchange::stages()
{
    QFETCH(bool, registrationOnly);
    QFETCH(QString, scenario);
    QFETCH(QString, page);
    QFETCH(QString, errorNumber);
    QFETCH(QString, action);
    QFETCH(int, expected);

    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(scenario));
    WizardDriver d;
    const int rc = d.run(registrationOnly ? Entry::RegistrationOnly : Entry::Voluntary, c.record().get(),
                         [&](WizardDriver& d) {
        QVERIFY2(goOnline(d, registrationOnly), qPrintable(d.describe()));
        if (page == QLatin1String("closed")) {
            QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
            return;
        }
        if (page == QLatin1String("server"))
            QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
        else
            QVERIFY2(d.waitForPage(page), qPrintable(d.describe()));
        if (!errorNumber.isEmpty())
            QCOMPARE(d.pageVariable(QStringLiteral("kterrnum")), errorNumber);
        if (page == QLatin1String("KTProcessingError.html"))
            QCOMPARE(d.elementText(QStringLiteral("kterrnum")), errorNumber);
        if (action == QLatin1String("close"))
            d.closeWindow();
        else
            QVERIFY(d.click(action));
        QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, expected);
    QVERIFY(c.server().posts().size() >= 1);
    if (page == QLatin1String("KTRegConfirmed.html") || page == QLatin1String("KTAuthConfirmed.html"))
        QVERIFY(!c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty());
}

void tst_ServerExchange::finalPageStoresIdentifiers()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("success")));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html")), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("surveytext")), QStringLiteral("Tell us about your work"));
        QCOMPARE(d.pageVariable(QStringLiteral("surveyurl")), QStringLiteral("https://survey.example/q?id=1"));
        QVERIFY(d.js(QStringLiteral("!document.getElementById('ktsurvey').hidden")).toBool());
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("assetid")), QStringLiteral("ASSET-0815"));
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("userid")), QStringLiteral("USER-4711"));
}

void tst_ServerExchange::customerDataSentBack()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("custinfo")));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html")), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("comp")), QStringLiteral("Server Supplied Ltd"));
        QCOMPARE(d.pageVariable(QStringLiteral("phone")), QStringLiteral("217-5550100"));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const QMap<QString, QString> expected{{QStringLiteral("comp"), QStringLiteral("Server Supplied Ltd")},
                                          {QStringLiteral("dept"), QStringLiteral("Research")},
                                          {QStringLiteral("add1"), QStringLiteral("1 Server Street")},
                                          {QStringLiteral("city"), QStringLiteral("Springfield")},
                                          {QStringLiteral("state"), QStringLiteral("IL")},
                                          {QStringLiteral("country"), QStringLiteral("US")},
                                          {QStringLiteral("fname"), QStringLiteral("Serva")},
                                          {QStringLiteral("lname"), QStringLiteral("Sent")},
                                          {QStringLiteral("email"), QStringLiteral("serva@example.com")},
                                          {QStringLiteral("assetid"), QStringLiteral("ASSET-C")}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(c.fixture().regDataValue(c.record(), it.key()), it.value());
}

void tst_ServerExchange::sessionIdentifierGoesWithNextPost()
{
    // RESEND sends the wizard back to its start page with a new hidden form.
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("resend")));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        const int loads = d.loadCount();
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html"), loads), qPrintable(d.describe()));
        QCOMPARE(c.server().posts().size(), 1);
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const QJsonArray posts = c.server().posts();
    QCOMPARE(posts.size(), 2);
    QCOMPARE(RegServer::fieldValue(posts.at(0).toObject(), QStringLiteral("session_ID")), QString());
    QCOMPARE(RegServer::fieldValue(posts.at(1).toObject(), QStringLiteral("session_ID")), QStringLiteral("SESSION-R1"));
}

// The server's values reach the hidden form of the next post, the script variable file, the
// registration data file and both documents; none of them may break a file or add markup.
void tst_ServerExchange::hostileServerValuesStayText()
{
    const QString hostile = QStringLiteral("Q\"uote' \\ <b id=\"inj\">x</b> & &#34; </script>\n\u2028 \u65e5\u672c end\\");
    const QStringList keys{QStringLiteral("dept"), QStringLiteral("comp"), QStringLiteral("add1"), QStringLiteral("add2"),
                           QStringLiteral("add3"), QStringLiteral("city"), QStringLiteral("zip"), QStringLiteral("fname"),
                           QStringLiteral("lname"), QStringLiteral("email")};
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("hostile")));
    const QString base = c.fixture().regDataFolder() + QLatin1Char('/') + c.record().productCode()
        + c.record().release() + c.record().locale();
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        const int loads = d.loadCount();
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html"), loads), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html")), qPrintable(d.describe()));
        for (const QString& key : keys)
            QCOMPARE(d.pageVariable(key), key + hostile);
        QVERIFY(d.js(QStringLiteral("document.getElementById('inj') === null")).toBool());
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);

    // Form submission turns a lone line break into CR LF.
    const QJsonArray posts = c.server().posts();
    QCOMPARE(posts.size(), 2);
    QCOMPARE(RegServer::fieldValue(posts.at(1).toObject(), QStringLiteral("session_ID"))
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
             QStringLiteral("session") + hostile);

    for (const QString& key : keys)
        QCOMPARE(c.fixture().regDataValue(c.record(), key), key + hostile);
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("assetid")), QStringLiteral("asset") + hostile);
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("userid")), QStringLiteral("user") + hostile);

    QFile mail(base + QStringLiteral("RegEmail.xml"));
    QVERIFY2(mail.open(QIODevice::ReadOnly), qPrintable(mail.fileName()));
    QMap<QString, QString> elements;
    QXmlStreamReader xml(&mail);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QLatin1String("registration"))
            elements.insert(xml.name().toString(), xml.readElementText());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    for (const QString& key : keys)
        QCOMPARE(elements.value(key), key + hostile);

    QFile info(base + QStringLiteral("RegInfo.html"));
    QVERIFY2(info.open(QIODevice::ReadOnly), qPrintable(info.fileName()));
    const QByteArray bytes = info.readAll();
    QVERIFY(bytes.startsWith("\xff\xfe"));
    const QString page = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    QVERIFY(!page.contains(QStringLiteral("<b id=")));
    QVERIFY(!page.contains(QStringLiteral("</script>")));
    QCOMPARE(page.count(QStringLiteral("<!--PREVINFO_START-->")), 1);
    QCOMPARE(page.count(QStringLiteral("<!--PREVINFO_END-->")), 1);
}

void tst_ServerExchange::timeoutStageResendsFromStartPage()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("timeoutstage")));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktcontinue")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html"), loads), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("processstage")), QStringLiteral("0"));
        QCOMPARE(c.server().posts().size(), 1);
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QCOMPARE(c.server().posts().size(), 2);
}

void tst_ServerExchange::regSucceedRewritesLinks()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("regsucceed")));
    const QString regInfo = c.fixture().regDataFolder() + QLatin1Char('/') + c.record().productCode()
        + c.record().release() + c.record().locale() + QStringLiteral("RegInfo.html");
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
        QCOMPARE(d.elementText(QStringLiteral("ktreginfo")), regInfo);
        const QUrl info(d.js(QStringLiteral("document.getElementById('ktreginfo').getAttribute('href')")).toString());
        QCOMPARE(info.scheme(), QStringLiteral("fakefile"));
        QCOMPARE(info.path(), regInfo);
        const QUrl contact(
            d.js(QStringLiteral("document.getElementById('ktcontactnorvex').getAttribute('href')")).toString());
        QCOMPARE(contact.scheme(), QStringLiteral("fakefile"));
        QCOMPARE(contact.path(), c.fixture().webdepot() + QStringLiteral("/KTContactNorvex.html"));
        QVERIFY(contact.query().startsWith(QStringLiteral("p=")));
        // The contact link opens the local contact page with its handler.
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktcontactnorvex")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTContactNorvex.html"), loads), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

// The rewritten link survives the browser and the dialog also when the folder's name needs encoding.
void tst_ServerExchange::regSucceedInfoLinkOpensThisRunsPage()
{
    if (!qEnvironmentVariableIsSet("KANTREL_E2E_X11"))
        QSKIP("the desktop hand-over needs a display (run under xvfb-run with KANTREL_E2E_X11=1)");
    E2ECase c(E2ECase::Network::Online);
    const QString folder = c.fixture().folder() + QStringLiteral("/reg data #1 %41?x");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(c.startServer(QStringLiteral("regsucceed")));
    QVERIFY(QFile::copy(c.fixture().regDataPath(c.record()), folder + QLatin1Char('/') + c.record().regDataFileName()));
    c.record().setRegDataPath(folder);
    const QString regInfo = folder + QLatin1Char('/') + c.record().productCode() + c.record().release()
        + c.record().locale() + QStringLiteral("RegInfo.html");
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
        QCOMPARE(d.elementText(QStringLiteral("ktreginfo")), regInfo);
        QVERIFY(d.click(QStringLiteral("ktreginfo")));
        QVERIFY2(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("xdg-open")).size() == 1; }),
                 qPrintable(d.describe()));
        QVERIFY(d.waitForUrl(c.server().actionUrl()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const auto calls = c.fixture().toolCalls(QStringLiteral("xdg-open"));
    QCOMPARE(calls.size(), 1);
    const QString opened = calls.at(0).value(QStringLiteral("args")).toArray().at(0).toString();
    QVERIFY2(opened == regInfo || QUrl(opened).toLocalFile() == regInfo, qPrintable(opened));
}

void tst_ServerExchange::slowAnswerIsWaitedFor()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("slow"), {{QStringLiteral("TimeOut"), QStringLiteral("20")}}));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(goOnline(d, false));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html"), -1, 30000), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

void tst_ServerExchange::endPageReloadsAfterServerNavigation()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("success")));
    const QString base = c.fixture().regDataFolder() + QLatin1Char('/') + c.record().productCode()
        + c.record().release() + c.record().locale();
    const QString regInfo = base + QStringLiteral("RegInfo.html");
    const QString emailXml = base + QStringLiteral("RegEmail.xml");
    WizardDriver d;
    const int rc = d.run(Entry::RegistrationOnly, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTAuthConfirmed.html")), qPrintable(d.describe()));
        QVERIFY(QFile::exists(regInfo));
        QVERIFY(QFile::exists(emailXml));
        QVERIFY(QFile::remove(regInfo));
        QVERIFY(QFile::remove(emailXml));
        const int before = countLoads(d, QStringLiteral("KTAuthConfirmed.html"));
        const QString server = d.js(QStringLiteral("document.getElementById('ktserver').getAttribute('href')")).toString();
        QCOMPARE(server, c.server().actionUrl());
        QVERIFY(d.click(QStringLiteral("ktserver")));
        QVERIFY(d.waitForUrl(c.server().actionUrl()));
        QVERIFY(d.followLink(c.server().actionUrl()));
        QVERIFY2(d.waitFor([&] { return countLoads(d, QStringLiteral("KTAuthConfirmed.html")) > before; }, 10000),
                 qPrintable(d.describe()));
        QVERIFY(!d.waitFor([&] { return countLoads(d, QStringLiteral("KTAuthConfirmed.html")) > before + 1; }, 2000));
        QVERIFY(d.waitForPage(QStringLiteral("KTAuthConfirmed.html")));
        QVERIFY(QFile::exists(regInfo));
        QVERIFY(QFile::exists(emailXml));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    int gets = 0;
    for (const QJsonValue& r : c.server().requests())
        gets += r.toObject().value(QStringLiteral("method")).toString() == QLatin1String("GET") ? 1 : 0;
    QCOMPARE(gets, 2);
}

void tst_ServerExchange::offlineServerLinkGoesToConnectPage()
{
    E2ECase c(E2ECase::Network::Offline);
    QVERIFY(c.startServer(QStringLiteral("success")));
    WizardDriver d;
    const int rc = d.run(Entry::RegistrationOnly, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTConnect.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktstart")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 2);
    QVERIFY(c.server().posts().isEmpty());
}

void tst_ServerExchange::offlineWithoutConnectPageSendsNothing_data()
{
    QTest::addColumn<bool>("registrationOnly");
    QTest::newRow("start page") << false;
    QTest::newRow("registration only") << true;
}

// Offline, nothing goes to the server, whether the connect page can be shown or not.
void tst_ServerExchange::offlineWithoutConnectPageSendsNothing()
{
    QFETCH(bool, registrationOnly);
    E2ECase c(E2ECase::Network::Offline);
    QVERIFY(c.startServer(QStringLiteral("success")));
    const QString connectPage = c.fixture().webdepot() + QStringLiteral("/KTConnect.html");
    QVERIFY(QFile::remove(connectPage));
    WizardDriver d;
    const int rc = d.run(registrationOnly ? Entry::RegistrationOnly : Entry::Voluntary, c.record().get(),
                         [&](WizardDriver& d) {
        QVERIFY2(goOnline(d, registrationOnly), qPrintable(d.describe()));
        QVERIFY2(d.waitForMessageBox(1), qPrintable(d.describe()));
        // A print request is served in the browser's order, after anything the refused post led to.
        QVERIFY(d.followLink(QStringLiteral("KTPrint.html")));
        QVERIFY(d.waitFor([&] { return d.printDialogsSeen() == 1; }));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 3);
    QCOMPARE(d.messageBoxes().size(), 1);
    QCOMPARE(d.messageBoxes().constFirst().text, QStringLiteral("File not found:") + QDir::toNativeSeparators(connectPage));
    QVERIFY(c.server().posts().isEmpty());
}

KT_E2E_MAIN(tst_ServerExchange)
#include "tst_ServerExchange.moc"
