#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include "kantrel/kantrel.h"
#include "wizard/DetectResult.h"
#include "wizard/FreeConnectivityTest.h"
#include "wizard/ProxyDetection.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <net/if.h>

static TestEnvironment testEnvironment;

namespace {

bool localPortOpen(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(2000);
}

void forgetProxy()
{
    proxy_port = 0;
    proxy_adderss.clear();
    proxy_type.store(0, std::memory_order_release);
}

} // namespace

class tst_FreeConnectivityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        clearProxyEnvironment();
        // Before the host runs the free test nothing is known.
        QCOMPARE(KTDetectInternet(), -1);
    }

    void init()
    {
        forgetProxy();
        network_interface_old.clear();
        detect_result.store(-1);
    }

    void interfacesAreListed()
    {
        bool anyUp = false;
        const std::vector<int> flags = get_network_interface(anyUp);
        QVERIFY(!flags.empty());
        QVERIFY(anyUp);
        QVERIFY(std::any_of(flags.begin(), flags.end(), [](int f) { return f & IFF_LOOPBACK; }));
    }

    void connectCheck_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("expected");
        QTest::newRow("listener") << true << true;
        QTest::newRow("closed port") << false << false;
    }

    void connectCheck()
    {
        QFETCH(bool, listening);
        QFETCH(bool, expected);
        QTcpServer listener;
        quint16 port = closedLocalPort();
        if (listening) {
            QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
            port = listener.serverPort();
        }
        QCOMPARE(connect_check("127.0.0.1", port), expected);
        QVERIFY(!connect_check("", port));
    }

    void connectCheckGoesThroughDetectedProxy()
    {
        QTcpServer proxy;
        QVERIFY(proxy.listen(QHostAddress::LocalHost, 0));
        proxy_adderss = QByteArrayLiteral("127.0.0.1");
        proxy_port = proxy.serverPort();
        proxy_type.store(1, std::memory_order_release);
        QVERIFY(connect_check("", closedLocalPort()));
        QVERIFY(proxy.waitForNewConnection(5000));

        // Still being detected: the half-written variables are not used.
        proxy_type.store(-1, std::memory_order_release);
        QVERIFY(!connect_check("", closedLocalPort()));
    }

    void freeTestResult_data()
    {
        QTest::addColumn<bool>("serverListening");
        QTest::addColumn<int>("expected");
        QTest::newRow("registration server answers") << true << 1;
        QTest::newRow("nothing answers") << false << 0;
    }

    void freeTestResult()
    {
        QFETCH(bool, serverListening);
        QFETCH(int, expected);
        if (localPortOpen(80))
            QSKIP("Something listens on port 80 of this machine; the public host cannot be made unreachable.");
        QTcpServer server;
        quint16 port = closedLocalPort();
        if (serverListening) {
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
            port = server.serverPort();
        }
        useDeployment(testEnvironment.root(),
                      {{QStringLiteral("PublicWebHost"), QStringLiteral("127.0.0.1")},
                       {QStringLiteral("RegistrationServerHost"), QStringLiteral("127.0.0.1:%1").arg(port)}});

        QCOMPARE(hasInternetConnection(), expected == 1);
        QCOMPARE(KTDetectInternet(), expected);
        QVERIFY(!network_interface_old.empty());
    }

    void onlineResultIsKeptWhileInterfacesStay()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        useDeployment(testEnvironment.root(),
                      {{QStringLiteral("PublicWebHost"), QStringLiteral("127.0.0.1")},
                       {QStringLiteral("RegistrationServerHost"), QStringLiteral("127.0.0.1:%1").arg(server.serverPort())}});
        if (localPortOpen(80))
            QSKIP("Something listens on port 80 of this machine.");
        QVERIFY(hasInternetConnection());
        QCOMPARE(KTDetectInternet(), 1);

        // The server is gone, but with the same interfaces and no proxy the result is kept.
        server.close();
        QVERIFY(hasInternetConnection());
        QCOMPARE(KTDetectInternet(), 1);

        // Changed interfaces: tested again.
        network_interface_old.push_back(0);
        QVERIFY(!hasInternetConnection());
        QCOMPARE(KTDetectInternet(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_FreeConnectivityTest)
#include "tst_FreeConnectivityTest.moc"
