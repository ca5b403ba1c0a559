#include "BrowserTestSupport.h"

#include <signal.h>

// The browser widget's answers to failures of the engine underneath it.
class tst_CWebEngineBrowserWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endedRendererIsANavigationError_data();
    void endedRendererIsANavigationError();

private:
    std::unique_ptr<FixtureCopy> m_files;
};

void tst_CWebEngineBrowserWidget::initTestCase()
{
    m_files = std::make_unique<FixtureCopy>();
}

void tst_CWebEngineBrowserWidget::endedRendererIsANavigationError_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("killed") << int(SIGKILL);
    QTest::newRow("crashed") << int(SIGSEGV);
}

void tst_CWebEngineBrowserWidget::endedRendererIsANavigationError()
{
    QFETCH(int, signal);
    CWebEngineBrowserWidget browser;
    browser.resize(800, 600);
    browser.show();
    const QUrl shown = m_files->url(QStringLiteral("content.html"));
    QVERIFY(loadPage(&browser, shown));
    QSignalSpy failed(&browser, &CBrowserWidget::sigNavigateError);
    const qint64 pid = browser.page()->renderProcessPid();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.constFirst().at(0).toString(), shown.toString(QUrl::FullyEncoded));
    QCOMPARE(failed.constFirst().at(1).toInt(), int(CWebEngineBrowserWidget::kRendererGoneStatus));

    // The next page comes up in a new renderer, and the end of the old one is reported once.
    QVERIFY(loadPage(&browser, m_files->url(QStringLiteral("nav.html"))));
    QVERIFY(browser.page()->renderProcessPid() > 0);
    QVERIFY(browser.page()->renderProcessPid() != pid);
    QCOMPARE(failed.size(), 1);
}

KT_BROWSER_TEST_MAIN(tst_CWebEngineBrowserWidget)
#include "tst_CWebEngineBrowserWidget.moc"
