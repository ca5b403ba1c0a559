#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>

using Entry = WizardDriver::Entry;

// Failures of the browser engine underneath the wizard: the user is always taken on to a page.
class tst_EngineFailures : public QObject
{
    Q_OBJECT

private slots:
    void rendererEndsOnAPage_data();
    void rendererEndsOnAPage();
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
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        const QUrl shown = d.url();
        const qint64 pid = d.view()->page()->renderProcessPid();
        QVERIFY(pid > 0);
        const int loads = d.loadCount();
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY2(d.waitForPage(next, loads), qPrintable(d.describe()));
        const auto records = E2EFixture::berRecords();
        QCOMPARE(records.size(), before + 1);
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorMessage")), QStringLiteral("Navigation Error"));
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorCode")), QStringLiteral("-2"));
        QVERIFY2(records.constLast().value(QStringLiteral("ServerURL")).contains(QStringLiteral("/KTRegVol.html")),
                 qPrintable(records.constLast().value(QStringLiteral("ServerURL"))));
        QCOMPARE(d.url().adjusted(QUrl::RemoveFilename), shown.adjusted(QUrl::RemoveFilename));
        if (online)
            QCOMPARE(d.elementText(QStringLiteral("kterrnum")), QStringLiteral("-2"));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, online ? 1 : 3);
}

KT_E2E_MAIN(tst_EngineFailures)
#include "tst_EngineFailures.moc"
