#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

static TestEnvironment testEnvironment;

namespace {

struct Run
{
    Utilities utilities;
    CInternalData data;
    QString logPath;
    explicit Run(const QString& folder)
    {
        utilities.m_pInternalData = &data;
        data.m_pUtilities = &utilities;
        data.m_bNetworkStatus = true;
        data.m_szRegDataPath = folder + QLatin1Char('/');
        logPath = data.m_szRegDataPath + KTNetworkStatusPage;
        QFile::remove(logPath);
    }
    int count(const QString& line) const { return int(readLines(logPath).count(line)); }
    int attempts() const { return count(kLogHostFound); }
};

} // namespace

class tst_ConnectivityProbe : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearProxyEnvironment();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    void onlineIsCachedUntilAddressesChange()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("127.0.0.1")},
                                               {QStringLiteral("MakerWebPort"), QString::number(listener.serverPort())}});
        Run run(testEnvironment.root());
        run.utilities.setupProxyIfEnabled();
        QCOMPARE(run.utilities.m_nProxyType, 0);

        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(run.utilities.m_nInternetConnection, 1);
        QVERIFY(!run.utilities.m_bLastProbeFailed);
        QCOMPARE(run.attempts(), 1);
        QVERIFY(run.utilities.m_lastProbeTime.isValid());

        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(run.attempts(), 1);

        run.utilities.m_hostAddresses.append(QHostAddress(QStringLiteral("192.0.2.1")));
        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(run.attempts(), 2);
        QCOMPARE(run.count(kLogNoNetwork), 0);
    }

    void offlineIsCachedForThirtySeconds()
    {
        useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("127.0.0.1")},
                                               {QStringLiteral("MakerWebPort"), QString::number(closedLocalPort())}});
        Run run(testEnvironment.root());
        run.utilities.setupProxyIfEnabled();

        QVERIFY(!run.utilities.hasInternetConnection());
        QCOMPARE(run.utilities.m_nInternetConnection, 0);
        QVERIFY(run.utilities.m_bLastProbeFailed);
        QCOMPARE(run.count(kLogNoNetwork), 1);

        QVERIFY(!run.utilities.hasInternetConnection());
        QCOMPARE(run.count(kLogNoNetwork), 1);

        // 25 seconds later, shortly after midnight by the wall clock: still fresh.
        *run.utilities.m_lastProbeClock -= std::chrono::seconds(25);
        run.utilities.m_lastProbeTime = QTime(23, 59, 50);
        QVERIFY(!run.utilities.hasInternetConnection());
        QCOMPARE(run.count(kLogNoNetwork), 1);

        // 31 seconds after the failure the probe is stale, whatever the time of day says.
        *run.utilities.m_lastProbeClock -= std::chrono::seconds(6);
        QVERIFY(!run.utilities.hasInternetConnection());
        QCOMPARE(run.count(kLogNoNetwork), 2);

        run.utilities.m_hostAddresses.clear();
        QVERIFY(!run.utilities.hasInternetConnection());
        QCOMPARE(run.count(kLogNoNetwork), 3);
    }

    void automaticConfigurationDoesNotProbe()
    {
        useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("127.0.0.1")},
                                               {QStringLiteral("MakerWebPort"), QString::number(closedLocalPort())}});
        Run run(testEnvironment.root());
        run.utilities.m_nProxyType = 2;
        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(run.utilities.m_nInternetConnection, 1);
        QVERIFY(!run.utilities.m_lastProbeTime.isValid());
        QVERIFY(readLines(run.logPath).isEmpty());
    }

    void throughOpenProxy()
    {
        LocalProxy proxy(LocalProxy::Open);
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toLatin1());
        useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});
        Run run(testEnvironment.root());
        run.utilities.setupProxyIfEnabled();
        QCOMPARE(run.utilities.m_nProxyType, 1);

        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(proxy.m_requests, QStringList{QStringLiteral("CONNECT www.maker.test:80 HTTP/1.1")});
        QVERIFY(proxy.m_credentials.isEmpty());
    }

    void protectedProxy_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK sends the credentials") << true;
        QTest::newRow("Cancel still counts as online") << false;
    }

    void protectedProxy()
    {
        QFETCH(bool, confirm);
        LocalProxy proxy(LocalProxy::Protected);
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toLatin1());
        useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});
        Run run(testEnvironment.root());
        run.utilities.setupProxyIfEnabled();
        QCOMPARE(run.utilities.m_nProxyType, 1);

        const QString user = QStringLiteral("proxyuser");
        const QString password = QStringLiteral("s3cret-p4ss");
        CredentialAnswer answer;
        answerCredentialDialog(&answer, confirm, user, password);
        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(run.utilities.m_nInternetConnection, 1);
        QVERIFY(run.utilities.m_bProxyReachable);

        QVERIFY(answer.seen);
        QCOMPARE(answer.title, QStringLiteral("Connect to 127.0.0.1:%1").arg(proxy.port()));
        QCOMPARE(answer.hostLabel, QStringLiteral("127.0.0.1"));
        const QString basic = QStringLiteral("Basic ") + QString::fromLatin1((user + QLatin1Char(':') + password).toLatin1().toBase64());
        QCOMPARE(proxy.m_credentials, confirm ? QStringList{basic} : QStringList{});

        const QStringList log = readLines(run.logPath);
        QVERIFY(log.contains(kLogProtectedProxy));
        QVERIFY(log.contains(confirm ? kLogCredentialRetrieved : kLogCredentialFailed));
        QVERIFY(!log.contains(kLogNoNetwork));
        const QString text = log.join(QLatin1Char('\n'));
        QVERIFY(!text.contains(password));
        QVERIFY(!text.contains(user));
    }

    void silentProxyEndsTheWait()
    {
        LocalProxy proxy(LocalProxy::Silent);
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toLatin1());
        useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});
        Run run(testEnvironment.root());
        run.utilities.setupProxyIfEnabled();

        // The probe gives up after ten seconds of silence; half a minute leaves room for a busy
        // machine and still fails a cap of a minute.
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!run.utilities.hasInternetConnection());
        QVERIFY2(waited.elapsed() < 30000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(run.utilities.m_nInternetConnection, 0);
        QCOMPARE(proxy.m_requests.size(), 1);
        QCOMPARE(run.count(kLogNoNetwork), 1);
    }
};

QTEST_MAIN(tst_ConnectivityProbe)
#include "tst_ConnectivityProbe.moc"
