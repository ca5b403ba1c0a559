#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include "data/CInternalData.h"
#include "data/Utilities.h"
#include "platform/BrowserEngine.h"
#include "platform/CBrowserWidget.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

static TestEnvironment testEnvironment;

namespace {

// The registration server as the browser reaches it: at the machine's own address, as the engine
// sends no loopback address through a proxy. Records each request and answers with a page.
class Server : public QObject
{
public:
    explicit Server(const QHostAddress& address)
    {
        m_server.setProxy(QNetworkProxy::NoProxy);
        m_server.listen(address, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &Server::accept);
    }
    bool listening() const { return m_server.isListening(); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(m_server.serverAddress().toString()).arg(m_server.serverPort()).arg(path);
    }
    QList<QByteArray> m_requests;

private:
    void accept()
    {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                QByteArray& buffer = m_buffers[s];
                buffer += s->readAll();
                const qsizetype end = buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer.left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
                if (buffer.size() < end + 4 + length)
                    return;
                m_requests << buffer;
                m_buffers.remove(s);
                const QByteArray body = "<!DOCTYPE html><html><head><title>Answer</title></head><body>ok</body></html>";
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        }
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

QString basic(const QString& user, const QString& password)
{
    return QStringLiteral("Basic ") + QString::fromLatin1((user + QLatin1Char(':') + password).toLatin1().toBase64());
}

} // namespace

// The browser's loads through a proxy that asks for credentials: they use what the user gave the
// probe in this run, or ask with the same form; refused, the load fails.
class tst_ProxyCredentials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void postThroughProtectedProxy_data();
    void postThroughProtectedProxy();

private:
    // One proxy for the process: the engine keeps the proxy it was first given.
    std::unique_ptr<LocalProxy> m_proxy;
    QHostAddress m_address;
    QTemporaryDir m_pages;
};

void tst_ProxyCredentials::initTestCase()
{
    m_address = nonLoopbackAddress();
    KT_REQUIRE(!m_address.isNull(), "no address other than loopback (the test runs in a network namespace of its "
                                    "own that holds one); the engine would not use the proxy");
    m_proxy = std::make_unique<LocalProxy>(LocalProxy::Protected);
}

void tst_ProxyCredentials::init()
{
    clearProxyEnvironment();
}

void tst_ProxyCredentials::postThroughProtectedProxy_data()
{
    // Each case has its own password, so the engine cannot reuse those of an earlier case.
    QTest::addColumn<bool>("probeFirst");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("password");
    QTest::newRow("the probe's credentials") << true << true << "s3cret-probe";
    QTest::newRow("asked when the run has none") << false << true << "s3cret-asked";
    QTest::newRow("Cancel fails the load") << false << false << "s3cret-cancel";
}

void tst_ProxyCredentials::postThroughProtectedProxy()
{
    QFETCH(bool, probeFirst);
    QFETCH(bool, confirm);
    QFETCH(QString, password);
    const QString user = QStringLiteral("proxyuser");
    LocalProxy& proxy = *m_proxy;
    proxy.m_accepted = basic(user, password).toLatin1();
    proxy.m_refusals = 0;
    proxy.m_credentials.clear();
    Server server(m_address);
    QVERIFY(server.listening());
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toLatin1());
    useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});

    Utilities utilities;
    CInternalData data;
    utilities.m_pInternalData = &data;
    data.m_pUtilities = &utilities;
    utilities.setupProxyIfEnabled();
    QCOMPARE(utilities.m_nProxyType, 1);

    FormAnswerer answerer(confirm, user, password);
    if (probeFirst) {
        QVERIFY(utilities.hasInternetConnection());
        QCOMPARE(answerer.m_titles.size(), 1);
    }
    const int formsBefore = int(answerer.m_titles.size());
    const int credentialsBefore = int(proxy.m_credentials.size());

    const QString page = m_pages.filePath(QStringLiteral("post.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("<!DOCTYPE html><html><body><form id=\"f\" method=\"post\" action=\"%1\">"
                              "<input name=\"fname\" value=\"Grace\"></form>"
                              "<script>window.onload = () => setTimeout(() => document.getElementById('f').submit(), 0);"
                              "</script></body></html>")
                   .arg(server.url(QStringLiteral("/prodreg/kantrel/beginKantrel.action")))
                   .toUtf8());
    file.close();

    std::unique_ptr<CBrowserWidget> browser(createBrowserWidget(nullptr));
    browser->setProxyCredentialSource([&utilities](const QString& host, quint16 port, bool retry, QString& u, QString& p) {
        return utilities.proxyCredentials(host, port, retry, u, p, nullptr);
    });
    QSignalSpy complete(browser.get(), &CBrowserWidget::sigDocumentComplete);
    QSignalSpy failed(browser.get(), &CBrowserWidget::sigNavigateError);
    browser->navigate(QUrl::fromLocalFile(page).toString());

    if (!confirm) {
        QVERIFY(failed.wait(20000));
        QVERIFY2(failed.constFirst().at(0).toString().startsWith(server.url(QStringLiteral("/prodreg/"))),
                 qPrintable(failed.constFirst().at(0).toString()));
        QCOMPARE(answerer.m_titles.size(), formsBefore + 1);
        QVERIFY(server.m_requests.isEmpty());
        QCOMPARE(proxy.m_refusals, 1);
        QVERIFY(!proxy.m_credentials.contains(basic(user, password)));
        return;
    }

    QTRY_VERIFY_WITH_TIMEOUT(!server.m_requests.isEmpty(), 20000);
    QTRY_VERIFY(complete.size() >= 2);
    QCOMPARE(complete.constLast().constFirst().toString(), server.url(QStringLiteral("/prodreg/kantrel/beginKantrel.action")));
    QVERIFY(failed.isEmpty());
    QVERIFY2(server.m_requests.constFirst().startsWith("POST /prodreg/kantrel/beginKantrel.action "),
             server.m_requests.constFirst().constData());
    QVERIFY(server.m_requests.constFirst().endsWith("fname=Grace"));
    QCOMPARE(proxy.m_credentials.mid(credentialsBefore).constLast(), basic(user, password));
    QCOMPARE(answerer.m_titles.size(), probeFirst ? formsBefore : formsBefore + 1);
    QCOMPARE(answerer.m_titles.constLast(), QStringLiteral("Connect to 127.0.0.1:%1").arg(proxy.port()));
}

int main(int argc, char** argv)
{
    prepareBrowserEngine();
    QApplication app(argc, argv);
    tst_ProxyCredentials test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ProxyCredentials.moc"
