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

// A local HTTP proxy for CONNECT requests: it can demand Basic credentials or stay silent.
class LocalProxy : public QObject
{
    Q_OBJECT
public:
    enum Mode { Open, Protected, Silent };

    explicit LocalProxy(Mode mode) : m_mode(mode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LocalProxy::accept);
    }
    quint16 port() const { return m_server.serverPort(); }

    QStringList m_requests;
    QStringList m_credentials;

private:
    void accept()
    {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            client->setParent(this);
            connect(client, &QTcpSocket::readyRead, this, [this, client] { serve(client); });
        }
    }

    void serve(QTcpSocket* client)
    {
        QByteArray& buffer = m_buffers[client];
        buffer += client->readAll();
        qsizetype end;
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray request = buffer.left(end);
            buffer.remove(0, end + 4);
            const QList<QByteArray> lines = request.split('\n');
            m_requests << QString::fromLatin1(lines.value(0).trimmed());
            QByteArray authorization;
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("proxy-authorization:"))
                    authorization = line.mid(line.indexOf(':') + 1).trimmed();
            }
            if (!authorization.isEmpty())
                m_credentials << QString::fromLatin1(authorization);
            if (m_mode == Silent)
                continue;
            if (m_mode == Protected && authorization.isEmpty()) {
                client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"local\"\r\n"
                              "Content-Length: 0\r\n\r\n");
                continue;
            }
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        }
    }

    Mode m_mode;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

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

struct CredentialAnswer
{
    bool seen = false;
    QString title;
    QString hostLabel;
};

// Answers the credential dialog once it is up, as a user would.
void answerCredentialDialog(CredentialAnswer* answer, bool confirm, const QString& user, const QString& password)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QStringLiteral("ProxyUserCrendential"))
            return;
        timer->stop();
        timer->deleteLater();
        answer->seen = true;
        answer->title = dialog->windowTitle();
        answer->hostLabel = dialog->findChild<QLabel*>(QStringLiteral("IDS_ProxyServerName"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("IDS_UserName"))->setText(user);
        dialog->findChild<QLineEdit*>(QStringLiteral("IDS_Password"))->setText(password);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    timer->start();
}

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
