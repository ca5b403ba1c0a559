#include "BrowserTestSupport.h"

#include <signal.h>

// The browser widget's answers to failures of the engine underneath it.
class tst_CWebEngineBrowserWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endedRendererIsReportedOnce_data();
    void endedRendererIsReportedOnce();

private:
    std::unique_ptr<FixtureCopy> m_files;
};

void tst_CWebEngineBrowserWidget::initTestCase()
{
    m_files = std::make_unique<FixtureCopy>();
}

void tst_CWebEngineBrowserWidget::endedRendererIsReportedOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("loading");
    QTest::newRow("killed") << int(SIGKILL) << QByteArray();
    QTest::newRow("crashed") << int(SIGSEGV) << QByteArray();
    // The end names the page that was asked for, not the one still shown.
    QTest::newRow("before the first page came") << int(SIGKILL) << QByteArray("first:/held.html");
    QTest::newRow("before the next page came") << int(SIGKILL) << QByteArray("/held.html");
    QTest::newRow("while the next page loads") << int(SIGKILL) << QByteArray("/slowpage.html");
}

void tst_CWebEngineBrowserWidget::endedRendererIsReportedOnce()
{
    QFETCH(int, signal);
    QFETCH(QByteArray, loading);
    LocalHttpServer server;
    server.hold("/held.html");
    server.hold("/slow.png");
    CWebEngineBrowserWidget browser;
    browser.resize(800, 600);
    browser.show();
    QUrl expected = m_files->url(QStringLiteral("content.html"));
    const bool first = loading.startsWith("first:");
    if (first)
        loading = loading.mid(6);
    else
        QVERIFY(loadPage(&browser, expected));
    if (!loading.isEmpty()) {
        expected = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()) + QString::fromLatin1(loading));
        browser.navigate(expected.toString(QUrl::FullyEncoded));
        const QByteArray waitedFor = loading == "/held.html" ? loading : QByteArray("/slow.png");
        QTRY_VERIFY_WITH_TIMEOUT(server.isHeldOpen(waitedFor), 20000);
    }
    QSignalSpy ended(&browser, &CBrowserWidget::sigRendererEnded);
    QSignalSpy failed(&browser, &CBrowserWidget::sigNavigateError);
    QTRY_VERIFY(browser.page()->renderProcessPid() > 0);
    const qint64 pid = browser.page()->renderProcessPid();
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.constFirst().at(0).toString(), expected.toString(QUrl::FullyEncoded));

    // The next page comes up in a new renderer; the end was reported once, and no load with it.
    QVERIFY(loadPage(&browser, m_files->url(QStringLiteral("nav.html"))));
    QVERIFY(browser.page()->renderProcessPid() > 0);
    QVERIFY(browser.page()->renderProcessPid() != pid);
    QCOMPARE(ended.size(), 1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
}

KT_BROWSER_TEST_MAIN(tst_CWebEngineBrowserWidget)
#include "tst_CWebEngineBrowserWidget.moc"
