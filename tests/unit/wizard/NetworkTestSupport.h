#pragma once

#include "data/Deployment.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// The proxy and desktop variables the proxy reader consults; a test starts with none of the
// machine's and sets only its own.
inline void clearProxyEnvironment()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY", "ftp_proxy", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "PX_CONFIG_ORDER"})
        qunsetenv(name);
}

// Points the deployment settings at local hosts for this process.
inline void useDeployment(const QString& folder, const QList<QPair<QString, QString>>& entries)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Deployment.ini"));
    QFile::remove(path);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Deployment"));
        for (const auto& entry : entries)
            settings.setValue(entry.first, entry.second);
    }
    Deployment::setCurrent(Deployment::fromFile(path));
}

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
inline quint16 closedLocalPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

inline QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The first IPv4 address that is not a loopback address; null when there is none. The web engine
// never sends loopback addresses through a proxy. Tests that use it run in a network namespace of
// their own, where the only such address lies on the namespace's loopback interface.
inline QHostAddress nonLoopbackAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    return {};
}

// A local HTTP proxy on 127.0.0.1 that can demand Basic credentials or stay silent. CONNECT
// requests are answered without a tunnel (the probe only connects); requests for plain http
// addresses are forwarded to their server once the credentials are there, and the answer relayed.
class LocalProxy : public QObject
{
public:
    enum Mode { Open, Protected, Silent };

    explicit LocalProxy(Mode mode) : m_mode(mode)
    {
        m_server.setProxy(QNetworkProxy::NoProxy);
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LocalProxy::accept);
    }
    quint16 port() const { return m_server.serverPort(); }

    // Request lines in order of arrival, and the Proxy-Authorization values received.
    QStringList m_requests;
    QStringList m_credentials;
    int m_refusals = 0;
    // When set, the only Proxy-Authorization value a protected proxy takes.
    QByteArray m_accepted;
    // A protected proxy that opens tunnels (the probe's connections) without credentials.
    bool m_tunnelsOpen = false;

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
        if (QTcpSocket* upstream = m_tunnels.value(client)) {
            upstream->write(client->readAll());
            return;
        }
        QByteArray& buffer = m_buffers[client];
        buffer += client->readAll();
        qsizetype end;
        while (!m_tunnels.contains(client) && (end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray request = buffer.left(end);
            const QByteArray rest = buffer.mid(end + 4);
            buffer = rest;
            const QList<QByteArray> lines = request.split('\n');
            const QByteArray first = lines.value(0).trimmed();
            m_requests << QString::fromLatin1(first);
            QByteArray authorization;
            QByteArray forwarded;
            for (int i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const QByteArray name = line.left(line.indexOf(':')).toLower();
                if (name == "proxy-authorization")
                    authorization = line.mid(line.indexOf(':') + 1).trimmed();
                else if (name != "proxy-connection" && !line.isEmpty())
                    forwarded += line + "\r\n";
            }
            if (!authorization.isEmpty())
                m_credentials << QString::fromLatin1(authorization);
            if (m_mode == Silent)
                continue;
            const QList<QByteArray> parts = first.split(' ');
            const bool tunnel = parts.value(0) == "CONNECT";
            const bool open = tunnel && m_tunnelsOpen;
            if (m_mode == Protected && !open
                && (authorization.isEmpty() || (!m_accepted.isEmpty() && authorization != m_accepted))) {
                ++m_refusals;
                // A refused request with a body ends its connection: the body is not read.
                client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"local\"\r\n"
                              + QByteArray(tunnel ? "" : "Connection: close\r\n")
                              + "Content-Length: 0\r\n\r\n");
                if (!tunnel) {
                    buffer.clear();
                    client->disconnectFromHost();
                    return;
                }
                continue;
            }
            if (tunnel) {
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                continue;
            }
            buffer.clear();
            forward(client, parts, forwarded, rest);
        }
    }

    void forward(QTcpSocket* client, const QList<QByteArray>& parts, const QByteArray& headers, const QByteArray& rest)
    {
        const QUrl target(QString::fromLatin1(parts.value(1)));
        auto* upstream = new QTcpSocket(client);
        upstream->setProxy(QNetworkProxy::NoProxy);
        m_tunnels.insert(client, upstream);
        QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
        if (path.isEmpty())
            path = "/";
        if (target.hasQuery())
            path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
        const QByteArray head = parts.value(0) + ' ' + path + ' ' + parts.value(2) + "\r\n" + headers + "\r\n";
        connect(upstream, &QTcpSocket::connected, upstream, [upstream, head, rest] { upstream->write(head + rest); });
        connect(upstream, &QTcpSocket::readyRead, client, [upstream, client] { client->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        upstream->connectToHost(target.host(), quint16(target.port(80)));
    }

    Mode m_mode;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, QTcpSocket*> m_tunnels;
};

struct CredentialAnswer
{
    bool seen = false;
    QString title;
    QString hostLabel;
};

// Answers every credential form that comes up, as a user would, and counts them.
class FormAnswerer : public QObject
{
public:
    FormAnswerer(bool confirm, const QString& user, const QString& password)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QStringLiteral("ProxyUserCrendential") || dialog == m_last)
                return;
            m_last = dialog;
            m_titles << dialog->windowTitle();
            dialog->findChild<QLineEdit*>(QStringLiteral("IDS_UserName"))->setText(user);
            dialog->findChild<QLineEdit*>(QStringLiteral("IDS_Password"))->setText(password);
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        m_timer.start();
    }
    QStringList m_titles;

private:
    QTimer m_timer;
    QPointer<QDialog> m_last;
};

// Answers the credential dialog once it is up, as a user would.
inline void answerCredentialDialog(CredentialAnswer* answer, bool confirm, const QString& user, const QString& password)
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

