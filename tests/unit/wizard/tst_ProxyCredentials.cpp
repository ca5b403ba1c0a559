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
#include <QTestEventLoop>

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

// Writes a page that posts a form to action as soon as it has loaded; returns its address.
QString writePostingPage(const QTemporaryDir& folder, const QString& action)
{
    const QString page = folder.filePath(QStringLiteral("post.html"));
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(QStringLiteral("<!DOCTYPE html><html><body><form id=\"f\" method=\"post\" action=\"%1\">"
                              "<input name=\"fname\" value=\"Grace\"></form>"
                              "<script>window.onload = () => setTimeout(() => document.getElementById('f').submit(), 0);"
                              "</script></body></html>")
                   .arg(action)
                   .toUtf8());
    return QUrl::fromLocalFile(page).toString();
}

// One wizard run as far as the network goes: its utility object with the system's proxy, and a
// browser that takes proxy credentials from it.
struct Run
{
    Run()
    {
        utilities.m_pInternalData = &data;
        data.m_pUtilities = &utilities;
        utilities.setupProxyIfEnabled();
        browser.reset(createBrowserWidget(nullptr));
        browser->setProxyCredentialSource([this](const QString& host, quint16 port, bool retry, QString& u, QString& p) {
            return utilities.proxyCredentials(host, port, retry, u, p, nullptr);
        });
    }
    // Ends the run as the wizard does: no browser of it is left.
    void end()
    {
        browser.reset();
        endBrowserProfile();
    }

    Utilities utilities;
    CInternalData data;
    std::unique_ptr<CBrowserWidget> browser;
};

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
    void refusedCredentialsAreAskedFor();
    void laterRunAsksAgain_data();
    void laterRunAsksAgain();

private:
    // Posts from a local page through the proxy; true when the server's answer came, false when
    // the load failed.
    bool post(Run& run, Server& server);

    // One proxy for the process: the engine keeps the proxy it was first given.
    std::unique_ptr<LocalProxy> m_proxy;
    QHostAddress m_address;
    QTemporaryDir m_pages;
    QString m_action;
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
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(m_proxy->port()).toLatin1());
    useDeployment(testEnvironment.root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});
    m_proxy->m_refusals = 0;
    m_proxy->m_credentials.clear();
    m_proxy->m_tunnelsOpen = false;
}

bool tst_ProxyCredentials::post(Run& run, Server& server)
{
    QSignalSpy complete(run.browser.get(), &CBrowserWidget::sigDocumentComplete);
    QSignalSpy failed(run.browser.get(), &CBrowserWidget::sigNavigateError);
    const int requests = int(server.m_requests.size());
    run.browser->navigate(writePostingPage(m_pages, server.url(QStringLiteral("/prodreg/kantrel/beginKantrel.action"))));
    // A polling wait sleeps between the engine's messages and makes each load take seconds.
    QTestEventLoop loop;
    const auto check = [&] {
        if (!failed.isEmpty() || complete.size() >= 2)
            loop.exitLoop();
    };
    QObject::connect(run.browser.get(), &CBrowserWidget::sigDocumentComplete, &loop, check);
    QObject::connect(run.browser.get(), &CBrowserWidget::sigNavigateError, &loop, check);
    loop.enterLoopMSecs(20000);
    const bool ended = !failed.isEmpty() || complete.size() >= 2;
    if (!ended || !failed.isEmpty())
        return false;
    return server.m_requests.size() == requests + 1
           && server.m_requests.constLast().startsWith("POST /prodreg/kantrel/beginKantrel.action ")
           && server.m_requests.constLast().endsWith("fname=Grace");
}

void tst_ProxyCredentials::postThroughProtectedProxy_data()
{
    // Each case has its own password, so the engine cannot reuse those of an earlier case.
    QTest::addColumn<bool>("probeFirst");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("browserForms");
    QTest::newRow("the probe's credentials") << true << true << "s3cret-probe" << 0;
    QTest::newRow("asked when the run has none") << false << true << "s3cret-asked" << 1;
    QTest::newRow("Cancel fails the load") << false << false << "s3cret-cancel" << 1;
    QTest::newRow("a Cancel in the probe stands") << true << false << "s3cret-probe-cancel" << 0;
}

void tst_ProxyCredentials::postThroughProtectedProxy()
{
    QFETCH(bool, probeFirst);
    QFETCH(bool, confirm);
    QFETCH(QString, password);
    QFETCH(int, browserForms);
    const QString user = QStringLiteral("proxyuser");
    LocalProxy& proxy = *m_proxy;
    proxy.m_accepted = basic(user, password).toLatin1();
    Server server(m_address);
    QVERIFY(server.listening());

    Run run;
    QCOMPARE(run.utilities.m_nProxyType, 1);
    FormAnswerer answerer(confirm, user, password);
    if (probeFirst) {
        QVERIFY(run.utilities.hasInternetConnection());
        QCOMPARE(answerer.m_titles.size(), 1);
    }
    const int formsBefore = int(answerer.m_titles.size());
    const int credentialsBefore = int(proxy.m_credentials.size());
    const int refusalsBefore = proxy.m_refusals;

    QCOMPARE(post(run, server), confirm);
    QCOMPARE(answerer.m_titles.size(), formsBefore + browserForms);
    if (browserForms > 0)
        QCOMPARE(answerer.m_titles.constLast(), QStringLiteral("Connect to 127.0.0.1:%1").arg(proxy.port()));
    if (!confirm) {
        QVERIFY(server.m_requests.isEmpty());
        QCOMPARE(proxy.m_refusals, refusalsBefore + 1);
        QVERIFY(!proxy.m_credentials.contains(basic(user, password)));
        return;
    }
    QCOMPARE(proxy.m_credentials.mid(credentialsBefore).constLast(), basic(user, password));
}

// Credentials of the run that the proxy refuses are not offered again: the user is asked.
void tst_ProxyCredentials::refusedCredentialsAreAskedFor()
{
    const QString user = QStringLiteral("proxyuser");
    const QString password = QStringLiteral("s3cret-right");
    m_proxy->m_accepted = basic(user, password).toLatin1();
    Server server(m_address);
    QVERIFY(server.listening());
    Run run;
    run.utilities.rememberProxyCredentials(QStringLiteral("127.0.0.1"), m_proxy->port(), user,
                                           QStringLiteral("s3cret-wrong"));
    FormAnswerer answerer(true, user, password);
    QVERIFY(post(run, server));
    QCOMPARE(answerer.m_titles.size(), 1);
    QCOMPARE(m_proxy->m_credentials.count(basic(user, QStringLiteral("s3cret-wrong"))), 1);
    QCOMPARE(m_proxy->m_credentials.constLast(), basic(user, password));
}

void tst_ProxyCredentials::laterRunAsksAgain_data()
{
    QTest::addColumn<bool>("probeAsks");
    QTest::newRow("the probe asks, Cancel in the later run") << true;
    QTest::newRow("only the browser asks") << false;
}

// What the user gave in one run is gone when it ends: a later run in the same process asks again,
// and a Cancel there sends nothing of the earlier run's.
void tst_ProxyCredentials::laterRunAsksAgain()
{
    QFETCH(bool, probeAsks);
    const QString user = QStringLiteral("proxyuser");
    const QString password = probeAsks ? QStringLiteral("s3cret-first-probe") : QStringLiteral("s3cret-first-browser");
    m_proxy->m_accepted = basic(user, password).toLatin1();
    m_proxy->m_tunnelsOpen = !probeAsks;
    Server server(m_address);
    QVERIFY(server.listening());
    {
        Run first;
        FormAnswerer answerer(true, user, password);
        QVERIFY(first.utilities.hasInternetConnection());
        QVERIFY(post(first, server));
        QCOMPARE(answerer.m_titles.size(), 1);
        first.end();
    }
    const int credentialsBefore = int(m_proxy->m_credentials.size());
    Run later;
    // With the probe asking, the later run's user cancels; else the same credentials are given.
    FormAnswerer answerer(!probeAsks, user, password);
    QVERIFY(later.utilities.hasInternetConnection());
    QCOMPARE(post(later, server), !probeAsks);
    QCOMPARE(answerer.m_titles.size(), 1);
    const QStringList sent = m_proxy->m_credentials.mid(credentialsBefore);
    if (probeAsks)
        QVERIFY2(!sent.contains(basic(user, password)), qPrintable(sent.join(QLatin1Char(' '))));
    else
        QCOMPARE(server.m_requests.size(), 2);
    later.end();
}

int main(int argc, char** argv)
{
    prepareBrowserEngine();
    QApplication app(argc, argv);
    tst_ProxyCredentials test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ProxyCredentials.moc"
