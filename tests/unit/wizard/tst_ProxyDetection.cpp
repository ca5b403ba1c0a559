#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "kantrel/kantrel.h"
#include "platform/CSystemProxyReader.h"
#include "wizard/ProxyDetection.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>

static TestEnvironment testEnvironment;

namespace {
std::atomic<bool> gRefuseThreads{false};
}

// Stands in for the C library's thread creation so that a test can make it fail, as it does
// when the process has reached its thread limit; otherwise it hands over to the real one.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    if (gRefuseThreads.load())
        return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real ? real(thread, attributes, start, argument) : EAGAIN;
}

class tst_ProxyDetection : public QObject
{
    Q_OBJECT

private:
    void writeKdeProxyType(int type)
    {
        const QString path = testEnvironment.home() + QStringLiteral("/.config/kioslaverc");
        QFile::remove(path);
        if (type < 0)
            return;
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Proxy Settings/ProxyType"), type);
    }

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
    };

private slots:
    void initTestCase()
    {
        // Linked statically, the rooms start no detection thread of their own.
        QCOMPARE(proxy_type.load(), -1);
    }

    void init()
    {
        clearProxyEnvironment();
        writeKdeProxyType(-1);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    void readsProxySetting_data()
    {
        QTest::addColumn<QByteArray>("httpProxy");
        QTest::addColumn<int>("kdeProxyType");
        QTest::addColumn<int>("hostSize");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<QByteArray>("expectedHost");
        QTest::addColumn<int>("expectedPort");

        QTest::newRow("nothing set") << QByteArray() << -1 << 255 << 0 << QByteArray() << 0;
        QTest::newRow("http proxy") << QByteArray("http://127.0.0.1:3128") << -1 << 255 << 1 << QByteArray("127.0.0.1") << 3128;
        QTest::newRow("host name") << QByteArray("http://proxy.test:8080/") << -1 << 255 << 1 << QByteArray("proxy.test") << 8080;
        QTest::newRow("host just fits") << QByteArray("http://127.0.0.1:3128") << -1 << 10 << 1 << QByteArray("127.0.0.1") << 3128;
        QTest::newRow("host does not fit") << QByteArray("http://127.0.0.1:3128") << -1 << 9 << 0 << QByteArray() << 0;
        QTest::newRow("no port") << QByteArray("http://127.0.0.1") << -1 << 255 << 0 << QByteArray() << 0;
        // Four labels of 63 and three dots: 255 characters, one more than the buffer holds.
        const QByteArray label(63, 'a');
        const QByteArray longHost = label + '.' + label + '.' + label + '.' + label;
        QTest::newRow("255 characters") << QByteArray("http://" + longHost + ":3128") << -1 << 255 << 0 << QByteArray() << 0;
        QTest::newRow("254 characters") << QByteArray("http://" + longHost.mid(1) + ":3128") << -1 << 255 << 1 << longHost.mid(1) << 3128;
        QTest::newRow("automatic script") << QByteArray("http://127.0.0.1:3128") << 2 << 255 << 2 << QByteArray() << 0;
        QTest::newRow("automatic detection") << QByteArray() << 3 << 255 << 2 << QByteArray() << 0;
        QTest::newRow("desktop manual") << QByteArray("http://127.0.0.1:3128") << 1 << 255 << 1 << QByteArray("127.0.0.1") << 3128;
    }

    void readsProxySetting()
    {
        QFETCH(QByteArray, httpProxy);
        QFETCH(int, kdeProxyType);
        QFETCH(int, hostSize);
        QFETCH(int, expectedType);
        QFETCH(QByteArray, expectedHost);
        QFETCH(int, expectedPort);
        if (!httpProxy.isEmpty())
            qputenv("http_proxy", httpProxy);
        writeKdeProxyType(kdeProxyType);

        char host[255];
        std::memset(host, 'x', sizeof host);
        unsigned short port = 0xFFFF;
        QCOMPARE(KTGetHTTPProxySetting(host, hostSize, &port), expectedType);
        QCOMPARE(QByteArray(host), expectedHost);
        QCOMPARE(int(port), expectedPort);

        std::memset(host, 'x', sizeof host);
        port = 0xFFFF;
        QCOMPARE(GetHTTPProxySetting(host, hostSize, &port), expectedType);
        QCOMPARE(QByteArray(host), expectedHost);
    }

    void gnomeProxyMode_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("expectedType");
        QTest::newRow("automatic") << QByteArray("ubuntu:GNOME") << QByteArray("'auto'") << 2;
        QTest::newRow("manual") << QByteArray("GNOME") << QByteArray("'manual'") << 1;
        QTest::newRow("other desktop") << QByteArray("XFCE") << QByteArray("'auto'") << 1;
    }

    void gnomeProxyMode()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, mode);
        QFETCH(int, expectedType);
        const QString bin = testEnvironment.root() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QFile tool(bin + QStringLiteral("/gsettings"));
        QVERIFY(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tool.write("#!/bin/sh\necho \"" + mode + "\"\n");
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        qputenv("http_proxy", "http://127.0.0.1:3128");

        char host[255];
        unsigned short port = 0xFFFF;
        const int type = KTGetHTTPProxySetting(host, sizeof host, &port);
        qputenv("PATH", path);
        QCOMPARE(type, expectedType);
        QCOMPARE(int(port), expectedType == 1 ? 3128 : 0);
    }

    void setupProxyLogsAndInstalls_data()
    {
        QTest::addColumn<bool>("withProxy");
        QTest::addColumn<int>("kdeProxyType");
        QTest::addColumn<int>("expectedType");
        QTest::newRow("proxy") << true << -1 << 1;
        QTest::newRow("none") << false << -1 << 0;
        QTest::newRow("automatic") << true << 2 << 2;
    }

    void setupProxyLogsAndInstalls()
    {
        QFETCH(bool, withProxy);
        QFETCH(int, kdeProxyType);
        QFETCH(int, expectedType);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(listener.serverPort());
        if (withProxy)
            qputenv("http_proxy", "http://" + hostPort.toLatin1());
        writeKdeProxyType(kdeProxyType);

        Run run(testEnvironment.root());
        QCOMPARE(run.utilities.m_nProxyType, -1);
        run.utilities.setupProxyIfEnabled();
        QCOMPARE(run.utilities.m_nProxyType, expectedType);

        const QNetworkProxy installed = QNetworkProxy::applicationProxy();
        QStringList expectedLog;
        if (expectedType == 1) {
            QCOMPARE(installed.type(), QNetworkProxy::HttpProxy);
            QCOMPARE(installed.hostName(), QStringLiteral("127.0.0.1"));
            QCOMPARE(installed.port(), listener.serverPort());
            QCOMPARE(run.utilities.m_szProxyHost, QStringLiteral("127.0.0.1"));
            expectedLog << QStringLiteral("Final proxy: ") + hostPort;
        } else {
            QCOMPARE(installed.type(), QNetworkProxy::NoProxy);
            QVERIFY(run.utilities.m_szProxyHost.isEmpty());
            if (expectedType == 0)
                expectedLog << QStringLiteral("No proxy");
        }
        QCOMPARE(readLines(run.logPath), expectedLog);

        // The setting is read once per run: a later change is not followed and nothing is logged.
        qunsetenv("http_proxy");
        qputenv("http_proxy", "http://127.0.0.2:1");
        run.utilities.setupProxyIfEnabled();
        QCOMPARE(run.utilities.m_nProxyType, expectedType);
        QCOMPARE(readLines(run.logPath), expectedLog);
    }

    void detectionThreadPublishesResult()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()).toLatin1());

        kt_load();
        waitForProxyToBeIdentified();
        QCOMPARE(proxy_type.load(std::memory_order_acquire), 1);
        QCOMPARE(proxy_port, int(listener.serverPort()));
        QCOMPARE(proxy_adderss, QByteArray("127.0.0.1"));
        QCOMPARE(proxy_address_qt, QStringLiteral("127.0.0.1"));
        QVERIFY(proxy_address_KT);
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(proxy_address_KT)), QStringLiteral("127.0.0.1"));
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("127.0.0.1"));
        kt_unload();
        QVERIFY(network_interface_old.empty());

        // Finished detection: the wait returns at once.
        waitForProxyToBeIdentified();
    }

    void detectionWithoutProxyChangesNothingElse()
    {
        proxy_port = 0;
        proxy_adderss.clear();
        proxy_address_qt.clear();
        proxy_address_KT = nullptr;
        kt_load();
        waitForProxyToBeIdentified();
        kt_unload();
        QCOMPARE(proxy_type.load(), 0);
        QCOMPARE(proxy_port, 0);
        QVERIFY(proxy_adderss.isEmpty());
        QVERIFY(!proxy_address_KT);
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    }

    void threadThatCannotStartMeansNoProxy()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()).toLatin1());
        proxy_port = 0;
        proxy_adderss.clear();
        proxy_address_qt.clear();
        proxy_address_KT = nullptr;

        gRefuseThreads.store(true);
        kt_load();
        gRefuseThreads.store(false);
        // Nobody is left to publish a result: the wait must end at once with "no proxy".
        waitForProxyToBeIdentified();
        QCOMPARE(proxy_type.load(std::memory_order_acquire), 0);
        QCOMPARE(proxy_port, 0);
        QVERIFY(proxy_adderss.isEmpty());
        QVERIFY(!proxy_address_KT);
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        kt_unload();

        // The next load starts its thread again and finds the proxy.
        kt_load();
        waitForProxyToBeIdentified();
        kt_unload();
        QCOMPARE(proxy_type.load(std::memory_order_acquire), 1);
        QCOMPARE(proxy_port, int(listener.serverPort()));
    }

    void waitProcessesEvents()
    {
        kt_load();
        waitForProxyToBeIdentified();
        kt_unload();

        // Stand in for a detection still running: only an event handled inside the wait ends it.
        proxy_type.store(-1);
        bool fired = false;
        QTimer::singleShot(0, this, [&fired] {
            fired = true;
            proxy_type.store(0, std::memory_order_release);
        });
        waitForProxyToBeIdentified();
        QVERIFY(fired);
    }
};

QTEST_MAIN(tst_ProxyDetection)
#include "tst_ProxyDetection.moc"
