/*
 * Kills the web engine's renderer process under a running wizard and checks which page follows,
 * what the run returns and what reaches the error-report log. Each test hands WizardDriver a
 * script that waits for the first page, sends SIGKILL to the renderer and waits for the outcome.
 * One kill must lead to another page, while RendererKiller repeats the kill until the run gives
 * up. Log records are counted against a number taken before the run, so that number has to be read
 * first.
 */
#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>

using Entry = WizardDriver::Entry;

namespace {

// Kills every renderer of a page soon after it appears, until stopped.
class RendererKiller : public QObject
{
public:
    void start(QWebEnginePage* page)
    {
        // Held through a QPointer: once the page is deleted, the poll sees process id 0 and does
        // nothing.
        m_page = page;
        // Ticks arrive only while an event loop runs; the script's nested waits provide one.
        connect(&m_timer, &QTimer::timeout, this, &RendererKiller::poll);
        m_timer.start(1);
        poll();
    }
    void stop() { m_timer.stop(); }
    int kills() const { return m_kills; }

private:
    void poll()
    {
        const qint64 pid = m_page ? m_page->renderProcessPid() : 0;
        // An id of 0 means there is no renderer, and kill() with 0 or less would signal a group of
        // processes. The page can still report a killed process for a few ticks, so an unchanged
        // id is skipped and one renderer counts once.
        if (pid <= 0 || pid == m_last)
            return;
        m_last = pid;
        // Counts delivered signals only; kill() fails for a process that is already gone.
        if (::kill(pid_t(pid), SIGKILL) == 0)
            ++m_kills;
    }
    QPointer<QWebEnginePage> m_page;
    QTimer m_timer;
    qint64 m_last = 0;
    int m_kills = 0;
};

}

// Failures of the browser engine underneath the wizard: the user is always taken on to a page.
class tst_EngineFailures : public QObject
{
    Q_OBJECT

private slots:
    void rendererEndsOnAPage_data();
    void rendererEndsOnAPage();
    void rendererEndsWhileAServerPageLoads();
    void rendererThatKeepsEndingEndsTheRun_data();
    void rendererThatKeepsEndingEndsTheRun();
};

void tst_EngineFailures::rendererEndsOnAPage_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("next");
    QTest::newRow("online: processing error") << true << "KTProcessingError.html";
    QTest::newRow("offline: connect page") << false << "KTConnect.html";
}

void tst_EngineFailures::rendererEndsOnAPage()
{
    QFETCH(bool, online);
    QFETCH(QString, next);
    E2ECase c(online ? E2ECase::Network::Online : E2ECase::Network::Offline);
    const int before = E2EFixture::berRecords().size();
    WizardDriver d;
    // A failing check inside the script returns from the lambda only, so the checks after run()
    // are still reached.
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        const QUrl shown = d.url();
        const qint64 pid = d.view()->page()->renderProcessPid();
        QVERIFY(pid > 0);
        // Taken before the kill, so that the wait below accepts only a page loaded after it.
        const int loads = d.loadCount();
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY2(d.waitForPage(next, loads), qPrintable(d.describe()));
        const auto records = E2EFixture::berRecords();
        QCOMPARE(records.size(), before + 1);
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorMessage")), QStringLiteral("Navigation Error"));
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorCode")), QStringLiteral("-2"));
        // The report names the page that was showing when the renderer ended, not the page that
        // replaced it.
        QVERIFY2(records.constLast().value(QStringLiteral("ServerURL")).contains(QStringLiteral("/KTRegVol.html")),
                 qPrintable(records.constLast().value(QStringLiteral("ServerURL"))));
        // With the file names removed both addresses must match: the replacement page comes from
        // the same folder as the first.
        QCOMPARE(d.url().adjusted(QUrl::RemoveFilename), shown.adjusted(QUrl::RemoveFilename));
        if (online)
            QCOMPARE(d.elementText(QStringLiteral("kterrnum")), QStringLiteral("-2"));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    // Closing the window returns 1 from the processing error page, but 3 from the connect page.
    QCOMPARE(rc, online ? 1 : 3);
}

// The server's page has come and is still loading: its end is one failed load, not two.
void tst_EngineFailures::rendererEndsWhileAServerPageLoads()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("unfinished")));
    const int before = E2EFixture::berRecords().size();
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktonline")));
        // The page address changes once the server's answer starts to arrive, while this scenario
        // never completes the page. The kill therefore falls between the two, which the
        // isLoading() check confirms.
        QVERIFY2(d.waitFor([&] { return d.view()->page()->url() == QUrl(c.server().actionUrl()); }),
                 qPrintable(d.describe()));
        QVERIFY(d.view()->page()->isLoading());
        QCOMPARE(::kill(pid_t(d.view()->page()->renderProcessPid()), SIGKILL), 0);
        QVERIFY2(d.waitForPage(QStringLiteral("KTProcessingError.html"), loads), qPrintable(d.describe()));
        QCOMPARE(d.elementText(QStringLiteral("kterrnum")), QStringLiteral("-2"));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 1);
    // Drops the records of earlier runs; exactly one may remain, so a second report of the same
    // failure would show here.
    const auto records = E2EFixture::berRecords().mid(before);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.constFirst().value(QStringLiteral("ErrorCode")), QStringLiteral("-2"));
    QVERIFY2(records.constFirst().value(QStringLiteral("ServerURL")).startsWith(c.server().actionUrl()),
             qPrintable(records.constFirst().value(QStringLiteral("ServerURL"))));
}

void tst_EngineFailures::rendererThatKeepsEndingEndsTheRun_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
}

// Every renderer is killed as it appears: the run ends with one message of its own and a
// failure, and the next run in the process shows its pages again.
void tst_EngineFailures::rendererThatKeepsEndingEndsTheRun()
{
    QFETCH(bool, online);
    E2ECase c(online ? E2ECase::Network::Online : E2ECase::Network::Offline);
    const int before = E2EFixture::berRecords().size();
    RendererKiller killer;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        killer.start(d.view()->page());
        // The script never closes the window itself: the wizard has to do so within 10 seconds,
        // half the usual wait.
        QVERIFY2(d.waitForClosed(10000), qPrintable(d.describe()));
    });
    killer.stop();
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 1);
    // A lower bound, as the poll may catch more renderers than the wizard reports; at least one
    // replacement must have been killed too. The log below must hold exactly two records.
    QVERIFY(killer.kills() >= 2);
    QCOMPARE(d.messageBoxes().size(), 1);
    QCOMPARE(d.messageBoxes().constFirst().text,
             QStringLiteral("The registration pages could not be shown. Please try again later."));
    QCOMPARE(d.messageBoxes().constFirst().icon, QMessageBox::Critical);
    const auto records = E2EFixture::berRecords().mid(before);
    QCOMPARE(records.size(), 2);
    for (const auto& record : records)
        QCOMPARE(record.value(QStringLiteral("ErrorCode")), QStringLiteral("-2"));

    // Reuses the same case and process, so any state left over from the failed run would show up
    // here.
    WizardDriver again;
    const int rcAgain = again.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("product")), c.record().productName());
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(again.ranCleanly());
    // Leaving from the first page gives 3 with or without a network, unlike the 1 of the failed
    // run.
    QCOMPARE(rcAgain, 3);
    QVERIFY(again.messageBoxes().isEmpty());
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
KT_E2E_MAIN(tst_EngineFailures)
#include "tst_EngineFailures.moc"
