#pragma once

#include "data/Deployment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTcpServer>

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
