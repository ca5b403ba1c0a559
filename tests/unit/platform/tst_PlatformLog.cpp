#include "BrowserTestSupport.h"

#include "platform/CHelpDialog.h"
#include "platform/PlatformLog.h"

// What reaches the system log: addresses keep scheme, host and path only, and nothing a user
// typed or a server answered (queries, fragments, user parts, mail recipients) gets through.
class tst_PlatformLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void addressesLoseWhatWasTyped_data();
    void addressesLoseWhatWasTyped();
    void failedLoadLogsNoQuery();
    void addressPartsOnly_data();
    void addressPartsOnly();
    void failedLoadLogsOnlyTheAddressParts_data();
    void failedLoadLogsOnlyTheAddressParts();
    void refusedHelpLinkIsCut();
    void refusedRecipientIsNotLogged_data();
    void refusedRecipientIsNotLogged();

private:
    static void collect(const QString& line) { s_lines << line; }
    static QStringList s_lines;
};

QStringList tst_PlatformLog::s_lines;

void tst_PlatformLog::initTestCase()
{
    setPlatformLogSink(&tst_PlatformLog::collect);
}

void tst_PlatformLog::cleanupTestCase()
{
    setPlatformLogSink(nullptr);
}

void tst_PlatformLog::init()
{
    s_lines.clear();
}

void tst_PlatformLog::addressesLoseWhatWasTyped_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");

    QTest::newRow("query of a failed load")
        << "Load error -102 (Connection refused): http://reg.localhost:8123/prodreg/begin.action?email=grace%40example.org&fname=Grace"
        << "Load error -102 (Connection refused): http://reg.localhost/prodreg/begin.action";
    QTest::newRow("fragment") << "Navigation superseded during its decision: file:///tmp/Webdepot/KTUserInfo.html#fname=Grace"
                              << "Navigation superseded during its decision: file:///tmp/Webdepot/KTUserInfo.html";
    QTest::newRow("user and password") << "New window refused: https://user:secret@www.norvex.example/help?q=1"
                                       << "New window refused: https://www.norvex.example/help";
    QTest::newRow("mail address") << "New window refused: mailto:grace@example.org?subject=Hello"
                                  << "New window refused: mailto:";
    QTest::newRow("script address") << "Help page refused: javascript:alert('Grace Hopper')" << "Help page refused: javascript:";
    QTest::newRow("two addresses in one line") << "a HTTP://h.example/p?x=1 and https://[::1]:99/q#z"
                                               << "a HTTP://h.example/p and https://[::1]/q";
    QTest::newRow("no address") << "The page did not answer a read in time" << "The page did not answer a read in time";
    QTest::newRow("host only") << "Certificate error refused: https://expired.example?x=y bad date"
                               << "Certificate error refused: https://expired.example bad date";
}

void tst_PlatformLog::addressesLoseWhatWasTyped()
{
    QFETCH(QString, message);
    QFETCH(QString, logged);
    platformLog(message);
    QCOMPARE(s_lines, QStringList{logged});
}

void tst_PlatformLog::failedLoadLogsNoQuery()
{
    CWebEngineBrowserWidget browser;
    QSignalSpy failed(&browser, &CBrowserWidget::sigNavigateError);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    browser.navigate(QStringLiteral("http://127.0.0.1:%1/prodreg/begin.action?email=grace%40example.org#Hopper").arg(port));
    QVERIFY(failed.wait(20000));
    QVERIFY(!s_lines.isEmpty());
    const QString all = s_lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("http://127.0.0.1/prodreg/begin.action")), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("grace")) && !all.contains(QStringLiteral("Hopper")), qPrintable(all));
}

void tst_PlatformLog::addressPartsOnly_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("logged");
    QTest::newRow("user, password and port") << QUrl(QStringLiteral("https://grace:s3cret@Reg.Example:8443/a b/c?q=1#f"))
                                             << "https://reg.example/a%20b/c";
    QTest::newRow("mail address") << QUrl(QStringLiteral("mailto:grace@example.org?subject=Hi")) << "mailto:";
    QTest::newRow("data") << QUrl(QStringLiteral("data:text/html,<b>Grace</b>")) << "data:";
    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/my res/K\u00e9.html")) << "file:///tmp/my%20res/K%C3%A9.html";
    QTest::newRow("IPv6") << QUrl(QStringLiteral("http://[::1]:99/p'q?x='y'")) << "http://[::1]/p'q";
}

void tst_PlatformLog::addressPartsOnly()
{
    QFETCH(QUrl, url);
    QFETCH(QString, logged);
    QCOMPARE(logAddress(url), logged);
}

// Whatever blanks, apostrophes and encoded values an address holds, the log shows its scheme, host
// and encoded path, and nothing of its query or fragment.
void tst_PlatformLog::failedLoadLogsOnlyTheAddressParts_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("loggedPath");
    QTest::newRow("server") << false << "/prodreg/it's my%2Fnext" << "/prodreg/it's%20my%2Fnext";
    QTest::newRow("local page in a folder with a blank") << true << "/my res/it's%20a/KTMissing.html"
                                                         << "/my%20res/it's%20a/KTMissing.html";
}

void tst_PlatformLog::failedLoadLogsOnlyTheAddressParts()
{
    QFETCH(bool, local);
    QFETCH(QString, path);
    QFETCH(QString, loggedPath);
    const QString query = QStringLiteral("?fname=Secret%20Value&lname=O'Hidden Name&email=secret%40example.com");
    const QString fragment = QStringLiteral("#Grace Hopper's%20Part");
    QString base;
    QString loggedBase;
    if (local) {
        QTemporaryDir folder;
        base = QStringLiteral("file://") + folder.path();
        loggedBase = base;
    } else {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        loggedBase = QStringLiteral("http://127.0.0.1");
    }
    CWebEngineBrowserWidget browser;
    QSignalSpy failed(&browser, &CBrowserWidget::sigNavigateError);
    browser.navigate(base + path + query + fragment);
    QVERIFY(failed.wait(20000));
    const QString all = s_lines.join(QLatin1Char('\n'));
    const QString address = loggedBase + loggedPath;
    QVERIFY2(std::any_of(s_lines.cbegin(), s_lines.cend(), [&](const QString& line) { return line.endsWith(address); }),
             qPrintable(all));
    for (const char* typed : {"Secret", "Value", "Hidden", "example.com", "Grace", "Hopper", "Part"})
        QVERIFY2(!all.contains(QLatin1String(typed)), qPrintable(all));
}

void tst_PlatformLog::refusedHelpLinkIsCut()
{
    const QUrl link(QStringLiteral("file:///tmp/my res/Other/KTHelpInfo.html?targetPage=KTHelpTopic.html&fname=Grace "
                                   "O'Hopper#Secret Part"));
    QVERIFY(CHelpDialog::helpPageAddress(link).isEmpty());
    QCOMPARE(s_lines, QStringList{QStringLiteral("Help page refused: file:///tmp/my%20res/Other/KTHelpInfo.html")});
}

void tst_PlatformLog::refusedRecipientIsNotLogged_data()
{
    QTest::addColumn<QString>("recipient");
    QTest::newRow("reads as an option") << "--grace@example.org";
    QTest::newRow("whole mailto address") << "mailto:grace@example.org?attach=/etc/passwd";
}

void tst_PlatformLog::refusedRecipientIsNotLogged()
{
    QFETCH(QString, recipient);
    CWebEngineBrowserWidget browser;
    QVERIFY(!browser.sendMail(recipient, QStringLiteral("Subject"), QStringLiteral("Body"), QStringLiteral("/tmp/x.xml")));
    QCOMPARE(s_lines.size(), 1);
    QVERIFY2(!s_lines.constFirst().contains(QStringLiteral("grace")), qPrintable(s_lines.constFirst()));
    QVERIFY2(!s_lines.constFirst().contains(QStringLiteral("passwd")), qPrintable(s_lines.constFirst()));
}

KT_BROWSER_TEST_MAIN(tst_PlatformLog)
#include "tst_PlatformLog.moc"
